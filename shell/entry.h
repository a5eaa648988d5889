#pragma once
// The entry script: what runs once when the app is loaded. `main` sets the globals and
// services in a fixed order, runs the sign-in gate (startApp), hands a launch notification
// on, and only then registers the handlers for notifications, system events and keys.
//
//   auto app = App::create(options);
//   registerScenes(**app);
//   (*app)->module<EntryScript>().main();

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"

namespace parse {
class ParseHandler;
}

namespace shell {

class App;

class EntryScript {
 public:
  // checking: inside startApp; signingIn: a sign-in page is up; signedIn: the launch menu
  // is built; failed: the critical error is on screen for the rest of the run.
  enum class Gate { NotStarted, Checking, SigningIn, SignedIn, Failed };

  static constexpr const char* kCriticalError =
      "Critical Error - should not happen. Something got completely wrong here....";

  explicit EntryScript(App& app);
  ~EntryScript();
  EntryScript(const EntryScript&) = delete;
  EntryScript& operator=(const EntryScript&) = delete;

  // The load-time steps, once per run.
  void main();
  // The sign-in gate.
  void startApp();
  // Ends the gate: the start background goes, the country database closes, the launch
  // menu is built. Runs once.
  void onLoginComplete();

  Gate gate() const { return gate_; }
  // What the entry script did, in order (start-up and the gate's steps).
  const std::vector<std::string>& steps() const { return steps_; }
  void note(std::string step) { steps_.push_back(std::move(step)); }

 private:
  void showCriticalError();
  // In the critical error's place when the settings lack the records' file key.
  void showSettingsNeeded(const std::vector<std::string>& missing);

  App& app_;
  bool ran_ = false;
  Gate gate_ = Gate::NotStarted;
  std::shared_ptr<engine::Text> criticalError_;
  std::shared_ptr<engine::Rect> criticalErrorPanel_;
  std::shared_ptr<engine::Group> settingsNeeded_;
  std::uint64_t appListener_ = 0, keyListener_ = 0;
  std::vector<std::string> steps_;
};

}  // namespace shell
