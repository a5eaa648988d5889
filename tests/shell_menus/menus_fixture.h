/*
 * Runs a whole app headless inside one test, on a virtual clock and over its own temporary data
 * folder. Nothing starts by itself: a test calls start(), which builds the app, hooks in the parse
 * handler, the wall clock and the scenes, and makes the harness last. The helpers reach the app
 * through the harness or its state, so they need start() to have run. Checks read what the app
 * left behind, such as the analytics log, the handler's noted calls and the ad requests.
 */
#pragma once
// A fresh app for each test: headless, virtual clock and audio, its own data folder, every
// screen registered, an account handler whose settings-poll stand-ins note their calls.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/virtual/virtual_audio.h"
#include "engine/display/stage.h"
#include "engine/testing/harness.h"
#include "parse/parse_handler.h"
#include "shell/ads.h"
#include "shell/app.h"
#include "shell/launch_links.h"
#include "shell/launch_menu.h"
#include "shell/scene_registry.h"
#include "tests/support/scene_rig.h"

namespace menus_test {

namespace fs = std::filesystem;

// mkdtemp writes the unique name over the X's in the string itself, so pattern holds the real path
// afterwards. An empty result means the folder could not be made.
inline std::string makeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "shell-menus-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

struct FixtureOptions {
  std::string deviceName = "Android";
  bool simulator = false;
  bool render = false;
  std::optional<std::string> url = std::nullopt;
};

class MenusTest : public ::testing::Test {
 protected:
  // The harness goes before the app whose engine it drives, and the parse handler after the app,
  // whose state holds a bare pointer to it. The folder goes last. dataDir keeps its old name, so a
  // test that starts again in a loop assigns a new one first.
  void TearDown() override {
    harness.reset();
    app.reset();
    parseHandler.reset();
    if (!dataDir.empty()) fs::remove_all(dataDir);
  }

  // Makes the app; prepare() may put files in the data folder before anything runs.
  void start(const FixtureOptions& o = {}) {
    if (dataDir.empty()) dataDir = makeTempDir();
    auto options =
        testing_support::headlessAppOptions(o.render, testing_support::shippedAssets(), dataDir);
    options.simulator = o.simulator;
    options.deviceName = o.deviceName;
    options.settingsJson =
        nlohmann::json{{"adUnitAndroid", "test-unit"}, {"adUnitApple", "test-unit"}};
    options.launchArgs.url = o.url;
    app = testing_support::createApp(options);
    ASSERT_TRUE(app);
    app->state().deviceName = o.deviceName;
    app->state().analyticsTag = o.deviceName == "Amazon" ? "Android" : o.deviceName;
    app->ga().init("test-tracking-id");
    shell::initAds(*app);
    parseHandler = std::make_unique<parse::ParseHandler>(
        parse::ParseHandlerOptions{.folders = app->folders(),
                                   .appName1 = app->state().appName1,
                                   .activationfilekey = "test file key",
                                   .deviceId = "testdevice"});
    app->state().parseHandler = parseHandler.get();
    // The source reads wallNow at each call, so a test can move the clock by assigning to it.
    app->module<shell::WallClock>().setSource([this] { return wallNow; });
    // The shell's own screens over the stand-ins (the games register theirs elsewhere).
    shell::registerStandInScenes(*app);
    shell::registerShellScenes(*app);
    // Loaded by the launch menu in a real run.
    if (preloadStreams) shell::loadMusicStreams(*app);
    harness = std::make_unique<engine::Harness>(app->engine());
    harness->step();
  }

  shell::AppState& st() { return app->state(); }
  std::string scene() { return app->scenes().currentName(); }
  std::string docs(const std::string& rel = "") {
    return app->folders().path(engine::BaseDir::Documents) + (rel.empty() ? "" : "/" + rel);
  }

  // Screen names recorded so far, in order.
  std::vector<std::string> screens() {
    // Each log line holds a time, a kind and a name, parted by tabs. A missing log gives an empty
    // list.
    std::vector<std::string> out;
    std::ifstream in(app->folders().appData() + "/analytics.log");
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string time, kind, name;
      std::getline(fields, time, '\t');
      std::getline(fields, kind, '\t');
      std::getline(fields, name);
      if (kind == "screen") out.push_back(name);
    }
    return out;
  }

  int queryGlobalsCalls() {
    int n = 0;
    for (const auto& c : parseHandler->standInCalls()) n += c.operation == "queryGlobals";
    return n;
  }

  engine::VirtualAudio& audio() { return static_cast<engine::VirtualAudio&>(app->audio()); }
  bool played(const std::string& file) {
    return !testing_support::playTimes(audio(), file).empty();
  }

  int adShows() {
    int n = 0;
    for (const auto& r : app->ads().requests()) n += r.kind == "show";
    return n;
  }

  void closeAd() {
    if (app->ads().isShowing()) app->ads().close();
  }

  // A touch going down on the object and coming up at once, on the spot.
  engine::Point at(const std::string& name) {
    // A missing object fails the test but yields a point off the screen, so the caller goes on
    // without reading a null object.
    auto o = harness->find(name);
    EXPECT_TRUE(o) << "no visible " << name;
    return o ? engine::Harness::centreOf(*o) : engine::Point{-100, -100};
  }
  // ASSERT_TRUE only leaves this helper: the failure is recorded and the test carries on after the
  // call.
  void tap(const std::string& name) { ASSERT_TRUE(harness->tap(name)) << name; }
  void goTo(const std::string& name) {
    app->scenes().gotoScene(name);
    harness->step();
  }

  // Read by start(), so it has to be set earlier.
  bool preloadStreams = false;
  std::string dataDir;
  std::int64_t wallNow = 1'700'000'000;
  std::unique_ptr<parse::ParseHandler> parseHandler;
  std::unique_ptr<shell::App> app;
  std::unique_ptr<engine::Harness> harness;
};

}  // namespace menus_test
