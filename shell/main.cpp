// fennick: starts the app. With --script (or on a machine without a display) it plays a
// script headless instead; without a script of its own that is a short walk through the
// launch menu, in a throwaway data folder with a signed-in user, whose screenshots go to a
// folder it names.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/crypto/secure_random.h"
#include "engine/services/command_line.h"
#include "engine/services/push.h"
#include "engine/services/settings.h"
#include "engine/testing/harness.h"
#include "engine/testing/script.h"
#include "shell/app.h"
#include "shell/entry.h"
#include "shell/scene_registry.h"
#include "shell/signed_in_session.h"

namespace {

// A variable that is set but empty counts as no display.
bool hasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// mkdtemp needs the six X at the end and overwrites them in place, so `pattern` must be a writable
// string and holds the real folder name on return. When the system names no temporary folder,
// "/tmp" is used.
engine::Result<std::string> makeTempFolder(const char* name) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / (std::string(name) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data()))
    return engine::Error{std::string("cannot make a folder for ") + name};
  return pattern;
}

// The sample walk: the intro and the logo's move, the menu, the back key's rate page.
constexpr const char* kSampleScript = R"(# The launch menu of a signed-in user.
wait 300
screenshot launch-intro.png
wait 1400
expect-object trace
expect-object menuGroup
screenshot launch-menu.png
key back
expect-object rate
expect-object cancel
screenshot rate-page.png
tap cancel
wait 300
screenshot launch-menu-again.png
)";

// The sample run's settings: the user's own when there are any, with a file key of its
// own for its throwaway records.
engine::Result<nlohmann::json> sampleSettings(const engine::CommandLine& cl) {
  // A missing settings file is no error and leaves an empty object; one that exists but cannot be
  // loaded ends the sample run.
  nlohmann::json settings = nlohmann::json::object();
  const std::string path = cl.settingsFile.value_or(engine::Settings::defaultPath());
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    auto given = engine::Settings::load(path);
    if (!given) return engine::Error{given.error()};
    settings = given->values();
  }
  auto bytes = engine::secureRandomBytes(7);
  if (!bytes) return engine::Error{bytes.error()};
  static const char* hex = "0123456789abcdef";
  std::string key;
  // Each byte becomes two hex digits, high half first: 0x3f gives index 3 and then 15, so "3f".
  // Seven bytes make a key of 14 characters. The unsigned type keeps both indexes within 0 to 15.
  for (unsigned char c : *bytes) {
    key += hex[c >> 4];
    key += hex[c & 15];
  }
  // Replaces a key that came from the user's own settings, in this copy only; the file is not
  // written.
  settings["activationfilekey"] = key;
  return settings;
}

}  // namespace

// Returns 2 when the command line or the launch arguments are refused, 1 when setting up or
// playing a script fails, and otherwise the code of the engine's run, or 0.
int main(int argc, char** argv) {
  auto parsed = engine::parseCommandLine(argc, argv);
  if (!parsed) {
    std::fprintf(stderr, "fennick: %s\n%s", parsed.error().c_str(), engine::commandLineUsage());
    return 2;
  }
  const engine::CommandLine& cl = *parsed;
  if (cl.help) {
    std::fputs(engine::commandLineUsage(), stdout);
    return 0;
  }
  auto launch = engine::launchArgsFrom(cl);
  if (!launch) {
    std::fprintf(stderr, "fennick: %s\n", launch.error().c_str());
    return 2;
  }

  const bool headless = cl.headless || !hasDisplay();
  // Headless without a script means the sample walk, so a run that is not scripted always has a
  // display. For example, no display and no --script gives headless, sampleRun and scripted all
  // true.
  const bool sampleRun = headless && !cl.scriptFile;
  const bool scripted = cl.scriptFile || sampleRun;

  shell::AppOptions options;
  options.headless = headless;
  // Scripted runs use the virtual clock, interactive ones do not.
  options.virtualClock = scripted;
  options.simulator = cl.simulator;
  if (cl.size) {
    options.width = cl.size->width;
    options.height = cl.size->height;
  }
  options.dataDir = cl.dataDir.value_or("");
  options.settingsFile = cl.settingsFile.value_or("");
  options.launchArgs = *launch;
  if (cl.seed) options.seed = *cl.seed;

  std::string sampleData;
  if (sampleRun) {
    auto data = makeTempFolder("fennick-sample-data");
    auto settings =
        data ? sampleSettings(cl) : engine::Result<nlohmann::json>(engine::Error{data.error()});
    if (!settings) {
      engine::logLine("fennick: " + settings.error());
      return 1;
    }
    sampleData = *data;
    // Overrides a data folder given on the command line, so the sample's signed-in user is never
    // written into it.
    options.dataDir = sampleData;
    options.settingsJson = *settings;
    shell::SignedInSessionOptions session;
    session.dataDir = sampleData;
    // The session is written with the same key the app gets through settingsJson; with two
    // different keys the app could not read its records.
    session.fileKey = (*settings)["activationfilekey"].get<std::string>();
    if (auto written = shell::writeSignedInSession(session); !written) {
      engine::logLine("fennick: " + written.error());
      return 1;
    }
  }
  // `sampleData` is empty in every other kind of run, so a folder the user gave is not deleted. An
  // error while deleting is ignored and does not change the exit code.
  auto removeSampleData = [&] {
    std::error_code ec;
    if (!sampleData.empty()) std::filesystem::remove_all(sampleData, ec);
  };

  int code = 0;
  {
    auto made = shell::App::create(options);
    if (!made) {
      engine::logLine("fennick: " + made.error());
      removeSampleData();
      return 1;
    }
    shell::App& app = **made;
    // Scenes are registered before the entry script starts, since a launch link can lead from it
    // straight to gotoScene.
    shell::registerScenes(app);
    app.module<shell::EntryScript>().main();

    if (!scripted) {
      code = app.engine().run();
    } else {
      auto script = sampleRun ? engine::parseScript(kSampleScript, "sample script")
                              : engine::loadScript(*cl.scriptFile);
      engine::ScriptOptions run;
      if (script && sampleRun) {
        // Only the sample walk gets a new folder for its screenshots. If that cannot be made, the
        // error takes the place of the script, so it is reported below like a script that failed
        // to load.
        auto folder = makeTempFolder("fennick-screens");
        if (!folder) {
          script = engine::Error{folder.error()};
        } else {
          run.outputDir = *folder;
          std::cout << "fennick: no display; playing the sample script, screenshots in " << *folder
                    << std::endl;
        }
      }
      engine::Harness harness(app.engine());
      engine::Status result = script ? engine::runScript(harness, *script, run)
                                     : engine::Status{engine::Error{script.error()}};
      // A failed script does not return here: the exit request and the removal of the sample data
      // still have to follow.
      if (!result) {
        engine::logLine("fennick: " + result.error());
        code = 1;
      }
      // The exit event closes what is open before the app goes.
      app.engine().requestExit(code);
    }
  }
  // The block above has ended, so the app is already destroyed when its data folder is deleted.
  removeSampleData();
  return code;
}
