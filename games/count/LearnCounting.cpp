/*
 * Runs rounds of a counting game as a chain of sounds, timers and touches, with phase_ marking the
 * stage. newNumber draws a number and promptNumber plays the instruction, whose callback launches
 * the balloons. touchBalloon counts each one once, and the last count starts the celebration and,
 * on a separate timer, the recount. recountStep then calls itself through the voice chain until
 * the row is done, and the next button opens another round. onCleanUp must cancel the timers and
 * chains, since their callbacks use the scene's members.
 */
#include "games/count/LearnCounting.h"

#include <algorithm>
#include <string>

#include "engine/display/stage.h"
#include "games/game_random.h"
#include "games/spell/touch_down.h"

namespace games::count {

namespace {
constexpr double kGrowMs = 500;
constexpr double kFlyMs = 500;
constexpr double kPopMs = 400;
constexpr double kMenuX = 830, kNextX = 940;

std::string text(int n) {
  return std::to_string(n);
}
}  // namespace

LearnCounting::LearnCounting(shell::App& app)
    : GameScene(app, {.word = "identify",
                      .menuScene = "identify_menu",
                      .linkElement = 2,
                      .inertButtonInLinkMode = true}),
      memory_(app.module<CountingMemory>()),
      recountChain_(app.audio()) {}

void LearnCounting::onBuild() {
  // The walls first, so the background covers them.
  field_ = std::make_unique<BouncingField>(app(), random());
  // Each build starts with a full pool, whatever the last visit left in it.
  pool_.clear();
  for (int n = 1; n <= kHighest; ++n) pool_.push_back(n);

  const double cx = engine::Stage::kContentWidth / 2;
  background_ = newImage("LearnAlphabetSmall/bg.png", cx, engine::Stage::kContentHeight / 2);
  strip_ = newImage("LearnCounting/layer1.png", cx, 0);
  if (strip_) strip_->y = strip_->height() / 2;
  next_ = newImage("LearnWords/next_button.png", kNextX, kRowY);
  if (next_) {
    next_->name = "next";
    next_->isVisible = false;
    // Only the next button is hidden here. showButtons(false) would also clear menuShown_ and so
    // silence the number and the counted balloons during the coming round.
    next_->onTouch = onTouchDown(app().input(), [this] {
      clearBalloons();
      newNumber();
      if (next_) next_->isVisible = false;
    });
  }
  makeMenuButton(kMenuX, kRowY);
  if (menuButton()) menuButton()->name = "menu";
  menuShown_ = true;
  wellDone_ = newImage("LearnCounting/welldone.png", cx, engine::Stage::kContentHeight / 2);
  if (wellDone_) {
    wellDone_->name = "welldone";
    wellDone_->isVisible = false;
  }

  instruction_ = loadSound("sounds/touchncount.mp3");
  loadPraiseVoices();
  for (int n = 1; n <= kHighest; ++n) numberSounds_[n] = loadSound("sounds/" + text(n) + ".mp3");

  newNumber();
}

void LearnCounting::onCleanUp() {
  // Timers and the recount go first, so that no callback finds the balloons or the field gone.
  cancel(celebration_);
  cancel(recountTimer_);
  recountChain_.stop();
  clearBalloons();
  // Bodies first (the balloons'), then the walls, then the world.
  field_.reset();
  memory_.stars.removeAll(*this);
  background_ = strip_ = next_ = wellDone_ = numberImage_ = nullptr;
  instruction_ = nullptr;
  numberSounds_ = {};
  menuShown_ = true;
  phase_ = Phase::Prompting;
}

void LearnCounting::newNumber() {
  count_ = 0;
  phase_ = Phase::Prompting;
  // The pool refills only when used up, so ten rounds bring each number once. The first number
  // after a refill may equal the last one before it.
  if (pool_.empty())
    for (int n = 1; n <= kHighest; ++n) pool_.push_back(n);
  // The draw is a position from 1, not the number itself: with 3 already gone from a full pool, a
  // draw of 3 gives the number 4.
  const int at = random().draw(Draw::Number, 1, static_cast<std::int64_t>(pool_.size()));
  number_ = pool_[static_cast<std::size_t>(at - 1)];

  release(numberImage_);
  numberImage_ = newImage("LearnCounting/" + text(number_) + ".png", kNumberX, kNumberY);
  if (numberImage_) {
    numberImage_->name = text(number_);
    numberImage_->xScale = numberImage_->yScale = 0.1;
    tween(numberImage_, {.time = kGrowMs, .xScale = 0.8, .yScale = 0.8});
    numberImage_->onTouch = onTouchDown(app().input(), [this] {
      if (menuShown()) playSound(numberSounds_[static_cast<std::size_t>(number_)]);
    });
  }
  // Uses the position drawn above, so the pool must not change in between.
  pool_.erase(pool_.begin() + (at - 1));
  promptNumber();
}

void LearnCounting::promptNumber() {
  // The phase stays Prompting, with no balloons to touch, until this callback runs.
  playChained(instruction_, [this] {
    phase_ = Phase::Counting;
    playSound(numberSounds_[static_cast<std::size_t>(number_)]);
    createBalloons();
    if (numberImage_) {
      numberImage_->xScale = numberImage_->yScale = 2;
      tween(numberImage_, {.time = kGrowMs, .xScale = 0.9, .yScale = 0.9});
    }
  });
}

void LearnCounting::createBalloons() {
  for (int i = 1; i <= number_; ++i) {
    const int r = random().draw(Draw::Balloon, 1, 10);
    auto image = newImage("LearnCounting/balloons/" + text(r) + ".png");
    if (!image) continue;
    image->name = text(i);
    (void)field_->launch(image, kBalloonRadius);
    // The listener keeps an index, not a reference, because push_back may move the balloons to new
    // storage.
    const std::size_t index = balloons_.size();
    image->onTouch = onTouchDown(app().input(), [this, index] { touchBalloon(index); });
    balloons_.push_back({image, false, 0});
  }
}

void LearnCounting::touchBalloon(std::size_t i) {
  Balloon& b = balloons_[i];
  // Only a first touch counts. Later ones repeat the number the balloon got, and only while the
  // menu button is shown, so they stay silent during celebration and recount.
  if (!b.isTouched) {
    b.isTouched = true;
    // Taken out of the bouncing before countBalloon tweens it to the row.
    field_->stop(*b.image);
    count_ += 1;
    b.snd = count_;
    playSound(numberSounds_[static_cast<std::size_t>(std::min(count_, kHighest))]);
    countBalloon(i);
  } else if (menuShown()) {
    playSound(numberSounds_[static_cast<std::size_t>(b.snd)]);
  }
}

void LearnCounting::countBalloon(std::size_t i) {
  // Relies on count_ having just been raised: the third balloon touched goes to x 40 + 65 × 3 =
  // 235, whichever balloon it is.
  tween(balloons_[i].image,
        {.time = kFlyMs, .x = rowX(count_), .y = kRowY, .xScale = kRowScale, .yScale = kRowScale});
  if (count_ == number_) startCelebration();
}

void LearnCounting::startCelebration() {
  phase_ = Phase::Complete;
  showButtons(false);
  // Counted from the last touch, the praise comes at 700 ms, applause and stars at 1200 ms and the
  // recount at 5000 ms.
  celebration_ = after(kGreatMs, [this] {
    playSound(greatVoice());
    // The same handle takes the second timer, so one cancel in onCleanUp stops whichever of the
    // two is waiting.
    celebration_ = after(kApplauseMs, [this] {
      playClapping();
      memory_.stars.start(*this, random(), kStars);
      if (wellDone_) {
        wellDone_->toFront();
        wellDone_->isVisible = true;
        wellDone_->xScale = wellDone_->yScale = 0.1;
        tween(wellDone_, {.time = kGrowMs, .xScale = 1.0, .yScale = 1.0});
      }
    });
  });
  recountTimer_ = after(kRecountMs, [this] { recount(); });
}

void LearnCounting::recount() {
  phase_ = Phase::Recounting;
  showButtons(false);
  if (wellDone_) wellDone_->isVisible = false;
  recountStep(1);
}

// Steps run from 1 to number_; the step past the end brings the buttons back and finishes the
// round.
void LearnCounting::recountStep(int k) {
  if (k > number_) {
    phase_ = Phase::Done;
    showButtons(true);
    return;
  }
  recountChain_.play(numberSounds_[static_cast<std::size_t>(k)], [this, k] { recountStep(k + 1); });
  for (auto& b : balloons_) {
    // Matches the order of touching, not of creation. An untouched balloon has snd 0 and never
    // matches.
    if (b.snd != k) continue;
    // The pop is a jump to full size, then a shrink back to the row's scale.
    b.image->xScale = b.image->yScale = 1;
    tween(b.image, {.time = kPopMs, .xScale = kRowScale, .yScale = kRowScale});
  }
}

void LearnCounting::clearBalloons() {
  // Whatever still sounds of this number goes with its balloons.
  stopChain();
  recountChain_.stop();
  for (auto& b : balloons_) release(b.image);
  balloons_.clear();
}

// Also sets menuShown_, which decides whether touches on the number and on counted balloons make a
// sound.
void LearnCounting::showButtons(bool shown) {
  if (next_) next_->isVisible = shown;
  menuShown_ = shown;
  showMenuButton(shown);
}

}  // namespace games::count
