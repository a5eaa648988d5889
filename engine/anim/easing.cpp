#include "engine/anim/easing.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Penner's default overshoot for the back curves (about 10 % past the end).
constexpr double kBackOvershoot = 1.70158;
}  // namespace

double ease(Easing easing, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (easing) {
    case Easing::Linear:
      return t;
    case Easing::InOutQuad:
      // Penner easeInOutQuad: 2t² up to the middle, then mirrored.
      return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Easing::InExpo:
      // Penner easeInExpo: 2^(10 (t - 1)), exactly 0 at the start.
      return t == 0 ? 0 : std::pow(2.0, 10 * (t - 1));
    case Easing::InBack:
      // Penner easeInBack: t² ((s + 1) t - s).
      return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    case Easing::OutBack: {
      // Penner easeOutBack: u² ((s + 1) u + s) + 1 with u = t - 1.
      const double u = t - 1;
      return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
    }
    case Easing::InOutSine:
      // Penner easeInOutSine: -(cos(π t) - 1) / 2.
      return -(std::cos(M_PI * t) - 1) / 2;
  }
  return t;
}

}  // namespace engine
