#pragma once
// Capital letters: bubbles rise past a boy and a girl blowing bubbles under a tree.

#include "games/identify/flight_match_scene.h"

namespace games::identify {

class LearnAlphabetBig final : public FlightMatchScene {
 public:
  static constexpr double kBubbleMs = 700;
  static constexpr double kSecondBubbleDelayMs = 300;
  static constexpr double kDecorMs = 800;

  explicit LearnAlphabetBig(shell::App& app);

  const engine::SpritePtr& bubble1Sprite() const { return bubble1_; }
  const engine::SpritePtr& bubble2Sprite() const { return bubble2_; }

 private:
  void buildFigures() override;
  void buildLate() override;
  void afterSpawn() override;
  void startShow() override;
  void endShow() override;
  void onExitScene() override;

  engine::ImagePtr boy_, girl_, squiral1_, squiral2_;
  engine::SpritePtr bubble1_, bubble2_;
  engine::TimerHandle secondBubble_, decor_;
};

}  // namespace games::identify
