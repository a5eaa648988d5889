#pragma once
// A fresh headless app for each test, every screen registered, its account handler's
// back-end pointed at `settings` (a scripted table service or the local stack).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/testing/harness.h"
#include "shell/app.h"
#include "shell/scene_registry.h"
#include "signin/account_handler.h"

namespace videos_test {

namespace fs = std::filesystem;

class VideosTest : public ::testing::Test {
 protected:
  void TearDown() override {
    harness.reset();
    app.reset();
    if (!dataDir.empty()) fs::remove_all(dataDir);
  }

  void start(const nlohmann::json& settings) {
    std::string pattern = (fs::temp_directory_path() / "videos-XXXXXX").string();
    dataDir = ::mkdtemp(pattern.data()) ? pattern : "";
    shell::AppOptions options;
    options.headless = true;
    options.virtualClock = true;
    options.virtualAudio = true;
    options.render = false;
    options.dataDir = dataDir;
    options.resourceDir = std::string(FENNICK_SOURCE_DIR) + "/assets";
    options.settingsJson = settings;
    auto made = shell::App::create(options);
    ASSERT_TRUE(made) << made.error();
    app = std::move(*made);
    shell::registerScenes(*app);
    // The entry script would start the back-end client while it loads the records.
    app->state().parseHandler = &app->module<signin::AccountHandler>().parseHandler();
    app->state().parseHandler->init("");
    harness = std::make_unique<engine::Harness>(app->engine());
    harness->step();
  }

  // Frames until `done`; the engine clock holds while a request is in flight.
  bool stepUntil(const std::function<bool()>& done, double realSeconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      harness->step();
      if (app->http().activeCount() > 0) app->http().wait(2);
    }
    return true;
  }
  // Frames until nothing is in flight, then `ms` of engine time.
  void settle(double ms = 400) {
    stepUntil([&] { return app->http().activeCount() == 0; });
    harness->waitMs(ms);
  }
  void tap(const std::string& name) { ASSERT_TRUE(harness->tap(name)) << name; }
  std::string textOf(const std::string& name) {
    auto o = std::dynamic_pointer_cast<engine::Text>(harness->find(name));
    return o ? o->text.get() : std::string();
  }
  std::string caches(const std::string& name = "") {
    return app->folders().path(engine::BaseDir::Caches) + (name.empty() ? "" : "/" + name);
  }

  std::string dataDir;
  std::unique_ptr<shell::App> app;
  std::unique_ptr<engine::Harness> harness;
};

}  // namespace videos_test
