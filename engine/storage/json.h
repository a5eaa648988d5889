#pragma once
// JSON reading as values: parse errors become engine errors, never exceptions.
//
//   auto doc = parseJson(text);        // Result<nlohmann::json>
//   auto cfg = readJsonFile(path);     // the same over a whole file
//
// Comments are refused, as JSON has none. Ordered variants keep members in document order.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

Result<nlohmann::json> parseJson(std::string_view text);
Result<nlohmann::ordered_json> parseOrderedJson(std::string_view text);
Result<nlohmann::json> readJsonFile(const std::string& path);

}  // namespace engine
