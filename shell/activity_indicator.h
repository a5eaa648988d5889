#pragma once
// The busy overlay (`ActivityIndicator`): a dark veil that takes every touch, a spinner and
// a caption, over whatever the screen shows. The entry script keeps the one on screen in
// `activityIndicator`.

#include <memory>
#include <string>

#include "engine/display/display_object.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/widget/spinner.h"

namespace shell {

class App;

class BusyOverlay {
 public:
  explicit BusyOverlay(App& app) : app_(app) {}
  ~BusyOverlay() { destroy(); }
  BusyOverlay(const BusyOverlay&) = delete;
  BusyOverlay& operator=(const BusyOverlay&) = delete;

  // Unregisters the touch handler and removes the veil, the spinner and the caption. A
  // second call does nothing.
  void destroy();
  // The veil's handler: every touch stops here.
  bool touch(engine::TouchEvent& event);
  bool isUp() const { return static_cast<bool>(_overlay); }

  std::shared_ptr<engine::Rect> _overlay;
  engine::DisplayObject::TouchListener _overlay_event_listener;
  std::shared_ptr<engine::Spinner> _spinner;
  std::shared_ptr<engine::Text> _textField;

 private:
  App& app_;
};

class ActivityIndicator {
 public:
  static constexpr double kCaptionSize = 30;

  explicit ActivityIndicator(App& app) : app_(app) {}

  // `new`: the veil, the spinner (started) and the caption, on the overlay layer.
  std::shared_ptr<BusyOverlay> create(const std::string& caption);

 private:
  App& app_;
};

}  // namespace shell
