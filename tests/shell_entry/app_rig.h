/*
 * Builds an App on a temporary folder and wraps its engine in a Harness that steps frames and
 * finds objects. The session is written to disk before the App is created, so the App meets it as
 * one left by an earlier run. Construction does not run the entry script: a test calls start() for
 * that, then reads the state, steps and analytics log.
 */
#pragma once
// A fresh App for each test: headless, virtual clock and audio, no drawing, its own data
// folder and settings with the tests' own file key.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/testing/harness.h"
#include "shell/app.h"
#include "shell/entry.h"
#include "shell/signed_in_session.h"
#include "tests/support/scene_rig.h"

namespace shell::testing {

// Goes into both the settings and the written session, so that the App and the session use one
// key.
inline constexpr const char* kFileKey = "entrytestkey14";
inline constexpr const char* kUser = "+911234567890";
inline constexpr const char* kAssets = FENNICK_SOURCE_DIR "/assets";

using testing_support::TempFolder;

inline nlohmann::json testSettings() {
  return {{"activationfilekey", kFileKey},
          {"analyticsId", "UA-test"},
          {"adUnitAndroid", "unit-android"},
          {"adUnitApple", "unit-apple"},
          {"storeLinkAndroid", "https://store.example/android"},
          {"storeLinkAmazon", "https://store.example/amazon"},
          {"storeLinkApple", "https://store.example/apple"}};
}

struct RigOptions {
  std::string deviceName = "Android";
  bool simulator = false;
  bool signedIn = true;
  // Replaces the defaults as a whole and is not merged with them, so a test that sets it must also
  // list any default key it needs.
  std::optional<nlohmann::json> settings{};  // empty: testSettings()
  std::optional<std::string> notification{};
};

class AppRig {
 public:
  explicit AppRig(const RigOptions& o = {}) {
    dataDir = (folder.path() / "data").string();
    const nlohmann::json settings = o.settings.value_or(testSettings());
    if (o.signedIn) {
      SignedInSessionOptions session;
      session.dataDir = dataDir;
      session.fileKey = kFileKey;
      session.userName = kUser;
      session.resourceDir = kAssets;
      auto written = writeSignedInSession(session);
      // EXPECT and not ASSERT, because ASSERT returns from the function, which a constructor does
      // not allow.
      EXPECT_TRUE(written.ok()) << written.error();
    }
    AppOptions options = testing_support::headlessAppOptions(false, kAssets, dataDir);
    options.deviceName = o.deviceName;
    options.simulator = o.simulator;
    options.settingsJson = settings;
    if (o.notification) {
      auto n = engine::parseNotification(*o.notification);
      EXPECT_TRUE(n.ok());
      if (n) options.launchArgs.notification = *n;
    }
    app = testing_support::createApp(options);
    // On failure both app and harness stay null, so a test has to check app before using the other
    // methods.
    if (!app) return;
    harness = std::make_unique<engine::Harness>(app->engine());
  }

  // The entry script's load-time steps, then one frame.
  void start() {
    app->module<EntryScript>().main();
    // A scene change asked for by the script is only queued; this frame carries it out.
    harness->step();
  }

  AppState& st() { return app->state(); }
  engine::DisplayPtr find(const std::string& name) { return harness->find(name); }
  std::size_t count(const std::string& name) { return harness->findAll(name).size(); }
  const std::vector<std::string>& steps() { return app->module<EntryScript>().steps(); }
  // Index of a step, or -1.
  int stepAt(const std::string& step) {
    // The first match counts when a step was recorded more than once.
    const auto& s = steps();
    for (std::size_t i = 0; i < s.size(); ++i)
      if (s[i] == step) return static_cast<int>(i);
    return -1;
  }
  std::string analyticsLog() {
    // A log that was never written reads as an empty string.
    std::ifstream in(app->ga().logPath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Declared first, so the folder exists before the App is created and is removed only after the
  // App is gone.
  TempFolder folder{"fennick-entry"};
  std::string dataDir;
  std::unique_ptr<App> app;
  std::unique_ptr<engine::Harness> harness;  // declared last: goes before the App
};

}  // namespace shell::testing
