/*
 * Decides, from the touch events a button's handler passes on, when the button should act: Began
 * records the press and Ended answers, so each phase has to be handed over.
 */
#include "engine/input/release_button.h"

#include "engine/display/display_object.h"
#include "engine/input/input.h"

namespace engine {

bool releasedOnButton(Input& input, const TouchEvent& touch, LiftArea area) {
  DisplayObject* button = touch.target;
  if (!button) return false;
  switch (touch.phase) {
    case TouchPhase::Began:
      input.setFocus(button);
      input.setPressed(button, touch.id);
      return false;
    case TouchPhase::Moved:
      return false;
    case TouchPhase::Cancelled:
      if (input.focus() == button) input.setFocus(nullptr);
      return false;
    case TouchPhase::Ended: {
      // Read before the focus is dropped, so clearing it cannot affect the answer.
      const bool mine = input.wasPressedOn(button, touch.id);
      if (input.focus() == button) input.setFocus(nullptr);
      if (!mine) return false;
      return area == LiftArea::Anywhere || button->contentBounds().contains(touch.x, touch.y);
    }
  }
  return false;
}

}  // namespace engine
