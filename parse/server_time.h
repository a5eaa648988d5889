#pragma once
// The server-time endpoint's answer: {"statusCode":200,"body":<ms since the epoch>}, the body
// as a number or as text. Records are stamped with its whole seconds (rounded up); when the
// request fails or the answer is anything else, the device clock stands in.

#include <cstdint>
#include <optional>

#include "engine/net/http.h"

namespace parse {

// The seconds an answer gives, or nothing when it is not usable.
std::optional<std::int64_t> serverTimeSeconds(const engine::HttpResponse& answer);

}  // namespace parse
