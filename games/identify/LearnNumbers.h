/*
 * Declares the digits scene, whose hooks MatchScene calls while building, asking, spawning and
 * celebrating. Its pictures are made once per visit and then shown, hidden or moved, so they must
 * stay valid until onExitScene.
 */
#pragma once
// Digits: balloons rise out of a big gift in front of three children.

#include "games/identify/match_scene.h"

namespace games::identify {

class LearnNumbers final : public MatchScene {
 public:
  static constexpr engine::Point kLidPlace{512, 412};
  // Negative, so the lid's centre ends above the top edge.
  static constexpr double kLidGoneY = -200;
  // The time between toggles, so one full blink cycle takes 1600 ms.
  static constexpr double kBlinkMs = 800;

  explicit LearnNumbers(shell::App& app);

  const engine::ImagePtr& lid() const { return lid_; }
  const engine::ImagePtr& cake() const { return cake_; }
  const engine::ImagePtr& kidsIdle() const { return idle_; }
  const engine::ImagePtr& kidsCorrect() const { return correct_; }
  const engine::ImagePtr& eyeBlink() const { return blink_; }

 private:
  void buildFigures() override;
  void buildLate() override;
  void beforePick() override;
  void afterPromptStart() override;
  void onInfoPromptEnd() override;
  void afterSpawn() override;
  void startShow() override;
  void endShow() override;
  void onExitScene() override;

  engine::ImagePtr cake_, lid_, idle_, correct_, blink_;
  engine::TimerHandle blinkTimer_;
};

}  // namespace games::identify
