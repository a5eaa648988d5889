#include "bench/bench_app.h"

#include <cstdio>
#include <filesystem>

namespace bench {

shell::AppOptions headlessOptions(double scale, const std::string& dataName, bool virtualClock) {
  shell::AppOptions o;
  o.headless = true;
  o.virtualClock = virtualClock;
  o.virtualAudio = true;
  o.deviceScale = scale;
  o.resourceDir = std::string(FENNICK_SOURCE_DIR) + "/assets";
  const auto data = std::filesystem::temp_directory_path() / dataName;
  std::filesystem::create_directories(data);
  o.dataDir = data.string();
  o.settingsJson = nlohmann::json::object();
  return o;
}

std::unique_ptr<shell::App> makeApp(const shell::AppOptions& options) {
  auto app = shell::App::create(options);
  if (!app) {
    std::fprintf(stderr, "app: %s\n", app.error().c_str());
    return nullptr;
  }
  return std::move(*app);
}

}  // namespace bench
