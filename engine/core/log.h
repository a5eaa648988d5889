#pragma once
// Diagnostics: plain lines on stderr. Never pass secrets, codes or request bodies here.

#include <string_view>

namespace engine {

void logLine(std::string_view line);

}  // namespace engine
