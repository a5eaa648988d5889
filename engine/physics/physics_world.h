#pragma once
// Rigid bodies for display objects, on Box2D.
//
//   PhysicsWorld physics(stage, loop, clock);          // "start physics", zero gravity
//   physics.addStaticRect(wall, {.friction = 0, .bounce = 1});
//   physics.addDynamicCircle(ball, 40, {.density = 0, .friction = 0, .bounce = 1});
//   physics.setLinearVelocity(*ball, 80, 60);           // content units per second
//   ...                                                  // destroying it "stops physics"
//
// The world takes fixed steps of 1/60 s of engine-clock time (FramePhase::Physics); after
// stepping, each body moves its display object (x, y, rotation). Moving an object by hand
// (x, y or rotation) moves its body along at the next step. A body lives in the coordinate
// space of its object's parent, so the objects of one world should share a parent space
// (the scene layer, for the games).
//
// Scale: 30 content units to the metre. The games' moving bodies (radius 40-50 units, 50
// to 150 units/s) are then 1.3-1.7 m across and move at 1.7-5 m/s, which Box2D handles
// well. Restitution applies at every speed (threshold 0), so slow bodies keep bouncing.
//
// A body goes when its object is removed from the display, when removeBody() is called,
// or with the world. No app code runs inside a step (there are no collision listeners).
// The stage and the frame loop must outlive the world.

#include <box2d/b2_math.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/result.h"
#include "engine/display/display_object.h"

class b2Body;
class b2World;

namespace engine {

class Clock;
class FrameLoop;
class Stage;

struct BodyOptions {
  double density = 1;  // 0 is allowed: such a dynamic body weighs 1 kg
  double friction = 0.3;
  double bounce = 0;  // restitution
};

class PhysicsWorld {
 public:
  static constexpr double kUnitsPerMetre = 30;
  static constexpr double kStepMs = 1000.0 / 60;
  // After a stall, at most this many steps catch up; the rest of the time is dropped.
  static constexpr int kMaxStepsPerFrame = 5;

  // `gravity` in content units per second squared (y grows downward).
  PhysicsWorld(Stage& stage, FrameLoop* loop, const Clock& clock, Point gravity = {0, 0});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // A static box over the object's own box (its width and height, anchor and scale), or
  // of the given size centred on the object's origin.
  Status addStaticRect(const DisplayPtr& object, const BodyOptions& options = {});
  Status addStaticRect(const DisplayPtr& object, double width, double height,
                       const BodyOptions& options = {});
  // A dynamic circle centred on the object's origin.
  Status addDynamicCircle(const DisplayPtr& object, double radius, const BodyOptions& options = {});

  bool hasBody(const DisplayObject& object) const { return bodies_.count(&object) != 0; }
  // The object stays where it is and stops moving. False when it had no body.
  bool removeBody(const DisplayObject& object);
  std::size_t bodyCount() const { return bodies_.size(); }

  // Content units per second.
  bool setLinearVelocity(const DisplayObject& object, double vx, double vy);
  std::optional<Point> linearVelocity(const DisplayObject& object) const;

  // Steps as much as the clock moved since the last call. Hooked into FramePhase::Physics
  // when the world was made with a frame loop.
  void update();

 private:
  struct Entry {
    std::weak_ptr<DisplayObject> object;
    b2Body* body = nullptr;
    double x = 0, y = 0, rotation = 0;  // the object as the world last left it
    b2Vec2 bodyPosition;                // the body as it was then
    float bodyAngle = 0;
  };

  enum class Shape { OwnBox, Box, Circle };
  Status addBody(const DisplayPtr& object, Shape shape, double width, double height,
                 const BodyOptions& options);
  void step();

  Stage& stage_;
  FrameLoop* loop_;
  const Clock& clock_;
  std::unique_ptr<b2World> world_;
  std::map<const DisplayObject*, Entry> bodies_;
  std::uint64_t hook_ = 0, observer_ = 0;
  double lastMs_ = 0, pendingMs_ = 0;
};

}  // namespace engine
