/*
 * Runs the test round: whatever is tapped goes into the leftmost empty slot, and the full row gets
 * a verdict. A perfect row goes on to the shared celebration and spell-out. Otherwise the wrong
 * mark and voice come first, and the end of the voice brings up a second row with the correct
 * spelling. The verdict is kept until the next word, because a tap on the picture later replays
 * whichever row was spelled out.
 */
#include "games/spell/TestLetter.h"

#include "engine/anim/transitions.h"
#include "games/game_random.h"

namespace games::spell {

namespace {
constexpr double kParked = -100;
}

void TestLetter::buildExtras() {
  retry_ = newImage("refresh.png", kRetryX, kRowY);
  if (retry_) {
    retry_->name = "retry";
    retry_->xScale = retry_->yScale = kRetryScale;
    touchHandlerFor(retry_, [this] { retryWord(); });
  }
  right_ = newImage("right.png", kParked, kParked);
  if (right_) right_->name = "right";
  wrong_ = newImage("wrong.png", kParked, kParked);
  if (wrong_) wrong_->name = "wrong";
  wrongVoice_ = loadSound("sounds/this_is_wrong.mp3");
}

void TestLetter::park(const engine::ImagePtr& mark) {
  if (!mark) return;
  mark->x = kParked;
  mark->y = kParked;
}

// The marks are made once per build, before the bubbles, so they must come to the front to show
// above them.
void TestLetter::markAt(const engine::ImagePtr& mark, double y) {
  if (!mark) return;
  mark->toFront();
  mark->x = kMarkX;
  mark->y = y;
}

void TestLetter::beforeWord() {
  park(right_);
  park(wrong_);
  verdict_.reset();
}

void TestLetter::afterBubbles() {
  // Appended to the word's bubbles and placed exactly like letters.
  const int n = static_cast<int>(word_.size());
  // For "cat" the distractors get the indices 4, 5 and 6, the same i + 1 that retryWord gives
  // back.
  for (int k = 0; k < kDistractors; ++k) addBubble(distractorLetter(), n + k + 1, true);
}

// Letters are compared, not bubbles, so the two o's of "book" may be tapped in either order.
bool TestLetter::keepsPerfect(char letter) const {
  const auto slot = leftmostEmptySlot();
  return slot && word_[*slot] == letter;
}

void TestLetter::showPlayButtons(bool shown) {
  SpellScene::showPlayButtons(shown);
  if (retry_) retry_->isVisible = shown;
}

void TestLetter::onRowFull() {
  verdict_ = perfect_;
  if (perfect_) {
    celebratePerfect([this] { markAt(right_, kChildMarkY); });
    startSpellOutIn(kPerfectSpellOutMs);
    return;
  }
  // Kept in celebration_, so leaving the scene cancels the wait.
  celebration_ = after(kGreatMs, [this] {
    markAt(wrong_, kChildMarkY);
    // Guarded: a scene left meanwhile builds nothing when the voice ends.
    spellChain_.play(wrongVoice_, [this] { showCorrectRow(); });
  });
}

void TestLetter::hideUnplaced() {
  for (auto& b : bubbles_) {
    if (b.isTouched || !b.image) continue;
    b.image->isVisible = false;
    field_->stop(*b.image);
  }
}

void TestLetter::showCorrectRow() {
  hideUnplaced();
  for (auto& tile : correctRow_) release(tile);
  correctRow_.clear();
  for (std::size_t k = 0; k < word_.size(); ++k) {
    auto tile = newImage("LearnAlphabetBig/alphabet_cave/" + std::string(1, word_[k]) + ".png",
                         slotX(static_cast<int>(k) + 1), kCorrectRowY);
    if (tile) {
      tile->name = "correct";
      tile->xScale = tile->yScale = kSlotScale;
    }
    // A tile that failed to load is kept as null, so correctRow_[k] still belongs to word_[k].
    correctRow_.push_back(tile);
  }
  spellOutCorrectRow();
}

void TestLetter::spellOutCorrectRow() {
  showPlayButtons(false);
  std::vector<SpellStep> steps;
  for (std::size_t k = 0; k < word_.size(); ++k) steps.push_back({word_[k], correctRow_[k]});
  runSpellOut(std::move(steps));
  // Placed lower than the wrong mark, which stays beside the child's row.
  markAt(right_, kCorrectMarkY);
}

void TestLetter::replaySpellOut() {
  if (verdict_.value_or(true))
    spellOut();
  else
    spellOutCorrectRow();
}

void TestLetter::retryWord() {
  // Placing a letter hid its slot image, so all of them are shown again.
  for (auto& s : slots_)
    if (s) s->isVisible = true;
  for (auto& b : bubbles_)
    if (!b.isTouched && b.image) field_->stop(*b.image);
  for (std::size_t i = 0; i < bubbles_.size(); ++i) {
    Bubble& b = bubbles_[i];
    if (!b.image) continue;
    // A bubble still flying to its slot must not land there after the retry.
    transitions().cancelFor(*b.image);
    b.image->xScale = b.image->yScale = 1;
    b.image->isVisible = true;
    (void)field_->launch(b.image, kBubbleRadius);
    b.index = static_cast<int>(i) + 1;
    b.isTouched = false;
    b.snd = nullptr;
  }
  // With every slot empty and the count at zero, the next tap lands in the first slot again.
  slotBubble_.assign(word_.size(), std::nullopt);
  placed_ = 0;
  perfect_ = true;
}

void TestLetter::clearExtras() {
  for (auto& tile : correctRow_) release(tile);
  correctRow_.clear();
}

}  // namespace games::spell
