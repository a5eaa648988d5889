/*
 * Runs the undersea small-letters scene: the boy bobs, and an oyster and a chest open in turn
 * while the base class handles questions and bubbles. Two repeating timers drive this scenery from
 * the moment it is built until onExitScene. The celebration is the shared flight, so buildFigures
 * has to make its frames.
 */
#include "games/identify/LearnAlphabetSmall.h"

#include "engine/display/stage.h"
#include "games/identify/scene_configs.h"

namespace games::identify {

namespace {
constexpr double kBoyX = 470;
constexpr engine::Point kOyster{120, 606}, kChest{640, 600};
}  // namespace

LearnAlphabetSmall::LearnAlphabetSmall(shell::App& app)
    : FlightMatchScene(app, smallLettersConfig()) {}

double LearnAlphabetSmall::boyAboveBottom() const {
  return engine::Stage::kContentHeight - (boy_->y + boy_->height() / 2);
}

void LearnAlphabetSmall::buildFigures() {
  makeFlightFrames();
  boy_ = newSceneImage("boy.png", kBoyX);
  if (!boy_) return;
  standOnBottom(*boy_, 70);
  // He floats up and down between 60 and 90 units above the bottom edge.
  bob_ = every(kBobMs, [this] {
    // He starts at 70, below 85, so the first tick sends him to 90, the next to 60, and so on.
    // Each 1200 ms glide ends before the next 1300 ms tick reads his height.
    const double target = boyAboveBottom() < 85 ? 90 : 60;
    const double y = engine::Stage::kContentHeight - target - boy_->height() / 2;
    tween(boy_, {.time = kBobTweenMs, .y = y});
  });
}

void LearnAlphabetSmall::buildLate() {
  oysterClose_ = newSceneImage("oyster_close.png", kOyster.x, kOyster.y);
  oysterOpen_ = newSceneImage("oyster_open.png", kOyster.x, kOyster.y);
  chestClose_ = newSceneImage("treasurebox_close.png", kChest.x, kChest.y);
  chestOpen_ = newSceneImage("treasurebox_open.png", kChest.x, kChest.y);
  decorTurns_ = 0;
  // All four show until the first turn; the oyster opens first.
  decor_ = every(kDecorMs, [this] {
    // Odd turns open the oyster and shut the chest; even turns do the reverse.
    const bool oysterOpen = ++decorTurns_ % 2 == 1;
    if (oysterOpen_) oysterOpen_->isVisible = oysterOpen;
    if (oysterClose_) oysterClose_->isVisible = !oysterOpen;
    if (chestClose_) chestClose_->isVisible = oysterOpen;
    if (chestOpen_) chestOpen_->isVisible = !oysterOpen;
  });
}

// A new bubble would otherwise cover him.
void LearnAlphabetSmall::afterSpawn() {
  if (boy_) boy_->toFront();
}

void LearnAlphabetSmall::onExitScene() {
  // The bob callback uses boy_ without a null check, so its timer must stop before the pointer is
  // dropped.
  cancel(bob_);
  cancel(decor_);
  boy_ = oysterClose_ = oysterOpen_ = chestClose_ = chestOpen_ = nullptr;
}

}  // namespace games::identify
