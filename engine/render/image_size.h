#pragma once
// A picture's pixel size from its file header (PNG and JPEG), without decoding it.

#include <optional>
#include <string>

#include "engine/display/types.h"

namespace engine {

// Nothing when the file is missing, not PNG or JPEG, or its header is damaged.
std::optional<Size> imageSizeFromHeader(const std::string& path);

}  // namespace engine
