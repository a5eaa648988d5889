/*
 * Prepares and starts the application for benchmarks. Options come from headlessOptions or
 * windowOptions, writeSignedInRecords may then fill the data folder they name, and makeApp creates
 * the app from the same options. The records have to be written before makeApp for the app to
 * start with them.
 */
#include "bench/bench_app.h"

#include <cstdio>
#include <filesystem>

#include "shell/signed_in_session.h"

namespace bench {

shell::AppOptions headlessOptions(double scale, const std::string& dataName, bool virtualClock) {
  shell::AppOptions o;
  o.headless = true;
  o.virtualClock = virtualClock;
  o.virtualAudio = true;
  o.deviceScale = scale;
  o.resourceDir = std::string(FENNICK_SOURCE_DIR) + "/assets";
  const auto data = std::filesystem::temp_directory_path() / dataName;
  // No error code is passed, so a folder that can't be made throws here.
  std::filesystem::create_directories(data);
  o.dataDir = data.string();
  o.settingsJson = nlohmann::json::object();
  return o;
}

shell::AppOptions windowOptions(const std::string& dataDir) {
  shell::AppOptions o;
  o.resourceDir = std::string(FENNICK_SOURCE_DIR) + "/assets";
  o.dataDir = dataDir;
  o.settingsJson = nlohmann::json{{"activationfilekey", "0b5e4c7a91d2f3"}};
  return o;
}

// The settings must hold the file key: at() throws for the empty object that headlessOptions sets.
bool writeSignedInRecords(const shell::AppOptions& options) {
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  auto written = shell::writeSignedInSession(
      {.dataDir = options.dataDir,
       .fileKey = options.settingsJson->at("activationfilekey").get<std::string>(),
       .resourceDir = options.resourceDir});
  if (written) return true;
  std::fprintf(stderr, "signed-in records: %s\n", written.error().c_str());
  return false;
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
