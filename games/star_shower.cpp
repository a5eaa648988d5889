#include "games/star_shower.h"

#include <algorithm>
#include <string>

#include "engine/display/stage.h"
#include "engine/scene/scene.h"
#include "games/game_random.h"

namespace games {

void StarShower::start(engine::Scene& scene, GameRandom& random, StarShowerSettings settings) {
  removeFadedStars();
  // A new shower keeps the stars of an earlier one that still fall: they are in the list
  // and fade on their own, so nothing is ever lost track of.
  timer_ = scene.performWithDelay(
      kIntervalMs,
      [this, &scene, &random, settings](int) {
        const int k = random.draw(Draw::StarImage, 1, 4);
        const int x = random.draw(Draw::StarX, 100, settings.highestX);
        const int time = random.draw(Draw::StarTime, 1800, 2300);
        const int turn = settings.spin ? random.draw(Draw::StarTurn, 360, 800) : 0;
        auto star = scene.stage().newImage(nullptr, "star" + std::to_string(k) + ".png");
        if (!star) return;
        star->name = "star";
        star->x = x;
        star->y = kTopY;
        engine::TweenParams tween{.time = static_cast<double>(time), .y = kBottomY, .alpha = 0.0};
        if (settings.spin) tween.rotation = static_cast<double>(turn);
        scene.to(star, tween);
        stars_.push_back(std::move(star));
      },
      settings.count);
}

void StarShower::removeFadedStars() {
  std::erase_if(stars_, [](const engine::ImagePtr& star) {
    if (star->alpha > 0 && !star->isRemoved()) return false;
    star->removeSelf();
    return true;
  });
}

void StarShower::removeAll(engine::Scene& scene) {
  scene.timers().cancel(timer_);
  for (auto& star : stars_) star->removeSelf();
  stars_.clear();
}

bool StarShower::isRunning(const engine::Scene& scene) const {
  return scene.timers().isPending(timer_);
}

}  // namespace games
