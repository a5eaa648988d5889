#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/frame_loop.h"
#include "engine/display/stage.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

struct PhysicsTest : ::testing::Test {
  Stage stage;
  VirtualClock clock;
  FrameLoop loop;
  PhysicsWorld physics{stage, &loop, clock};

  void frame() {
    clock.advance(VirtualClock::kFrameMs);
    loop.runFrame();
  }
  void runFor(double ms) {
    for (int i = 0; i < std::lround(ms / VirtualClock::kFrameMs); ++i) frame();
  }
  // The games' bouncing field: four unseen walls, friction 0 and bounce 1. The inner
  // edges enclose x 55..969 and y 172.5..629.
  void makeWalls() {
    const BodyOptions elastic{.density = 1, .friction = 0, .bounce = 1};
    for (auto [x, y, w, h] :
         {std::array{512.0, 170.0, 1024.0, 5.0}, std::array{512.0, 631.5, 1024.0, 5.0},
          std::array{52.5, 342.0, 5.0, 684.0}, std::array{971.5, 342.0, 5.0, 684.0}}) {
      auto wall = stage.newRect(nullptr, x, y, w, h);
      ASSERT_TRUE(physics.addStaticRect(wall, elastic));
    }
  }
  std::shared_ptr<Circle> ball(double x, double y, double r) {
    auto c = stage.newCircle(nullptr, x, y, r);
    EXPECT_TRUE(physics.addDynamicCircle(c, r, {.density = 0, .friction = 0, .bounce = 1}));
    return c;
  }
};

struct Launch {
  double vx, vy;
};
void PrintTo(const Launch& l, std::ostream* os) {
  *os << "velocity (" << l.vx << ", " << l.vy << ")";
}

class BouncingField : public PhysicsTest, public ::testing::WithParamInterface<Launch> {};

// A body slower than 1 m/s (30 units/s) would stop bouncing with Box2D's default
// restitution threshold and slide along the walls.
INSTANTIATE_TEST_SUITE_P(Speeds, BouncingField,
                         ::testing::Values(Launch{20, 15}, Launch{-50, -50}, Launch{80, 60},
                                           Launch{100, 100}));

TEST_P(BouncingField, ACircleKeepsBouncingWithItsSpeedFor60Seconds) {
  makeWalls();
  const double r = 40;
  auto b = ball(500, 442, r);
  const Launch v = GetParam();
  ASSERT_TRUE(physics.setLinearVelocity(*b, v.vx, v.vy));
  const double speed = std::hypot(v.vx, v.vy);

  int xTurns = 0, yTurns = 0;
  Point last = *physics.linearVelocity(*b);
  for (int i = 0; i < 60 * 60; ++i) {
    frame();
    const Point now = *physics.linearVelocity(*b);
    ASSERT_NEAR(std::hypot(now.x, now.y), speed, speed * 0.01) << "at frame " << i;
    // Box2D lets a body sink a step's travel into a wall before pushing it out.
    const double slack = speed / 60 + 1;
    ASSERT_GE(b->x, 55 + r - slack);
    ASSERT_LE(b->x, 969 - r + slack);
    ASSERT_GE(b->y, 172.5 + r - slack);
    ASSERT_LE(b->y, 629 - r + slack);
    xTurns += (now.x > 0) != (last.x > 0);
    yTurns += (now.y > 0) != (last.y > 0);
    last = now;
  }
  // It really went from wall to wall the whole time.
  const double fieldW = 969 - 55 - 2 * r, fieldH = 629 - 172.5 - 2 * r;
  EXPECT_GE(xTurns, static_cast<int>(std::fabs(v.vx) * 60 / fieldW) - 1);
  EXPECT_GE(yTurns, static_cast<int>(std::fabs(v.vy) * 60 / fieldH) - 1);
  EXPECT_GE(xTurns + yTurns, 2);
}

TEST_F(PhysicsTest, BodiesWithoutDensityStillCollide) {
  // Head-on, equal masses: the balls swap their velocities.
  auto a = ball(300, 342, 40), b = ball(500, 342, 40);
  physics.setLinearVelocity(*a, 90, 0);
  physics.setLinearVelocity(*b, -60, 0);
  runFor(2000);
  EXPECT_NEAR(physics.linearVelocity(*a)->x, -60, 0.5);
  EXPECT_NEAR(physics.linearVelocity(*b)->x, 90, 0.5);
  EXPECT_GT(b->x - a->x, 80);
}

TEST_F(PhysicsTest, StepsFollowTheClockNotTheFrameCount) {
  auto b = ball(100, 300, 10);
  physics.setLinearVelocity(*b, 60, 0);  // one unit per step
  loop.runFrame();                       // no time passed: no step
  EXPECT_DOUBLE_EQ(b->x, 100);
  runFor(1000);
  EXPECT_NEAR(b->x, 160, 0.01);
  clock.advance(50);  // a slow frame catches up with three steps
  loop.runFrame();
  EXPECT_NEAR(b->x, 163, 0.01);
  clock.advance(10000);  // a stall does not fast-forward the world
  loop.runFrame();
  EXPECT_NEAR(b->x, 163 + PhysicsWorld::kMaxStepsPerFrame, 0.01);
  EXPECT_DOUBLE_EQ(b->y, 300);
}

TEST_F(PhysicsTest, RemovingABodyStopsTheObjectWhereItIs) {
  auto b = ball(100, 300, 10);
  physics.setLinearVelocity(*b, 60, 30);
  runFor(500);
  ASSERT_TRUE(physics.removeBody(*b));
  const double x = b->x, y = b->y;
  runFor(500);
  EXPECT_DOUBLE_EQ(b->x, x);
  EXPECT_DOUBLE_EQ(b->y, y);
  EXPECT_FALSE(physics.hasBody(*b));
  EXPECT_FALSE(physics.removeBody(*b));
  EXPECT_FALSE(physics.setLinearVelocity(*b, 1, 1));
  EXPECT_FALSE(b->isRemoved());

  // A tween may now move it freely, and a new body starts from where it was put.
  b->x = 500;
  ASSERT_TRUE(physics.addDynamicCircle(b, 10));
  runFor(100);
  EXPECT_DOUBLE_EQ(b->x, 500);
}

TEST_F(PhysicsTest, BodiesGoWithTheirObjectsButNotWhenMovedBetweenGroups) {
  auto scene = stage.newGroup();
  auto other = stage.newGroup();
  auto a = ball(100, 100, 10), b = ball(200, 100, 10);
  scene->insert(a);
  scene->insert(b);
  ASSERT_EQ(physics.bodyCount(), 2u);

  other->insert(b);  // a move, not a removal
  scene->removeSelf();
  EXPECT_EQ(physics.bodyCount(), 1u);
  EXPECT_FALSE(physics.hasBody(*a));
  EXPECT_TRUE(physics.hasBody(*b));

  // An object the app lets go of without removing it loses its body too.
  auto loose = Circle::make(5);
  ASSERT_TRUE(physics.addDynamicCircle(loose, 5));
  loose.reset();
  frame();
  EXPECT_EQ(physics.bodyCount(), 1u);
}

TEST_F(PhysicsTest, MovingAnObjectByHandMovesItsBody) {
  makeWalls();
  auto b = ball(500, 442, 40);
  physics.setLinearVelocity(*b, 60, 0);
  runFor(500);
  b->x = 200;
  b->y = 300;
  frame();
  EXPECT_NEAR(b->x, 201, 0.01);
  EXPECT_NEAR(b->y, 300, 0.01);
}

TEST_F(PhysicsTest, StaticBoxesFollowTheObjectsBox) {
  // A wall anchored at its top-left corner still stops the ball at its real edge.
  auto wall = stage.newRect(nullptr, 300, 0, 10, 684);
  wall->anchorX = 0;
  wall->anchorY = 0;
  ASSERT_TRUE(physics.addStaticRect(wall, {.friction = 0, .bounce = 1}));
  auto b = ball(200, 342, 20);
  physics.setLinearVelocity(*b, 120, 0);
  double furthest = 0;
  for (int i = 0; i < 120; ++i) {
    frame();
    furthest = std::max(furthest, b->x.get());
  }
  EXPECT_NEAR(furthest, 300 - 20, 1.5);
  EXPECT_LT(physics.linearVelocity(*b)->x, 0);

  EXPECT_FALSE(physics.addStaticRect(wall));  // one body per object
  EXPECT_FALSE(physics.addDynamicCircle(stage.newCircle(nullptr, 0, 0, 1), 0));
  EXPECT_FALSE(physics.addDynamicCircle(nullptr, 1));
}

TEST_F(PhysicsTest, TheWorldGoesAwayCleanly) {
  auto b = ball(100, 100, 10);
  {
    PhysicsWorld second(stage, &loop, clock);
    ASSERT_TRUE(second.addDynamicCircle(b, 10));
    second.setLinearVelocity(*b, 600, 0);
  }
  // The gone world neither steps nor reacts to removals any more.
  runFor(100);
  b->removeSelf();
  EXPECT_EQ(physics.bodyCount(), 0u);
}

}  // namespace
}  // namespace engine
