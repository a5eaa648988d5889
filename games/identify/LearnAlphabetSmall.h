#pragma once
// Small letters: bubbles rise under the sea past a floating boy, an oyster and a chest.

#include "games/identify/flight_match_scene.h"

namespace games::identify {

class LearnAlphabetSmall final : public FlightMatchScene {
 public:
  static constexpr double kBobMs = 1300;
  static constexpr double kBobTweenMs = 1200;
  static constexpr double kDecorMs = 500;

  explicit LearnAlphabetSmall(shell::App& app);

  const engine::ImagePtr& boy() const { return boy_; }

 private:
  void buildFigures() override;
  void buildLate() override;
  void afterSpawn() override;
  void endShow() override { stopFlight(); }
  void onExitScene() override;
  double boyAboveBottom() const;

  engine::ImagePtr boy_, oysterClose_, oysterOpen_, chestClose_, chestOpen_;
  engine::TimerHandle bob_, decor_;
  int decorTurns_ = 0;
};

}  // namespace games::identify
