/*
 * Dresses the digits scene with a gift lid, three children and a cake for the win. The lid is put
 * back as a question's prompt starts and flies off when that prompt ends, just before the balloons
 * begin. The children switch between an idle and a cheering picture, with a blink picture toggled
 * over them by a timer that also runs on through the show.
 */
#include "games/identify/LearnNumbers.h"

#include "games/identify/scene_configs.h"

namespace games::identify {

namespace {
// Right of the score board: the children come to the front after every spawn.
constexpr double kKidsX = 886;
constexpr engine::Point kCakeFrom{512, 442}, kCakeTo{512, 342}, kQuestionAtWin{512, 272};
}  // namespace

LearnNumbers::LearnNumbers(shell::App& app) : MatchScene(app, digitsConfig()) {}

void LearnNumbers::buildFigures() {
  cake_ = newSceneImage("cake.png", kCakeFrom.x, kCakeFrom.y);
  if (cake_) {
    cake_->name = "cake";
    cake_->isVisible = false;
  }
  lid_ = newSceneImage("gift_cap.png", kLidPlace.x, kLidPlace.y);
  if (lid_) lid_->name = "giftCap";
  idle_ = newSceneImage("kids_idle.png", kKidsX);
  if (idle_) standOnBottom(*idle_, -3);
  correct_ = newSceneImage("kids_correct.png", kKidsX);
  if (correct_) {
    standOnBottom(*correct_, -3);
    correct_->isVisible = false;
  }
}

void LearnNumbers::buildLate() {
  blink_ = newSceneImage("kids_eyeblink.png", kKidsX);
  if (!blink_) return;
  standOnBottom(*blink_, -3);
  blinkTimer_ = every(kBlinkMs, [this] { blink_->isVisible = !blink_->isVisible; });
}

// Puts the cheering picture away after a win: endShow leaves it up, and askQuestion calls this
// straight afterwards.
void LearnNumbers::beforePick() {
  if (idle_) idle_->isVisible = true;
  if (correct_) correct_->isVisible = false;
}

void LearnNumbers::afterPromptStart() {
  if (!lid_) return;
  // A lift still running would go on moving the lid after it is put back.
  app().transitions().cancelFor(*lid_);
  lid_->x = kLidPlace.x;
  lid_->y = kLidPlace.y;
}

void LearnNumbers::onInfoPromptEnd() {
  tween(lid_, {.time = 500, .y = kLidGoneY});
}

void LearnNumbers::afterSpawn() {
  // The order matters: blink_ is raised last so that it lies over the faces.
  for (const auto& kids : {idle_, correct_, blink_})
    if (kids) kids->toFront();
}

void LearnNumbers::startShow() {
  if (idle_) idle_->isVisible = false;
  if (correct_) correct_->isVisible = true;
  if (cake_) {
    cake_->x = kCakeFrom.x;
    cake_->y = kCakeFrom.y;
    cake_->xScale = 0.1;
    cake_->yScale = 0.1;
    cake_->isVisible = true;
    tween(cake_, {.time = 500, .x = kCakeTo.x, .y = kCakeTo.y, .xScale = 1.0, .yScale = 1.0});
  }
  // Needs no undoing, since endCelebration releases this picture and the next question makes a new
  // one.
  if (const auto& q = questionImage()) {
    q->x = kQuestionAtWin.x;
    q->y = kQuestionAtWin.y;
  }
  // Behind the background while the children cheer.
  if (blink_) blink_->toBack();
}

void LearnNumbers::endShow() {
  if (cake_) cake_->isVisible = false;
  if (blink_) blink_->toFront();
}

void LearnNumbers::onExitScene() {
  cancel(blinkTimer_);
  cake_ = lid_ = idle_ = correct_ = blink_ = nullptr;
}

}  // namespace games::identify
