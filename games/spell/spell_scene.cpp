/*
 * Runs a spelling round from the choice of a word to its spell-out, with virtual steps where the
 * variants differ. newWord picks the word and builds its picture and empty slots; the bubbles
 * appear when the spoken prompt ends. Each accepted tap moves a bubble into a slot, and the tap
 * that fills the row starts the celebration and a timed spell-out. slotBubble_ links slots to
 * positions in bubbles_, so the two lists are cleared together. Sounds and timers carry the flow
 * forward, so they are stopped before the images they use are released.
 */
#include "games/spell/spell_scene.h"

#include <algorithm>

#include "engine/display/stage.h"
#include "games/game_random.h"
#include "games/spell/touch_down.h"

namespace games::spell {

namespace {
constexpr double kGrowMs = 500;
constexpr double kPulseMs = 500;
constexpr double kHintMs = 1000;
constexpr double kMenuX = 810, kNextX = 920;
constexpr const char* kBubbleFolder = "LearnAlphabetBig/alphabet_bubble/";
}  // namespace

SpellScene::SpellScene(shell::App& app, std::string variantName)
    : GameScene(app, {.word = "spell",
                      .menuScene = "spell_menu",
                      .linkElement = 3,
                      .inertButtonInLinkMode = true}),
      spellChain_(app.audio()),
      memory_(app.module<SpellMemory>()),
      variant_(std::move(variantName)) {}

// k counts from 1, and an empty or unknown slot gives null. The pointer goes stale once bubbles_
// grows or is cleared.
const SpellScene::Bubble* SpellScene::bubbleInSlot(int k) const {
  if (k < 1 || static_cast<std::size_t>(k) > slotBubble_.size()) return nullptr;
  const auto& at = slotBubble_[static_cast<std::size_t>(k - 1)];
  return at ? &bubbles_[*at] : nullptr;
}

const engine::SoundPtr& SpellScene::letterSound(char letter) const {
  // 'a' gives 0 and 'c' gives 2; the remainder keeps any other character inside the array.
  return letterSounds_[static_cast<std::size_t>(letter - 'a') % letterSounds_.size()];
}

void SpellScene::touchHandlerFor(const engine::ImagePtr& image, std::function<void()> act) {
  if (image) image->onTouch = onTouchDown(app().input(), std::move(act));
}

void SpellScene::onBuild() {
  field_ = std::make_unique<BouncingField>(app(), random());
  list_ = &wordListFor(state().appType);
  pool_.assign(list_->words.begin(), list_->words.end());

  const double cx = engine::Stage::kContentWidth / 2;
  background_ = newImage("LearnWords/bg.png", cx, engine::Stage::kContentHeight / 2);
  strip_ = newImage("LearnWords/plane.png", cx, 0);
  // The height is known once the image exists, so the strip is moved down by half of it to bring
  // its top edge to 0.
  if (strip_) strip_->y = strip_->height() / 2;
  next_ = newImage("LearnWords/next_button.png", kNextX, kRowY);
  if (next_) {
    next_->name = "next";
    touchHandlerFor(next_, [this] {
      clearWordBubbles();
      newWord();
    });
  }
  makeMenuButton(kMenuX, kRowY);
  if (menuButton()) menuButton()->name = "menu";
  // Must come before newWord, whose beforeWord step may already use what the variant builds here.
  buildExtras();
  hint_ = newImage("LearnWords/cursor.png", kPictureX, kPictureY);
  if (hint_) {
    hint_->name = "hint";
    hint_->xScale = hint_->yScale = 0.7;
    hint_->isVisible = false;
  }

  spellVoice_ = loadSound("sounds/spell.mp3");
  loadPraiseVoices();
  for (char c = 'a'; c <= 'z'; ++c)
    letterSounds_[static_cast<std::size_t>(c - 'a')] =
        loadSound("sounds/" + std::string(1, c) + ".mp3");

  newWord();
}

void SpellScene::onCleanUp() {
  // Stars, timers and the sound chain stop first, so none of their callbacks meets a released
  // bubble.
  memory_.stars.removeAll(*this);
  cancel(celebration_);
  cancel(spellOutTimer_);
  spellChain_.stop();
  clearExtras();
  for (auto& b : bubbles_) release(b.image);
  bubbles_.clear();
  slotBubble_.clear();
  for (auto& s : slots_) release(s);
  slots_.clear();
  // Bodies went with their bubbles; now the walls, then the world.
  field_.reset();
  background_ = strip_ = next_ = hint_ = picture_ = nullptr;
  spellVoice_ = wordSound_ = nullptr;
  letterSounds_ = {};
  pictureReady_ = false;
  phase_ = Phase::Prompting;
}

void SpellScene::newWord() {
  placed_ = 0;
  perfect_ = true;
  // Runs before the word is drawn, so a variant's own draw here comes ahead of the word's; word_
  // still holds the previous word.
  beforeWord();
  if (pool_.empty()) pool_.assign(list_->words.begin(), list_->words.end());
  // The position counts from 1: a draw of 3 takes pool_[2], which is erased below, so every entry
  // is used once before a refill. A vowel group takes the first entry without a draw and so keeps
  // the list's order.
  const int at =
      list_->vowelGroup ? 1 : random().draw(Draw::Word, 1, static_cast<std::int64_t>(pool_.size()));
  word_ = pool_[static_cast<std::size_t>(at - 1)];
  showPicture();

  disposeSound(wordSound_);
  // A sound of its own even when it falls back to a praise voice, so releasing the word's
  // sound never releases the voice.
  wordSound_ = loadSound("sounds/spell/" + word_ + ".mp3");
  if (!wordSound_) wordSound_ = loadSound("sounds/awesome.mp3");

  buildSlotRow();
  pool_.erase(pool_.begin() + (at - 1));
  promptWord();
}

void SpellScene::showPicture() {
  release(picture_);
  picture_ = newImage("LearnWords/" + word_ + ".png", kPictureX, kPictureY);
  if (!picture_) picture_ = newImage("LearnWords/asset_delete.png", kPictureX, kPictureY);
  // Until the spell-out has finished, a tap on the picture says the word instead of replaying the
  // spelling.
  pictureReady_ = false;
  if (!picture_) return;
  picture_->name = word_;
  picture_->xScale = picture_->yScale = 0.1;
  tween(picture_, {.time = kGrowMs, .xScale = 1.0, .yScale = 1.0});
  touchHandlerFor(picture_, [this] { tapPicture(); });
}

void SpellScene::buildSlotRow() {
  for (auto& s : slots_) release(s);
  slots_.clear();
  for (std::size_t i = 0; i < word_.size(); ++i) {
    auto slot = newImage(slotImage(word_[i]), slotX(static_cast<int>(i) + 1), kRowY);
    if (slot) {
      slot->name = std::string(1, word_[i]);
      slot->xScale = slot->yScale = kSlotScale;
    }
    // A slot without an image is kept as null, so slots_[i] still belongs to word_[i].
    slots_.push_back(slot);
  }
  slotBubble_.assign(word_.size(), std::nullopt);
}

void SpellScene::promptWord() {
  setPhase(Phase::Prompting);
  showPlayButtons(false);
  // The bubbles are made when the prompt ends, so there is nothing to tap while it plays.
  playChained(spellVoice_, [this] {
    playSound(wordSound_);
    createLetterBubbles();
    showPlayButtons(true);
    setPhase(Phase::Playing);
    if (picture_) {
      picture_->xScale = picture_->yScale = 1.5;
      tween(picture_, {.time = kPulseMs, .xScale = 1.0, .yScale = 1.0});
    }
  });
}

engine::ImagePtr SpellScene::makeBubble(char letter) {
  auto image = newImage(kBubbleFolder + std::string(1, letter) + ".png");
  // No image means no launch, and so none of its four draws.
  if (!image) return nullptr;
  image->name = std::string(1, letter);
  (void)field_->launch(image, kBubbleRadius);
  return image;
}

void SpellScene::addBubble(char letter, int index, bool distractor) {
  auto image = makeBubble(letter);
  // The handler keeps a position, not a pointer, because bubbles_ may move its elements as it
  // grows.
  const std::size_t at = bubbles_.size();
  touchHandlerFor(image, [this, at] { tapBubble(at); });
  // Kept even without a picture, so positions in the list stay those of the word.
  bubbles_.push_back({image, letter, index, false, distractor, nullptr});
}

void SpellScene::createLetterBubbles() {
  for (std::size_t i = 0; i < word_.size(); ++i)
    addBubble(word_[i], static_cast<int>(i) + 1, false);
  // Called once the word's letters hold positions 0 to n - 1, so whatever a variant appends comes
  // after them.
  afterBubbles();
}

// Draws again until the letter is not in the word, so the number of draws varies, and it needs a
// word that lacks at least one letter. Two distractors may be the same letter.
char SpellScene::distractorLetter() {
  for (;;) {
    const char c = static_cast<char>('a' + random().draw(Draw::Distractor, 1, 26) - 1);
    if (word_.find(c) == std::string::npos) return c;
  }
}

std::optional<std::size_t> SpellScene::leftmostEmptySlot() const {
  for (std::size_t s = 0; s < slotBubble_.size(); ++s)
    if (!slotBubble_[s]) return s;
  return std::nullopt;
}

// Takes the first empty slot for this letter: in "book" the first o tapped goes to index 1 and the
// second to index 2.
std::optional<std::size_t> SpellScene::slotFor(char letter) const {
  for (std::size_t s = 0; s < slotBubble_.size(); ++s)
    if (!slotBubble_[s] && word_[s] == letter) return s;
  return std::nullopt;
}

void SpellScene::tapBubble(std::size_t i) {
  Bubble& b = bubbles_[i];
  if (!b.image) return;
  // A placed bubble just repeats its letter, and stays silent while the next button is hidden, as
  // during the spell-out.
  if (b.isTouched) {
    if (b.snd && nextShown()) playSound(b.snd);
    return;
  }
  if (!takesTap()) return;
  const auto slot = slotFor(b.letter);
  // With no slot for the letter the tap changes nothing and the bubble keeps moving.
  if (!slot) return;
  b.isTouched = true;
  field_->stop(*b.image);
  b.snd = letterSound(b.letter);
  playSound(b.snd);
  // Must be asked before placeLetter, which changes placed_ and the empty slots the variants
  // compare with. In LearnWord, tapping a first in "cat" compares it with word_[0], c, and perfect
  // is lost for this word.
  if (!keepsPerfect(b.letter)) perfect_ = false;
  placeLetter(i, *slot);
}

// Marks the slot as taken at once, even while the bubble is still flying, so a quick second tap
// picks another slot. It does not check for a full row, so letters placed in advance never start
// the celebration.
void SpellScene::placeInSlot(Bubble& bubble, std::size_t bubbleIndex, std::size_t slot, bool fly) {
  const auto& target = slots_[slot];
  const double x = slotX(static_cast<int>(slot) + 1);
  if (fly) {
    tween(bubble.image,
          {.time = kFlyMs, .x = x, .y = kRowY, .xScale = kSlotScale, .yScale = kSlotScale});
  } else {
    bubble.image->x = x;
    bubble.image->y = kRowY;
    bubble.image->xScale = bubble.image->yScale = kSlotScale;
  }
  if (target) target->isVisible = false;
  placed_ += 1;
  bubble.index = static_cast<int>(slot) + 1;
  slotBubble_[slot] = bubbleIndex;
}

void SpellScene::placeLetter(std::size_t i, std::size_t slot) {
  placeInSlot(bubbles_[i], i, slot, true);
  // The row counts as full at the last tap, while that letter is still on its way.
  if (placed_ < static_cast<int>(word_.size())) return;
  setPhase(Phase::Complete);
  showPlayButtons(false);
  onRowFull();
}

void SpellScene::celebratePerfect(const std::function<void()>& atGreat) {
  // The second timer takes over the same handle when the first has fired, so one cancel reaches
  // whichever is waiting. atGreat is captured by copy because the caller's function may be gone by
  // then.
  celebration_ = after(kGreatMs, [this, atGreat] {
    playSound(greatVoice());
    if (atGreat) atGreat();
    celebration_ = after(kApplauseMs, [this] {
      playClapping();
      memory_.stars.start(*this, random(), kStars);
    });
  });
}

void SpellScene::startSpellOutIn(double ms) {
  spellOutTimer_ = after(ms, [this] { spellOut(); });
}

void SpellScene::onRowFull() {
  // The spell-out has a timer of its own and does not wait for the voices or stars to finish.
  if (perfect_) {
    celebratePerfect(nullptr);
    startSpellOutIn(kPerfectSpellOutMs);
  } else {
    celebration_ = after(kGreatMs, [this] { playSound(goodVoice()); });
    startSpellOutIn(kPlainSpellOutMs);
  }
}

void SpellScene::spellOut() {
  std::vector<SpellStep> steps;
  // Walks the slots, not the bubbles, so the letters are spoken from left to right whatever order
  // they were tapped in.
  for (const auto& at : slotBubble_)
    if (at) steps.push_back({bubbles_[*at].letter, bubbles_[*at].image});
  setPhase(Phase::SpellingOut);
  showPlayButtons(false);
  beforeSpellOut();
  runSpellOut(std::move(steps));
}

// Plays one sound at a time, each starting the next when it ends. For "cat" steps 0 to 2 say the
// letters, step 3 says the word and step 4 finishes.
void SpellScene::runSpellOut(std::vector<SpellStep> steps) {
  setPhase(Phase::SpellingOut);
  if (next_) next_->isVisible = false;
  showMenuButton(false);
  auto all = std::make_shared<const std::vector<SpellStep>>(std::move(steps));
  auto step = std::make_shared<std::function<void(std::size_t)>>();
  // The function holds itself weakly, since a strong pointer would form a cycle and never be
  // freed; the callback waiting for a sound holds the strong one.
  std::weak_ptr<std::function<void(std::size_t)>> weakStep = step;
  *step = [this, all, weakStep](std::size_t k) {
    auto self = weakStep.lock();
    if (!self) return;
    if (k < all->size()) {
      const SpellStep& s = (*all)[k];
      spellChain_.play(letterSound(s.letter), [self, k] { (*self)(k + 1); });
      // A step without an image still says its letter, just without the pop.
      if (s.image) {
        s.image->xScale = s.image->yScale = 1;
        tween(s.image, {.time = kPopMs, .xScale = kSlotScale, .yScale = kSlotScale});
      }
    } else if (k == all->size()) {
      spellChain_.play(wordSound_, [self, k] { (*self)(k + 1); });
      if (picture_) {
        picture_->xScale = picture_->yScale = 0.1;
        tween(picture_, {.time = kPopMs, .xScale = 1.0, .yScale = 1.0});
      }
    } else {
      finishSpellOut();
    }
  };
  (*step)(0);
}

void SpellScene::finishSpellOut() {
  setPhase(Phase::Done);
  // Brings back the next and menu buttons directly, not through showPlayButtons, so TestLetter's
  // retry button stays hidden until the next word.
  if (next_) next_->isVisible = true;
  showMenuButton(true);
  pictureReady_ = true;
  // The hint returns after every spell-out until the child has tapped the picture for a replay
  // once in this variant.
  if (hint_ && !memory_.hintUsed[variant_]) {
    hint_->toFront();
    hint_->isVisible = true;
    hint_->xScale = hint_->yScale = 2;
    tween(hint_, {.time = kHintMs, .xScale = 1.0, .yScale = 1.0, .onComplete = [this] {
                    if (hint_) hint_->isVisible = false;
                  }});
  }
}

void SpellScene::tapPicture() {
  if (pictureReady_) {
    // Cleared before the replay starts, so further taps cannot start a second one over it;
    // finishSpellOut sets it again.
    pictureReady_ = false;
    memory_.hintUsed[variant_] = true;
    replaySpellOut();
  } else if (nextShown()) {
    playSound(wordSound_);
  }
}

void SpellScene::showPlayButtons(bool shown) {
  if (next_) next_->isVisible = shown;
  showMenuButton(shown);
}

void SpellScene::clearWordBubbles() {
  // The running spell-out holds bubble images and its timer would read slotBubble_, so both end
  // before the lists are emptied. The field and its walls stay for the next word.
  stopChain();
  spellChain_.stop();
  cancel(spellOutTimer_);
  for (auto& b : bubbles_) release(b.image);
  bubbles_.clear();
  slotBubble_.clear();
  clearExtras();
}

}  // namespace games::spell
