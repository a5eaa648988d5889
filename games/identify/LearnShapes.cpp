/*
 * Dresses the shapes scene, where the house and child are drawn afresh for each question.
 * renewHouse replaces both and is reached from buildFigures and beforePick. The "well done"
 * picture is instead kept for the whole visit and grows into view at a win.
 */
#include "games/identify/LearnShapes.h"

#include <string>

#include "engine/display/stage.h"
#include "games/game_random.h"
#include "games/identify/scene_configs.h"

namespace games::identify {

namespace {
constexpr engine::Point kWelldoneFrom{512, 442}, kWelldoneTo{512, 422};
constexpr engine::Point kSnowman{945, 430};
// 1024 / 3 + 80 is about 421.3.
constexpr double kChildX = 1024.0 / 3 + 80;
}  // namespace

LearnShapes::LearnShapes(shell::App& app) : MatchScene(app, shapesConfig()) {}

void LearnShapes::buildFigures() {
  welldone_ = newSceneImage("welldone.png", kWelldoneFrom.x, kWelldoneFrom.y);
  if (welldone_) {
    welldone_->name = "welldone";
    welldone_->isVisible = false;
  }
  renewHouse();
}

void LearnShapes::buildLate() {
  newSceneImage("snowman.png", kSnowman.x, kSnowman.y);
}

void LearnShapes::beforePick() {
  renewHouse();
}

// Runs twice while the scene is built, first from buildFigures and then through the first
// askQuestion, so the first pair is replaced at once. Each run uses two random draws, house before
// child.
void LearnShapes::renewHouse() {
  release(house_);
  release(child_);
  const int house = random().draw(Draw::House, 1, 2);
  const int child = random().draw(Draw::Child, 1, 2);
  house_ = newSceneImage("house" + std::to_string(house) + ".png");
  // Placing waits until the picture exists, because it depends on the picture's size.
  if (house_) {
    house_->name = "house";
    // 40 units in from the left and bottom edges.
    house_->x = 40 + house_->width() / 2;
    standOnBottom(*house_, 40);
  }
  child_ = newSceneImage(std::to_string(child) + "_idle.png", kChildX);
  if (child_) {
    child_->name = "child";
    standOnBottom(*child_, 60);
  }
  // The new pictures would otherwise lie over the button.
  menuButtonToFront();
}

void LearnShapes::startShow() {
  if (!welldone_) return;
  welldone_->x = kWelldoneFrom.x;
  welldone_->y = kWelldoneFrom.y;
  welldone_->xScale = 0.1;
  welldone_->yScale = 0.1;
  welldone_->isVisible = true;
  // The house and child are newer than this picture after each renewal, so it has to be raised
  // again.
  welldone_->toFront();
  tween(welldone_,
        {.time = 500, .x = kWelldoneTo.x, .y = kWelldoneTo.y, .xScale = 1.0, .yScale = 1.0});
}

void LearnShapes::endShow() {
  if (welldone_) welldone_->isVisible = false;
}

void LearnShapes::onExitScene() {
  welldone_ = house_ = child_ = nullptr;
}

}  // namespace games::identify
