#pragma once
// Toasts (`toast`): short notes in a rounded box at 80 % of the screen height that fade in
// and, when told, out again. Any number can be up at once; they sit on the overlay layer,
// so a scene change keeps them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/transitions.h"
#include "engine/core/timers.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"

namespace shell {

class App;

// One toast on screen: its group with the text and the box behind it, and the running fade.
struct ToastGroup {
  engine::GroupPtr group;
  std::shared_ptr<engine::Text> text;
  std::shared_ptr<engine::Rect> background;
  engine::TransitionHandle transition;
  engine::TimerHandle timer;  // the destroy after the given duration
  bool destroying = false;
};
using ToastPtr = std::shared_ptr<ToastGroup>;

class Toast {
 public:
  static constexpr double kFontSize = 22;
  static constexpr double kWrapWidth = 800;
  static constexpr double kY = 684 * 0.8;  // 547.2
  static constexpr double kFadeMs = 250;

  explicit Toast(App& app) : app_(app) {}
  ~Toast();
  Toast(const Toast&) = delete;
  Toast& operator=(const Toast&) = delete;

  // `new`: fades in at once; with a duration it is destroyed that many ms later, without
  // one it stays until destroy.
  ToastPtr create(const std::string& text, std::optional<double> durationMs = std::nullopt);
  // Fades the toast out and removes it when the fade ends. A second call does nothing.
  void destroy(const ToastPtr& toast);

  // Toasts still on screen (fading out included).
  std::size_t count() const { return live_.size(); }

 private:
  void forget(const ToastGroup* toast);

  App& app_;
  std::vector<ToastPtr> live_;
};

}  // namespace shell
