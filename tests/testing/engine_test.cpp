#include "engine/platform/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/memory_release.h"

namespace engine {
namespace {

TEST(Engine, RealClockLoopEndsAfterTheExitEvent) {
  auto made = Engine::create({.headless = true, .render = false});
  ASSERT_TRUE(made) << made.error();
  Engine& e = **made;
  ASSERT_EQ(e.virtualClock(), nullptr);
  std::vector<std::string> log;
  e.input().addAppListener([&](AppEvent ev) {
    if (ev == AppEvent::Exit) log.push_back("exit event");
  });
  // Render comes after the timers, so it sees the request in the same frame and logs once; a
  // second entry would mean that another frame ran.
  e.frameLoop().add(FramePhase::Render, [&] {
    if (e.exitRequested()) log.push_back("frame after exit");
  });
  e.timers().performWithDelay(50, [&] {
    e.requestExit(3);
    e.requestExit(4);  // once only
  });
  EXPECT_EQ(e.run(), 3);
  // The frame that asked for the exit finishes; no other frame runs.
  EXPECT_EQ(log, (std::vector<std::string>{"exit event", "frame after exit"}));
  EXPECT_GE(e.clock().nowMs(), 50);
  EXPECT_GT(e.frameCount(), 1u);
}

// Memory goes back once the GL context is made and once after the first frame drawn (its
// shaders compiled), not every frame. The first runs beside the app's own set-up, and is
// over by the time of the second.
TEST(Engine, MemoryGoesBackAfterSetUpAndAfterTheFirstFrame) {
  const std::uint64_t before = memoryReleaseCount();
  auto made = Engine::create({.headless = true, .virtualClock = true});
  ASSERT_TRUE(made) << made.error();
  Engine& e = **made;
  EXPECT_LE(memoryReleaseCount() - before, 1u);
  e.stage().newRect(nullptr, 100, 100, 50, 50);
  for (int f = 0; f < 10; ++f) e.runFrame();
  EXPECT_GT(e.renderer()->stats().framesDrawn, 0u);
  EXPECT_EQ(memoryReleaseCount() - before, 2u);
  auto moving = e.stage().newRect(nullptr, 0, 0, 10, 10);
  for (int f = 0; f < 10; ++f) {
    moving->x = f * 5.0;
    e.runFrame();
  }
  EXPECT_EQ(memoryReleaseCount() - before, 2u);
}

// An engine that goes before its first frame waits for the release it started.
TEST(Engine, AnEngineGoneBeforeItsFirstFrameLeavesNoReleaseRunning) {
  const std::uint64_t before = memoryReleaseCount();
  {
    auto made = Engine::create({.headless = true, .virtualClock = true});
    ASSERT_TRUE(made) << made.error();
  }
  EXPECT_EQ(memoryReleaseCount() - before, 1u);
}

TEST(Engine, PhasesRunInTheirOrderEveryFrame) {
  auto made = Engine::create({.headless = true, .virtualClock = true, .render = false});
  ASSERT_TRUE(made) << made.error();
  Engine& e = **made;
  std::string order;
  // Added out of order on purpose: the phase decides, not the order of adding.
  e.frameLoop().add(FramePhase::Scenes, [&] { order += "S"; });
  e.frameLoop().add(FramePhase::Audio, [&] { order += "A"; });
  e.frameLoop().add(FramePhase::Physics, [&] { order += "P"; });
  e.frameLoop().add(FramePhase::Network, [&] { order += "N"; });
  e.timers().performWithDelay(0, [&] { order += "t"; });
  auto box = e.stage().newRect(nullptr, 0, 0, 1, 1);
  e.transitions().to(box, {.time = 1000, .x = 1.0, .onComplete = nullptr});
  // Gives "T" only if the engine's own transition step has already moved box off x = 0 in this
  // frame.
  e.frameLoop().add(FramePhase::Transitions, [&] { order += box->x > 0 ? "T" : "?"; });
  e.runFrame();
  EXPECT_EQ(order, "tTPNAS");
  EXPECT_DOUBLE_EQ(e.clock().nowMs(), Engine::kFrameMs);
}

TEST(Engine, VirtualTimeHoldsWhileBusy) {
  auto made = Engine::create({.headless = true, .virtualClock = true, .render = false});
  ASSERT_TRUE(made) << made.error();
  Engine& e = **made;
  int busyFrames = 3;
  int timerFired = 0;
  e.timers().performWithDelay(Engine::kFrameMs, [&] { ++timerFired; });
  const auto id = e.addBusyCheck([&] { return busyFrames > 0; });
  // Counts down after the frame's busy check: the third frame still sees 1 and holds the clock,
  // and the fourth sees 0 and moves it.
  e.frameLoop().add(FramePhase::Network, [&] { --busyFrames; });
  for (int i = 0; i < 3; ++i) e.runFrame();
  // Three frames ran, but no engine time passed while the answer was awaited.
  EXPECT_EQ(e.frameCount(), 3u);
  EXPECT_DOUBLE_EQ(e.clock().nowMs(), 0);
  EXPECT_EQ(timerFired, 0);
  e.runFrame();
  EXPECT_DOUBLE_EQ(e.clock().nowMs(), Engine::kFrameMs);
  EXPECT_EQ(timerFired, 1);
  e.removeBusyCheck(id);
  EXPECT_FALSE(e.isBusy());
}

}  // namespace
}  // namespace engine
