#pragma once
// The shell's buttons that act when the finger is lifted follow the engine's rule: they act
// on the lift of a touch that began on them, wherever the finger went.

#include "engine/display/events.h"
#include "engine/input/input.h"
#include "engine/input/release_button.h"

namespace shell {

// Answers true when the finger that pressed this button was lifted (time to act).
inline bool releasedWithFocus(engine::Input& input, const engine::TouchEvent& touch) {
  return engine::releasedOnButton(input, touch);
}

}  // namespace shell
