/*
 * Builds the practice round on top of SpellScene: a play mode is chosen before each word, then the
 * distractors are launched and some of the word's own letters are put in place. Distractors live
 * in their own list, so bubbles_ holds just the word's letters and bubble i belongs to slot i.
 */
#include "games/spell/FindLetter.h"

#include "engine/anim/transitions.h"
#include "games/game_random.h"

namespace games::spell {

void FindLetter::beforeWord() {
  // The modes are numbered from 1, so the draw casts straight to one; a vowel group list takes
  // First without a draw.
  mode_ = list().vowelGroup ? PlayMode::First
                            : static_cast<PlayMode>(random().draw(Draw::PlayMode, 1, kPlayModes));
}

void FindLetter::afterBubbles() {
  addDistractors();
  prefillSlots();
}

void FindLetter::addDistractors() {
  for (int k = 0; k < kDistractors; ++k) {
    const char letter = distractorLetter();
    auto image = makeBubble(letter);
    if (!image) continue;
    // A failed image is skipped, so the handler captures the list position, not k.
    const std::size_t at = distractors_.size();
    touchHandlerFor(image, [this, at] { tapDistractor(at); });
    distractors_.push_back({image, letter, static_cast<int>(at) + 1, false, true, nullptr});
  }
}

void FindLetter::prefillSlots() {
  const int n = static_cast<int>(word_.size());
  const auto filled = prefilledPositions(
      mode_, n, [this](int most) { return random().draw(Draw::OpenSlot, 1, most); });
  for (std::size_t i = 0; i < filled.size() && i < bubbles_.size(); ++i) {
    if (!filled[i]) continue;
    Bubble& b = bubbles_[i];
    if (!b.image) continue;
    b.isTouched = true;
    field_->stop(*b.image);
    // Placed like a tapped letter, so it says its letter when tapped after the word.
    b.snd = letterSound(b.letter);
    placeInSlot(b, i, i, false);
  }
}

// Asked before the letter is placed: in "cat" with c filled in, tapping t before a loses perfect.
bool FindLetter::keepsPerfect(char letter) const {
  const auto slot = leftmostEmptySlot();
  return slot && word_[*slot] == letter;
}

void FindLetter::tapDistractor(std::size_t i) {
  if (!nextShown()) return;
  Bubble& d = distractors_[i];
  perfect_ = false;
  playSound(letterSound(d.letter));
  field_->stop(*d.image);
  // A second tap while it falls starts the fall again from where it is.
  transitions().cancelFor(*d.image);
  tween(d.image, {.time = kFlyMs, .y = kFallY});
}

void FindLetter::clearExtras() {
  for (auto& d : distractors_) release(d.image);
  distractors_.clear();
}

}  // namespace games::spell
