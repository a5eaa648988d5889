#pragma once
// Buttons that act when the finger is lifted: they take the touch focus on press and give it
// up on release or cancel, so the release reaches them wherever the finger went.

#include "engine/display/events.h"
#include "engine/input/input.h"

namespace shell {

// Does the focus bookkeeping; answers true when the finger was lifted (time to act).
inline bool releasedWithFocus(engine::Input& input, const engine::TouchEvent& touch) {
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      input.setFocus(touch.target);
      return false;
    case engine::TouchPhase::Moved:
      return false;
    case engine::TouchPhase::Cancelled:
      input.setFocus(nullptr);
      return false;
    case engine::TouchPhase::Ended:
      input.setFocus(nullptr);
      return true;
  }
  return false;
}

}  // namespace shell
