#pragma once
// Base64 with the standard alphabet and "=" padding, always on one line.
// Decoding is strict: no line breaks, no spaces, padding only at the end.

#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

std::string base64Encode(std::string_view bytes);
Result<std::string> base64Decode(std::string_view text);

}  // namespace engine
