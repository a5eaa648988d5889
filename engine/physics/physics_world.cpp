/*
 * Ties display objects to Box2D bodies and moves both in fixed time steps. update() turns elapsed
 * clock time into calls of step(), which carries changes made to an object over to its body, lets
 * Box2D work and copies the result back. Each entry in bodies_ remembers the last place of both
 * object and body, and comparing with these tells which side has moved. Entries hold their objects
 * weakly and go when the object is removed or let go.
 */
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/frame_loop.h"
#include "engine/display/stage.h"

namespace engine {

namespace {

// Display objects turn in degrees, Box2D in radians.
constexpr double kDegreesPerRadian = 180.0 / M_PI;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Hand-made moves smaller than this are rounding, not moves.
constexpr double kMoveEpsilon = 1e-9;

float toMetres(double units) {
  return static_cast<float>(units / PhysicsWorld::kUnitsPerMetre);
}

double toUnits(float metres) {
  return static_cast<double>(metres) * PhysicsWorld::kUnitsPerMetre;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Stage& stage, FrameLoop* loop, const Clock& clock, Point gravity)
    : stage_(stage),
      loop_(loop),
      clock_(clock),
      world_(std::make_unique<b2World>(b2Vec2(toMetres(gravity.x), toMetres(gravity.y)))),
      lastMs_(clock.nowMs()) {
  // This callback and the loop's both capture `this`, so the destructor unhooks them before it
  // touches the bodies.
  observer_ = stage_.addRemovalObserver([this](DisplayObject& o) { removeBody(o); });
  if (loop_) hook_ = loop_->add(FramePhase::Physics, [this] { update(); });
}

PhysicsWorld::~PhysicsWorld() {
  if (loop_) loop_->remove(hook_);
  stage_.removeRemovalObserver(observer_);
  // Bodies go before their world.
  for (auto& [object, entry] : bodies_) world_->DestroyBody(entry.body);
  bodies_.clear();
}

Status PhysicsWorld::addStaticRect(const DisplayPtr& object, const BodyOptions& options) {
  // Checked here as well as in addBody(), because the size is read from the object first.
  if (!object) return Error{"no object for a body"};
  return addBody(object, Shape::OwnBox, object->width(), object->height(), options);
}

Status PhysicsWorld::addStaticRect(const DisplayPtr& object, double width, double height,
                                   const BodyOptions& options) {
  return addBody(object, Shape::Box, width, height, options);
}

Status PhysicsWorld::addDynamicCircle(const DisplayPtr& object, double radius,
                                      const BodyOptions& options) {
  // The radius goes in twice only so that both sizes pass the check in addBody().
  return addBody(object, Shape::Circle, radius, radius, options);
}

// All checks come before CreateBody(), so a refused object leaves the world unchanged.
Status PhysicsWorld::addBody(const DisplayPtr& object, Shape shape, double width, double height,
                             const BodyOptions& options) {
  if (!object) return Error{"no object for a body"};
  if (object->isRemoved()) return Error{"object was removed: " + object->name};
  if (hasBody(*object)) return Error{"object already has a body: " + object->name};
  // Written as a negation so that NaN is refused too.
  if (!(width > 0 && height > 0)) return Error{"a body needs a positive size: " + object->name};
  if (options.density < 0) return Error{"a body needs a density of 0 or more: " + object->name};
  const bool dynamic = shape == Shape::Circle;

  b2BodyDef def;
  def.type = dynamic ? b2_dynamicBody : b2_staticBody;
  def.position.Set(toMetres(object->x), toMetres(object->y));
  def.angle = static_cast<float>(object->rotation / kDegreesPerRadian);
  b2Body* body = world_->CreateBody(&def);

  b2FixtureDef fixture;
  fixture.density = static_cast<float>(options.density);
  fixture.friction = static_cast<float>(options.friction);
  fixture.restitution = static_cast<float>(options.bounce);
  // Box2D ignores restitution below 1 m/s by default; the slow balloons need it always.
  fixture.restitutionThreshold = 0;
  // Both shapes may live on the stack, as CreateFixture() copies the one it is given.
  b2CircleShape circle;
  b2PolygonShape box;
  if (shape == Shape::Circle) {
    circle.m_radius = toMetres(width);
    fixture.shape = &circle;
  } else if (shape == Shape::OwnBox) {
    // The object's own box, wherever its anchor puts it.
    const Bounds b = object->localBox();
    // A mirrored object has a negative scale. Sizes must stay positive while the centre keeps the
    // sign: a box from 0 to 100 at xScale -0.5 becomes 50 wide with its centre at -25.
    const double sx = std::fabs(object->xScale), sy = std::fabs(object->yScale);
    const double cx = (b.xMin + b.xMax) / 2 * object->xScale;
    const double cy = (b.yMin + b.yMax) / 2 * object->yScale;
    // SetAsBox() takes half sizes, and a centre relative to the body's position.
    box.SetAsBox(toMetres(width * sx / 2), toMetres(height * sy / 2),
                 b2Vec2(toMetres(cx), toMetres(cy)), 0);
    fixture.shape = &box;
  } else {
    // A given size is used without the object's scale or anchor and is centred on its position.
    box.SetAsBox(toMetres(width / 2), toMetres(height / 2));
    fixture.shape = &box;
  }
  body->CreateFixture(&fixture);
  if (dynamic && body->GetMass() <= 0) {
    // Box2D 2.4 leaves a body without density massless, and a massless dynamic body
    // passes through walls and other bodies alike. Give it 1 kg, as a solid disc.
    b2MassData mass;
    mass.mass = 1;
    mass.center = b2Vec2_zero;
    // A solid disc has I = m r² / 2; with 1 kg and a radius of 2 m that is 2.
    mass.I = 0.5f * circle.m_radius * circle.m_radius;
    body->SetMassData(&mass);
  }
  // The body's place is stored as the rounded floats Box2D got, so a body that does not move
  // compares equal in step().
  bodies_[object.get()] = {object,           body,         object->x, object->y,
                           object->rotation, def.position, def.angle};
  return Status::success();
}

bool PhysicsWorld::removeBody(const DisplayObject& object) {
  auto it = bodies_.find(&object);
  // The removal observer calls this without asking whether the object has a body, so finding none
  // is normal.
  if (it == bodies_.end()) return false;
  world_->DestroyBody(it->second.body);
  bodies_.erase(it);
  return true;
}

bool PhysicsWorld::setLinearVelocity(const DisplayObject& object, double vx, double vy) {
  auto it = bodies_.find(&object);
  if (it == bodies_.end()) return false;
  it->second.body->SetLinearVelocity(b2Vec2(toMetres(vx), toMetres(vy)));
  return true;
}

std::optional<Point> PhysicsWorld::linearVelocity(const DisplayObject& object) const {
  auto it = bodies_.find(&object);
  if (it == bodies_.end()) return std::nullopt;
  const b2Vec2 v = it->second.body->GetLinearVelocity();
  return Point{toUnits(v.x), toUnits(v.y)};
}

// Time short of a full step stays in pendingMs_ for the next call. The first call covers the time
// since the world was made.
void PhysicsWorld::update() {
  const double now = clock_.nowMs();
  pendingMs_ += now - lastMs_;
  lastMs_ = now;
  int steps = 0;
  // Frames of 1000/60 ms do not add up exactly; allow for the rounding.
  while (pendingMs_ >= kStepMs - 1e-6) {
    pendingMs_ -= kStepMs;
    // After a long pause the time beyond the limit is dropped, so the world falls behind the clock
    // instead of stalling the frame with steps.
    if (++steps > kMaxStepsPerFrame) {
      pendingMs_ = 0;
      break;
    }
    step();
  }
}

void PhysicsWorld::step() {
  // Bodies of objects that were let go without being removed go too.
  std::vector<const DisplayObject*> gone;
  for (auto& [key, e] : bodies_) {
    auto object = e.object.lock();
    if (!object) {
      // Erasing here would break the loop's iterator, so the keys are collected first.
      gone.push_back(key);
      continue;
    }
    // A hand-made move (a retry, a tween) takes the body along.
    if (std::fabs(object->x - e.x) > kMoveEpsilon || std::fabs(object->y - e.y) > kMoveEpsilon ||
        std::fabs(object->rotation - e.rotation) > kMoveEpsilon) {
      // Moves the body but leaves its velocity as it was.
      e.body->SetTransform(b2Vec2(toMetres(object->x), toMetres(object->y)),
                           static_cast<float>(object->rotation / kDegreesPerRadian));
      // SetTransform() does not wake a sleeping body, which would otherwise hang where it was put.
      e.body->SetAwake(true);
      e.x = object->x;
      e.y = object->y;
      e.rotation = object->rotation;
      // Read back so that the comparison after Step() sees only what Box2D changed, and a resting
      // object keeps its exact coordinates.
      e.bodyPosition = e.body->GetPosition();
      e.bodyAngle = e.body->GetAngle();
    }
  }
  for (const auto* key : gone) {
    // The body is reached through its entry, so it must be destroyed before the entry is erased.
    world_->DestroyBody(bodies_[key].body);
    bodies_.erase(key);
  }

  // The same step length each time, whatever the frame rate.
  world_->Step(static_cast<float>(kStepMs / 1000.0), kVelocityIterations, kPositionIterations);

  for (auto& [key, e] : bodies_) {
    const b2Vec2 p = e.body->GetPosition();
    const float angle = e.body->GetAngle();
    // A body at rest leaves its object exactly where the app put it.
    if (p == e.bodyPosition && angle == e.bodyAngle) continue;
    auto object = e.object.lock();
    if (!object) continue;
    object->x = toUnits(p.x);
    object->y = toUnits(p.y);
    object->rotation = angle * kDegreesPerRadian;
    // Remembers what was just written, or the next step would take it for a hand-made move.
    e.x = object->x;
    e.y = object->y;
    e.rotation = object->rotation;
    e.bodyPosition = p;
    e.bodyAngle = angle;
  }
}

}  // namespace engine
