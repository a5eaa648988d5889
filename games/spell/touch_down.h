#pragma once
// Handlers of the counting and spelling games act when the finger goes down: they take the
// touch focus then, give it up when the finger lifts, and swallow the touch.

#include <functional>

#include "engine/display/display_object.h"
#include "engine/input/input.h"

namespace games {

inline engine::DisplayObject::TouchListener onTouchDown(engine::Input& input,
                                                        std::function<void()> act) {
  return [&input, act = std::move(act)](engine::TouchEvent& e) {
    if (e.phase == engine::TouchPhase::Began) {
      input.setFocus(e.target);
      act();
    } else if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) {
      input.setFocus(nullptr);
    }
    return true;
  };
}

}  // namespace games
