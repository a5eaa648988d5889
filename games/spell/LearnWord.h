#pragma once
// Learn: the slots show the word's letters, and the child matches each bubble to its tile.

#include "games/spell/spell_scene.h"

namespace games::spell {

class LearnWord : public SpellScene {
 public:
  explicit LearnWord(shell::App& app) : SpellScene(app, "LearnWord") {}

 private:
  std::string slotImage(char letter) const override {
    return "LearnAlphabetBig/alphabet_cave/" + std::string(1, letter) + ".png";
  }
  // Perfect while the slots fill from the left without a gap.
  bool keepsPerfect(char letter) const override {
    return word_[static_cast<std::size_t>(placed_)] == letter;
  }
};

}  // namespace games::spell
