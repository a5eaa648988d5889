/*
 * Gives a button a touch handler that takes the input focus at the press and hands it back at the
 * end or cancel, in both cases before the callback runs.
 */
#include "activities/write/hold_button.h"

namespace activities {

engine::ImagePtr holdButton(engine::ImagePtr button, engine::Input& input, const char* name,
                            double scale, std::function<void()> onPress,
                            std::function<void()> onLift) {
  if (!button) return nullptr;
  button->name = name;
  button->xScale = button->yScale = scale;
  // `input` is kept by reference, so it must outlive the button.
  button->onTouch = [&input, onPress = std::move(onPress),
                     onLift = std::move(onLift)](engine::TouchEvent& e) {
    if (e.phase == engine::TouchPhase::Began) {
      input.setFocus(e.target);
      onPress();
    } else if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) {
      input.setFocus(nullptr);
      onLift();
    }
    return true;
  };
  return button;
}

}  // namespace activities
