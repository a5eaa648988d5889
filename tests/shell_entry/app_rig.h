/*
 * Builds an App in a temporary folder and gives tests short ways to look into it. AppRig writes
 * the session files first if the user is to be signed in, then creates the App from the options,
 * then puts a Harness on the App's engine. The entry script does not run until start is called, so
 * a test can still prepare state between construction and start.
 */
#pragma once
// A fresh App for each test: headless, virtual clock and audio, no drawing, its own data
// folder and settings with the tests' own file key.

#include <gtest/gtest.h>
#include <stdlib.h>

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

namespace shell::testing {

// Used for both the session files and the default settings, so that the two agree.
inline constexpr const char* kFileKey = "entrytestkey14";
inline constexpr const char* kUser = "+911234567890";
inline constexpr const char* kAssets = FENNICK_SOURCE_DIR "/assets";

class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "fennick-entry-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time, possibly while the other is still in use.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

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
  // A given object replaces the defaults whole, with no merging, so it has to bring each key the
  // test needs.
  std::optional<nlohmann::json> settings{};  // empty: testSettings()
  std::optional<std::string> notification{};
};

class AppRig {
 public:
  explicit AppRig(const RigOptions& o = {}) {
    dataDir = (folder.path() / "data").string();
    const nlohmann::json settings = o.settings.value_or(testSettings());
    // Done ahead of App::create, so that the files are in the data folder before the App exists.
    if (o.signedIn) {
      SignedInSessionOptions session;
      session.dataDir = dataDir;
      session.fileKey = kFileKey;
      session.userName = kUser;
      session.resourceDir = kAssets;
      auto written = writeSignedInSession(session);
      EXPECT_TRUE(written.ok()) << written.error();
    }
    AppOptions options;
    options.headless = true;
    options.virtualClock = true;
    options.virtualAudio = true;
    options.render = false;
    options.deviceName = o.deviceName;
    options.simulator = o.simulator;
    options.dataDir = dataDir;
    options.resourceDir = kAssets;
    options.settingsJson = settings;
    if (o.notification) {
      auto n = engine::parseNotification(*o.notification);
      EXPECT_TRUE(n.ok());
      if (n) options.launchArgs.notification = *n;
    }
    auto made = App::create(options);
    EXPECT_TRUE(made.ok()) << (made ? "" : made.error());
    // EXPECT is used in here because gtest's ASSERT macros cannot be used in a constructor. After
    // a failed create, app and harness stay null and the methods that use them must not be called.
    if (!made) return;
    app = std::move(*made);
    harness = std::make_unique<engine::Harness>(app->engine());
  }

  // The entry script's load-time steps, then one frame.
  void start() {
    app->module<EntryScript>().main();
    harness->step();
  }

  AppState& st() { return app->state(); }
  engine::DisplayPtr find(const std::string& name) { return harness->find(name); }
  std::size_t count(const std::string& name) { return harness->findAll(name).size(); }
  const std::vector<std::string>& steps() { return app->module<EntryScript>().steps(); }
  // Index of a step, or -1.
  int stepAt(const std::string& step) {
    // The first match counts when a step repeats. As -1 is below each real index, a test that one
    // step comes before another must also rule out -1.
    const auto& s = steps();
    for (std::size_t i = 0; i < s.size(); ++i)
      if (s[i] == step) return static_cast<int>(i);
    return -1;
  }
  std::string analyticsLog() {
    std::ifstream in(app->ga().logPath());
    std::stringstream s;
    // A log that does not exist yields an empty string.
    s << in.rdbuf();
    return s.str();
  }

  // Declared first and so destroyed last: the folder has to outlast the App that works in it.
  TempFolder folder;
  std::string dataDir;
  std::unique_ptr<App> app;
  std::unique_ptr<engine::Harness> harness;  // declared last: goes before the App
};

}  // namespace shell::testing
