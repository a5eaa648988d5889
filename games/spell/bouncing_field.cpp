/*
 * Sets up a physics world with four static walls and sends objects through it at constant-energy
 * bounces. Launching draws the start and velocity, then swaps any old body for a new one.
 */
#include "games/spell/bouncing_field.h"

#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "games/game_random.h"
#include "shell/app.h"

namespace games {

namespace {

// x and y are the centre: the top bar at 170, 5 high, ends at 172.5, which is kTop.
struct Wall {
  double x, y, width, height;
};

// A top and a bottom bar 1024 x 5, a left and a right bar 5 x 684.
constexpr Wall kWalls[] = {
    {512, 170, 1024, 5},
    {512, engine::Stage::kContentHeight + 2.5 - 55, 1024, 5},
    {52.5, 342, 5, engine::Stage::kContentHeight},
    {971.5, 342, 5, engine::Stage::kContentHeight},
};

constexpr engine::BodyOptions kElastic{.density = 0, .friction = 0, .bounce = 1};

}  // namespace

BouncingField::BouncingField(shell::App& app, GameRandom& random)
    : random_(random), world_(app.stage(), &app.engine().frameLoop(), app.engine().clock()) {
  for (std::size_t i = 0; i < walls_.size(); ++i) {
    const Wall& w = kWalls[i];
    auto wall = app.stage().newRect(nullptr, w.x, w.y, w.width, w.height);
    wall->name = "wall";
    (void)world_.addStaticRect(wall, kElastic);
    walls_[i] = std::move(wall);
  }
}

BouncingField::~BouncingField() {
  for (auto& wall : walls_) {
    world_.removeBody(*wall);
    wall->removeSelf();
  }
}

engine::Status BouncingField::launch(const engine::DisplayPtr& object, double radius) {
  // Returns before any draw, so a null object leaves the random sequence untouched.
  if (!object) return engine::Error{"nothing to launch"};
  const int x = random_.draw(Draw::LaunchX, kLowestX, kHighestX);
  const int a = random_.draw(Draw::LaunchA, kSlowest, kFastest);
  const int b = random_.draw(Draw::LaunchB, kSlowest, kFastest);
  // One sign serves both axes: 60, 80 and a drawn 2 give (-60, -80), up and to the left.
  const int s = random_.draw(Draw::LaunchSign, 1, 2) == 2 ? -1 : 1;
  object->x = x;
  object->y = kLaunchY;
  // Lets a moving object be launched again without keeping its old body.
  world_.removeBody(*object);
  if (auto made = world_.addDynamicCircle(object, radius, kElastic); !made) return made;
  world_.setLinearVelocity(*object, s * a, s * b);
  return engine::Status::success();
}

}  // namespace games
