#pragma once
// JSON reading as values: parse errors become engine errors, never exceptions.
//
//   auto doc = parseJson(text);        // Result<nlohmann::json>
//   auto cfg = readJsonFile(path);     // the same over a whole file
//
// Comments are refused, as JSON has none. Ordered variants keep members in document order.
// Text nested deeper than kMaxJsonDepth is refused before it is parsed: copying, writing
// and destroying a document recurse once per level, so outside text must not choose the
// depth. A NUL byte anywhere is refused too (the parser would stop at it and take what came
// before as the whole text).

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

inline constexpr int kMaxJsonDepth = 64;

Result<nlohmann::json> parseJson(std::string_view text);
Result<nlohmann::ordered_json> parseOrderedJson(std::string_view text);
Result<nlohmann::json> readJsonFile(const std::string& path);

}  // namespace engine
