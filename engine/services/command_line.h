#pragma once
// The program's options:
//
//   fennick [--headless] [--size WxH] [--data-dir DIR] [--settings FILE] [--url LINK]
//           [--notification JSON] [--seed N] [--script FILE] [--simulator] [--help]
//
// Values follow as the next argument or after "=" (--size=800x600). An unknown option, a
// repeated one, a missing or empty value, a stray argument or a malformed value is an
// error whose text names the option.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {

struct WindowSize {
  int width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};

struct CommandLine {
  bool headless = false;
  std::optional<WindowSize> size;
  std::optional<std::string> dataDir;
  std::optional<std::string> settingsFile;
  std::optional<std::string> url;           // the launch link, unchanged
  std::optional<std::string> notification;  // a JSON object, checked here
  std::optional<std::uint64_t> seed;
  std::optional<std::string> scriptFile;
  bool simulator = false;
  bool help = false;
};

// `args` without the program name.
Result<CommandLine> parseCommandLine(const std::vector<std::string>& args);
Result<CommandLine> parseCommandLine(int argc, const char* const* argv);

const char* commandLineUsage();

}  // namespace engine
