#pragma once
// The star shower that crowns a success: `count` stars, one every 30 ms, each falling from
// just above the top edge to below the bottom while it fades.
//
// Draws per star, in this order: image 1..4, x 100..highest x, time 1800..2300 ms, and for
// a spinning shower the end rotation 360..800 degrees.
//
// The star list belongs to the game's run-long state. Stars are made on the scene layer
// with the scene's own timer and tweens, so the scene's exit stops a shower that still
// falls; removeAll() then takes every star away, faded or not.

#include <vector>

#include "engine/core/timers.h"
#include "engine/display/image.h"

namespace engine {
class Scene;
}

namespace games {

class GameRandom;

struct StarShowerSettings {
  int count = 80;
  int highestX = 800;
  bool spin = false;
};

class StarShower {
 public:
  static constexpr double kIntervalMs = 30;
  static constexpr double kTopY = -50;
  static constexpr double kBottomY = 700;

  StarShower() = default;
  StarShower(const StarShower&) = delete;
  StarShower& operator=(const StarShower&) = delete;

  // Starts a shower and returns at once; first removes the faded stars of earlier ones.
  void start(engine::Scene& scene, GameRandom& random, StarShowerSettings settings);
  // Removes every star that has faded out.
  void removeFadedStars();
  // Stops the shower's timer and removes every star.
  void removeAll(engine::Scene& scene);

  const std::vector<engine::ImagePtr>& stars() const { return stars_; }
  bool isRunning(const engine::Scene& scene) const;

 private:
  std::vector<engine::ImagePtr> stars_;
  engine::TimerHandle timer_;
};

}  // namespace games
