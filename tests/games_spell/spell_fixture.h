#pragma once
// A spelling scene in a fresh rig, and the moves a child makes in it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "games/spell/FindLetter.h"
#include "games/spell/LearnWord.h"
#include "games/spell/TestLetter.h"
#include "tests/games_spell/spell_rig.h"

namespace spell_test {

using games::spell::FindLetter;
using games::spell::LearnWord;
using games::spell::SpellScene;
using games::spell::TestLetter;
using Phase = SpellScene::Phase;

class SpellFixture : public ::testing::Test {
 protected:
  void SetUp() override { rig = std::make_unique<Rig>(options); }

  SpellScene* game() { return rig->sceneAs<SpellScene>(); }
  void enter(const std::string& scene, const std::string& category) {
    rig->app->state().appType = category;
    rig->go(scene);
  }
  bool waitPhase(Phase p) {
    return rig->waitFor([&] { return game() && game()->phase() == p; });
  }
  static bool shown(const engine::DisplayPtr& o) { return o && o->isVisible; }

  // An unplaced bubble of the letter (a word letter before a distractor); -1 when none.
  int unplaced(char letter, bool distractor = false) {
    const auto& bs = game()->bubbles();
    for (std::size_t i = 0; i < bs.size(); ++i)
      if (!bs[i].isTouched && bs[i].letter == letter && bs[i].distractor == distractor)
        return static_cast<int>(i);
    return -1;
  }
  // Taps bubble i of the word's list where a finger reaches it.
  void tapBubble(int i) {
    ASSERT_GE(i, 0);
    const auto image = game()->bubbles()[static_cast<std::size_t>(i)].image;
    ASSERT_TRUE(rig->touchWhenReachable(image)) << "bubble " << i;
  }
  void tapLetter(char letter) { tapBubble(unplaced(letter)); }
  // Fills the row from the left with the word's own letters.
  void spellRight() {
    for (char c : game()->word())
      if (unplaced(c) >= 0 && !isPrefilledLetterDone(c)) tapLetter(c);
  }
  // True when every slot of this letter is already filled (practice's given letters).
  bool isPrefilledLetterDone(char c) {
    const std::string& w = game()->word();
    for (std::size_t k = 0; k < w.size(); ++k)
      if (w[k] == c && !game()->bubbleInSlot(static_cast<int>(k) + 1)) return false;
    return true;
  }
  std::string tail(const std::string& path) {
    const auto cut = path.find("/assets/");
    return cut == std::string::npos ? path : path.substr(cut + 8);
  }

  RigOptions options;
  std::unique_ptr<Rig> rig;
};

}  // namespace spell_test
