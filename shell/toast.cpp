/*
 * Builds toasts on the overlay layer and holds them in `live_` until their fade-out has ended. A
 * duration timer and an outside caller both go through destroy, which replaces the running fade
 * with a fade-out; the end of that one calls forget, which drops the toast.
 */
#include "shell/toast.h"

#include <algorithm>

#include "engine/display/stage.h"
#include "shell/app.h"

namespace shell {

Toast::~Toast() {
  for (const ToastPtr& t : live_) {
    // The timer's callback holds `this`, so it must not fire after the destructor.
    app_.timers().cancel(t->timer);
    if (t->group) t->group->removeSelf();
  }
}

ToastPtr Toast::create(const std::string& text, std::optional<double> durationMs) {
  engine::Stage& stage = app_.stage();
  auto toast = std::make_shared<ToastGroup>();
  toast->group = stage.newGroup(stage.overlayLayer().get());
  toast->group->name = "toast";

  engine::TextStyle style;
  style.fontSize = kFontSize;
  auto label = stage.newText(toast->group.get(), text, 0, 0, style);
  // Only a text narrower than the width stays on one line.
  if (!(label->width() < kWrapWidth)) {
    // The first label only measures the text: 799 wide stays, 800 is built again with wrapping.
    label->removeSelf();
    style.wrapWidth = kWrapWidth;
    label = stage.newText(toast->group.get(), text, 0, 0, style);
  }
  label->name = "toastText";
  label->color = engine::Color{1, 1, 1, 1};

  // The box needs the final label size, 300 by 30 giving 324 by 54, so it is made second and the
  // label is then brought in front.
  auto box =
      stage.newRoundedRect(toast->group.get(), 0, 0, label->width() + 24, label->height() + 24, 16);
  box->name = "toastBox";
  box->fill = engine::Paint::solid(engine::Color::rgb255(60, 60, 60));
  box->strokeColor = engine::Color::rgb255(150, 150, 150);
  box->strokeWidth = 4;
  label->toFront();
  toast->text = label;
  toast->background = box;

  toast->group->alpha = 0;
  toast->transition = app_.transitions().to(toast->group, {.time = kFadeMs, .alpha = 1.0});
  if (durationMs) {
    std::weak_ptr<ToastGroup> weak = toast;
    toast->timer = app_.timers().performWithDelay(*durationMs, [this, weak] {
      if (auto t = weak.lock()) destroy(t);
    });
  }
  toast->group->x = 512;
  toast->group->y = kY;
  live_.push_back(toast);
  return toast;
}

void Toast::destroy(const ToastPtr& toast) {
  if (!toast || toast->destroying || !toast->group) return;
  toast->destroying = true;
  app_.timers().cancel(toast->timer);
  // Otherwise a fade-in still running would work on the same alpha as the fade-out.
  app_.transitions().cancel(toast->transition);
  const ToastGroup* raw = toast.get();
  toast->transition = app_.transitions().to(
      toast->group, {.time = kFadeMs, .alpha = 0.0, .onComplete = [this, raw] { forget(raw); }});
}

void Toast::forget(const ToastGroup* toast) {
  auto it =
      std::find_if(live_.begin(), live_.end(), [&](const ToastPtr& t) { return t.get() == toast; });
  if (it == live_.end()) return;
  // This copy keeps the toast alive after the erase, which may drop the last other owner.
  ToastPtr keep = *it;
  live_.erase(it);
  keep->group->removeSelf();
  keep->text.reset();
  keep->background.reset();
}

}  // namespace shell
