#pragma once
// Test: blank slots filled strictly from the left with whatever is tapped, three distractors
// among the letters, a verdict on the full row (a wrong one is followed by the correct
// spelling), and a retry button that starts the word over.

#include <vector>

#include "games/spell/spell_scene.h"

namespace games::spell {

class TestLetter : public SpellScene {
 public:
  static constexpr int kDistractors = 3;
  static constexpr double kRetryX = 700, kRetryScale = 0.7;
  static constexpr double kMarkX = 90, kChildMarkY = 150, kCorrectMarkY = 260;
  static constexpr double kCorrectRowY = 220;

  explicit TestLetter(shell::App& app) : SpellScene(app, "TestLetter") {}

  const engine::ImagePtr& retryButton() const { return retry_; }
  const engine::ImagePtr& rightMark() const { return right_; }
  const engine::ImagePtr& wrongMark() const { return wrong_; }
  const std::vector<engine::ImagePtr>& correctRow() const { return correctRow_; }
  std::optional<bool> verdict() const { return verdict_; }

 private:
  std::string slotImage(char) const override { return "LearnAlphabetBig/alphabet_cave/fill.png"; }
  void buildExtras() override;
  void beforeWord() override;
  void afterBubbles() override;
  bool takesTap() const override { return placed_ < static_cast<int>(word_.size()); }
  std::optional<std::size_t> slotFor(char) const override { return leftmostEmptySlot(); }
  bool keepsPerfect(char letter) const override;
  void onRowFull() override;
  void beforeSpellOut() override { hideUnplaced(); }
  void replaySpellOut() override;
  void clearExtras() override;
  void showPlayButtons(bool shown) override;

  void hideUnplaced();
  void showCorrectRow();
  void spellOutCorrectRow();
  void retryWord();
  void park(const engine::ImagePtr& mark);
  void markAt(const engine::ImagePtr& mark, double y);

  engine::ImagePtr retry_, right_, wrong_;
  std::vector<engine::ImagePtr> correctRow_;
  engine::SoundPtr wrongVoice_;
  std::optional<bool> verdict_;
};

}  // namespace games::spell
