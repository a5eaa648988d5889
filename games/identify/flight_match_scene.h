#pragma once
// The letter scenes' celebration: two "well done" frames that fly together across the
// screen, tilted along their path, taking turns every 300 ms. The end of the first frame's
// flight ends the celebration.

#include "games/identify/match_scene.h"

namespace games::identify {

class FlightMatchScene : public MatchScene {
 public:
  static constexpr double kStartX = -300;
  static constexpr double kEndX = 1300;
  static constexpr double kRestY = 342;
  static constexpr double kRun = 1600;
  // Degrees per radian as the letter games have always turned their frames.
  static constexpr double kDegreesPerRadian = 57.27272727272727;
  static constexpr double kSwapMs = 300;

  // The tilt, in degrees, of a flight from height y0 to y1.
  static double tiltFor(int y0, int y1);

  const engine::ImagePtr& frame1() const { return frame1_; }
  const engine::ImagePtr& frame2() const { return frame2_; }

 protected:
  using MatchScene::MatchScene;
  void makeFlightFrames();
  void fly();
  void stopFlight();

 private:
  void startShow() override { fly(); }
  bool showEndsItself() const final { return true; }

  engine::ImagePtr frame1_, frame2_;
  engine::TimerHandle swap_;
  int swaps_ = 0;
};

}  // namespace games::identify
