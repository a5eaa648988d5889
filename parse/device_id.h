#pragma once
// The device identifier that session file names carry. A desktop has no platform
// identifier to give, so the install makes a random one once and keeps it in the app's
// private data folder ("device_id"); it must stay the same, or signed-in users would find
// their session files gone.

#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "engine/storage/folders.h"

namespace parse {

// Letters, digits and "-", 1 to 64 characters: safe inside a file name.
bool isDeviceId(std::string_view id);

// The stored identifier, or a new one (32 hex digits) written there first. A stored value
// that is not an identifier is replaced.
engine::Result<std::string> loadOrCreateDeviceId(const engine::Folders& folders);

}  // namespace parse
