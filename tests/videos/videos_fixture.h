#pragma once
// A fresh headless app for each test, every screen registered, its account handler's
// back-end pointed at `settings` (a scripted table service or the local stack).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/testing/harness.h"
#include "shell/app.h"
#include "shell/scene_registry.h"
#include "signin/account_handler.h"
#include "tests/support/scene_rig.h"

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
    auto options =
        testing_support::headlessAppOptions(false, testing_support::shippedAssets(), dataDir);
    options.settingsJson = settings;
    app = testing_support::createApp(options);
    ASSERT_TRUE(app);
    shell::registerScenes(*app);
    // The entry script would start the back-end client while it loads the records.
    app->state().parseHandler = &app->module<signin::AccountHandler>().parseHandler();
    app->state().parseHandler->init("");
    harness = std::make_unique<engine::Harness>(app->engine());
    harness->step();
  }

  // Frames until `done`; the engine clock holds while a request is in flight.
  bool stepUntil(const std::function<bool()>& done, double realSeconds = 10) {
    return testing_support::stepUntil(*app, *harness, done, realSeconds);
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
