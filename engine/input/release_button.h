#pragma once
// Buttons that act when the finger is lifted. A touch belongs to what it began on: the button
// takes the touch's press and focus when the finger lands on it, and acts on the lift only of
// that same touch. A touch that began elsewhere (a slide from a veil, the lift of a tap that
// changed the screen) never makes it act.

#include "engine/display/events.h"

namespace engine {

class Input;

enum class LiftArea {
  Anywhere,    // the lift counts wherever the finger went
  OverButton,  // only a lift over the button counts
};

// Call from the button's onTouch with the event it was given. Answers true when it is time to
// act: the lift of a touch that began on touch.target.
bool releasedOnButton(Input& input, const TouchEvent& touch, LiftArea area = LiftArea::Anywhere);

}  // namespace engine
