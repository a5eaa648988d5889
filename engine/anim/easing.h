#pragma once
// Easing curves: progress in [0, 1] of time to progress of value. The curves are Robert
// Penner's equations, written for a normalised time t (begin 0, change 1, duration 1).

namespace engine {

enum class Easing {
  Linear,     // t
  InOutQuad,  // quadratic ease-in-out
  InExpo,     // exponential ease-in
  InBack,     // pulls back a little, then speeds off (overshoot 1.70158)
  OutBack,    // overshoots, then settles (overshoot 1.70158)
  InOutSine,  // sinusoidal ease-in-out
};

double ease(Easing easing, double t);

}  // namespace engine
