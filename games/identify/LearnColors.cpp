/*
 * Dresses the colours scene and plays its win show, while the base class runs the questions and
 * lamps. Two squirrel pictures share one place and swap visibility, one for play and one for the
 * show. The "well done" picture is made once, kept hidden, and reset at each win.
 */
#include "games/identify/LearnColors.h"

#include "games/identify/scene_configs.h"

namespace games::identify {

namespace {
constexpr engine::Point kWelldone{412, 342};
constexpr engine::Point kSquiral{90, 560};
constexpr double kTowerX = 873;
}  // namespace

LearnColors::LearnColors(shell::App& app) : MatchScene(app, coloursConfig()) {}

void LearnColors::buildFigures() {
  welldone_ = newSceneImage("welldone.png", kWelldone.x, kWelldone.y);
  if (welldone_) {
    welldone_->name = "welldone";
    welldone_->isVisible = false;
  }
  squiral2_ = newSceneImage("squiral2.png", kSquiral.x, kSquiral.y);
  squiral1_ = newSceneImage("squiral1.png", kSquiral.x, kSquiral.y);
  if (squiral1_) squiral1_->isVisible = false;
  if (auto tower = newSceneImage("tower.png", kTowerX)) standOnBottom(*tower, 0);
}

void LearnColors::startShow() {
  if (squiral2_) squiral2_->isVisible = false;
  if (squiral1_) squiral1_->isVisible = true;
  if (!welldone_) return;
  // Place and scale are set again because the last show left the picture at full size.
  welldone_->x = kWelldone.x;
  welldone_->y = kWelldone.y;
  welldone_->xScale = 0.1;
  welldone_->yScale = 0.1;
  welldone_->isVisible = true;
  // Pictures made since the scene was built may lie above it.
  welldone_->toFront();
  tween(welldone_, {.time = 500, .xScale = 1.0, .yScale = 1.0});
}

void LearnColors::endShow() {
  if (welldone_) welldone_->isVisible = false;
  // Undoes the swap from startShow, so play resumes with the first pose.
  if (squiral2_) squiral2_->isVisible = true;
  if (squiral1_) squiral1_->isVisible = false;
}

void LearnColors::onExitScene() {
  welldone_ = squiral1_ = squiral2_ = nullptr;
}

}  // namespace games::identify
