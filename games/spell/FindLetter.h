#pragma once
// Practice: blank slots, some letters already in place by the word's play mode, and three
// distractor letters that fall away when tapped.

#include <vector>

#include "games/spell/play_modes.h"
#include "games/spell/spell_scene.h"

namespace games::spell {

class FindLetter : public SpellScene {
 public:
  static constexpr int kDistractors = 3;
  static constexpr double kFallY = 800;

  explicit FindLetter(shell::App& app) : SpellScene(app, "FindLetter") {}

  PlayMode playMode() const { return mode_; }
  const std::vector<Bubble>& distractors() const { return distractors_; }

 private:
  std::string slotImage(char) const override { return "LearnAlphabetBig/alphabet_cave/fill.png"; }
  void beforeWord() override;
  void afterBubbles() override;
  bool keepsPerfect(char letter) const override;
  void beforeSpellOut() override { clearExtras(); }
  void clearExtras() override;

  void addDistractors();
  void prefillSlots();
  void tapDistractor(std::size_t i);

  PlayMode mode_ = PlayMode::All;
  std::vector<Bubble> distractors_;
};

}  // namespace games::spell
