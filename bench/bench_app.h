// The headless app the scene benchmarks run: offscreen, silent, on the virtual clock unless
// asked otherwise, with the repository's assets and a data folder of its own.
#pragma once

#include <memory>
#include <string>

#include "shell/app.h"
#include "shell/app_scene.h"

namespace bench {

// Options for a headless app at `scale`; `dataName` is its data folder under the temporary
// folder (made here).
shell::AppOptions headlessOptions(double scale, const std::string& dataName,
                                  bool virtualClock = true);

// Options for the app as the program starts it in a window (real clock, sound device),
// with the repository's assets, its data in `dataDir` and settings holding only the file key
// of the records.
shell::AppOptions windowOptions(const std::string& dataDir);
// Writes a signed-in user's records for an app made with `options`, so it starts past the
// sign-in; false with the reason on stderr.
bool writeSignedInRecords(const shell::AppOptions& options);

// The app, or null with the reason on stderr.
std::unique_ptr<shell::App> makeApp(const shell::AppOptions& options);

// A scene with nothing on it: stands in for the menu a scene leaves to.
class EmptyScene : public shell::AppScene {
 public:
  explicit EmptyScene(shell::App& app) : AppScene(app) {}
};

}  // namespace bench
