#pragma once
// The bouncing field the counting and spelling games share: four unseen elastic walls
// around the lower part of the screen, zero gravity, and bodies launched diagonally.
//
//   BouncingField field(app, random);      // starts physics and makes the walls
//   field.launch(bubble, 40);              // x 200..900, y 442, (s·a, s·b) units/s
//   field.stop(*bubble);                   // the body goes, the object stays
//
// The walls are made when the field is, so a background made afterwards covers them. The
// field owns its world: bodies go before the walls, and the walls before the world.
//
// Draws per launch, in this order: x 200..900, a 50..100, b 50..100, sign 1..2.

#include <array>
#include <memory>

#include "engine/core/result.h"
#include "engine/display/display_object.h"
#include "engine/physics/physics_world.h"

namespace shell {
class App;
}

namespace games {

class GameRandom;

class BouncingField {
 public:
  static constexpr double kLaunchY = 342 + 100;  // half the screen height plus 100
  static constexpr int kLowestX = 200, kHighestX = 900;
  static constexpr int kSlowest = 50, kFastest = 100;
  // Inner edges of the walls.
  static constexpr double kLeft = 55, kRight = 969, kTop = 172.5, kBottom = 629;

  BouncingField(shell::App& app, GameRandom& random);
  ~BouncingField();
  BouncingField(const BouncingField&) = delete;
  BouncingField& operator=(const BouncingField&) = delete;

  // Places the object at a random start, gives it a dynamic circle (density 0, friction
  // 0, bounce 1) and a diagonal launch velocity.
  engine::Status launch(const engine::DisplayPtr& object, double radius);
  // The body goes and the object stops where it is; false when it had none.
  bool stop(const engine::DisplayObject& object) { return world_.removeBody(object); }
  bool isMoving(const engine::DisplayObject& object) const { return world_.hasBody(object); }

  engine::PhysicsWorld& world() { return world_; }
  const std::array<engine::DisplayPtr, 4>& walls() const { return walls_; }

 private:
  GameRandom& random_;
  engine::PhysicsWorld world_;
  std::array<engine::DisplayPtr, 4> walls_{};
};

}  // namespace games
