// fennick: starts the engine and shows the first screen; with --script (or on a machine
// without a display) it plays a script headless instead.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/engine.h"
#include "engine/platform/sample_scene.h"
#include "engine/services/command_line.h"
#include "engine/testing/harness.h"
#include "engine/testing/script.h"

namespace {

bool hasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// A fresh private folder for the sample run's screenshots.
engine::Result<std::string> makeScreenshotFolder() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "fennick-screens-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return engine::Error{"cannot make a folder for screenshots"};
  return pattern;
}

}  // namespace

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

  const bool headless = cl.headless || !hasDisplay();
  // Headless runs without a script of their own show the sample working.
  const bool sampleRun = headless && !cl.scriptFile;
  const bool scripted = cl.scriptFile || sampleRun;

  engine::EngineOptions options;
  options.headless = headless;
  options.virtualClock = scripted;
  options.simulator = cl.simulator;
  if (cl.size) {
    options.width = cl.size->width;
    options.height = cl.size->height;
  }
  auto made = engine::Engine::create(options);
  if (!made) {
    engine::logLine("fennick: " + made.error());
    return 1;
  }
  engine::Engine& app = **made;

  // The app's own screens take over here once they exist.
  engine::registerSampleScene(app.scenes(), app.input());
  app.scenes().gotoScene(engine::kSampleSceneName);

  if (!scripted) return app.run();

  auto script = sampleRun ? engine::parseScript(engine::sampleScript(), "sample script")
                          : engine::loadScript(*cl.scriptFile);
  if (!script) {
    engine::logLine("fennick: " + script.error());
    return 1;
  }
  engine::ScriptOptions run;
  if (sampleRun) {
    auto folder = makeScreenshotFolder();
    if (!folder) {
      engine::logLine("fennick: " + folder.error());
      return 1;
    }
    run.outputDir = *folder;
    std::cout << "fennick: no display; playing the sample script, screenshots in " << *folder
              << std::endl;
  }
  engine::Harness harness(app);
  engine::Status result = engine::runScript(harness, *script, run);
  if (!result) {
    engine::logLine("fennick: " + result.error());
    return 1;
  }
  app.requestExit(0);
  return 0;
}
