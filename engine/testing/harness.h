#pragma once
// Drives an engine from tests and scripts: frames on the virtual clock, taps and drags by
// object name or point, objects by name, screenshots, and a recording URL opener.
//
// Touches go in as platform mouse events in window units (mapped through the window's
// fill-and-crop viewport, as a real mouse would be) and reach input in the next frame.
// A tap is a press, one frame, a release and one more frame.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/platform/engine.h"
#include "engine/testing/recording_url_opener.h"

namespace engine {

struct HarnessOptions {
  int width = 1024;
  int height = 684;
  double deviceScale = 1;
  bool render = true;  // false: no window, no screenshots (faster logic tests)
  bool simulator = false;
};

class Harness {
 public:
  // A headless engine on a virtual clock, owned by the harness.
  static Result<std::unique_ptr<Harness>> create(const HarnessOptions& options = {});
  // Drives an engine made elsewhere (the app's own, for scripts).
  explicit Harness(Engine& engine);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  Engine& engine() { return *engine_; }
  Stage& stage() { return engine_->stage(); }
  SceneManager& scenes() { return engine_->scenes(); }
  Input& input() { return engine_->input(); }
  RecordingUrlOpener& urlOpener() { return *urlOpener_; }

  void step(int frames = 1);
  // Steps whole frames until at least `ms` of engine time has passed.
  void waitMs(double ms);
  double nowMs() { return engine_->clock().nowMs(); }

  // The topmost object with this name that is visible on screen (itself and its parents).
  DisplayPtr find(const std::string& name) const;
  std::vector<DisplayPtr> findAll(const std::string& name) const;  // topmost first, visible
  // Centre of what the object shows, in content units.
  static Point centreOf(const DisplayObject& object);

  Status tap(const std::string& name);
  void tap(Point content);
  Status dragObject(const std::string& name, Point to, double ms);
  void drag(Point from, Point to, double ms);
  // Single phases, each followed by one frame.
  void press(Point content);
  void moveTo(Point content);
  void release(Point content);

  // A key going down and up ("back", or an SDL key name such as "a" or "return").
  Status key(const std::string& name);
  // Text as the keyboard would type it.
  void type(const std::string& text);
  // A tap with keys typed right after it, in the same frame. As on a real platform, the keys
  // become text only if SDL text input is on when they arrive, which is before the app has
  // handled the tap.
  void tapAndType(Point content, const std::string& text);
  // The mouse wheel over a point, followed by one frame: positive `clicks` turn it away from
  // the user (up), negative towards (down).
  void wheel(Point content, double clicks);

  std::string currentScene() const { return engine_->scenes().currentName(); }
  // The whole window as the renderer draws it, as PNG (parent folders are made).
  Status screenshot(const std::string& path);

 private:
  explicit Harness(std::unique_ptr<Engine> owned);
  void pushMouse(Uint32 type, Point content);
  void pushText(const std::string& text);

  std::unique_ptr<Engine> owned_;
  Engine* engine_;
  std::shared_ptr<RecordingUrlOpener> urlOpener_;
  Point lastPointer_;
};

}  // namespace engine
