#pragma once
// The puzzle's celebration: two bursts of 200 stars over the finished picture. Each star's
// motion is drawn from the app's seeded generator; planStar() is the rule, kept apart from
// the display objects so every branch can be checked.

#include <vector>

#include "engine/anim/easing.h"
#include "engine/core/random.h"
#include "engine/display/types.h"

namespace activities::paint {

enum class Burst { One, Two };

struct StarMotion {
  int image = 1;  // "star" + image + ".png"
  double startX = 0, startY = 0, startScale = 0.5;
  double endX = 0, endY = 0, endScale = 0.5, rotation = 0;
  bool keepsScale = false;  // the branches of burst two that end at the start scale
  double time = 0, delay = 0;
  engine::Easing easing = engine::Easing::Linear;
};

inline constexpr int kStarsPerBurst = 200;
inline constexpr double kBurstTwoShowMs = 600;

// One star of a burst, starting at a whole-number point inside `picture`.
StarMotion planStar(engine::Random& random, Burst burst, const engine::Bounds& picture);

}  // namespace activities::paint
