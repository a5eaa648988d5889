/*
 * Runs transitions on a hand-set clock and checks the values, callbacks and running count they
 * leave. A test starts moves with to(), calls at() to set a time and update once, then reads the
 * object's properties. No frame loop runs, so nothing changes between two calls of at(), and a
 * test must stop at each moment whose effect it depends on. Callbacks run inside update(), so
 * their results can be read as soon as at() returns.
 */
#include "engine/anim/transitions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/display/stage.h"

namespace engine {
namespace {

class TransitionsTest : public ::testing::Test {
 protected:
  // Takes an absolute time, not a step: at(500) after at(250) advances 250 ms. The clock is set
  // first so that update() works with the new time.
  void at(double ms) {
    clock.set(ms);
    tr.update();
  }
  std::shared_ptr<Rect> rect(double x = 0) { return stage.newRect(nullptr, x, 0, 10, 10); }

  VirtualClock clock;
  Stage stage;
  // Declared after clock and stage because it is built from them; it is also destroyed before
  // them.
  Transitions tr{clock, stage};
};

TEST_F(TransitionsTest, ValuesAtGivenTimesForEachEasing) {
  struct Case {
    Easing easing;
    const char* name;
    double x[4];  // at 250, 500, 750, 1000 ms of a 1000 ms move from 0 to 100
  } cases[] = {
      {Easing::Linear, "linear", {25, 50, 75, 100}},
      {Easing::InOutQuad, "inOutQuad", {12.5, 50, 87.5, 100}},
      {Easing::InExpo, "inExpo", {0.55242717, 3.125, 17.67766953, 100}},
      {Easing::InBack, "inBack", {-6.41365625, -8.76975, 18.25903125, 100}},
      {Easing::OutBack, "outBack", {81.74096875, 108.76975, 106.41365625, 100}},
      {Easing::InOutSine, "inOutSine", {14.64466094, 50, 85.35533906, 100}},
  };
  for (const auto& c : cases) {
    auto r = rect();
    // Rewinding before to() makes the samples count from the start of this move. That works
    // because the previous case left nothing running.
    clock.set(0);
    tr.to(r, {.time = 1000, .easing = c.easing, .x = 100.0});
    for (int i = 0; i < 4; ++i) {
      at(250.0 * (i + 1));
      EXPECT_NEAR(r->x, c.x[i], 1e-6) << c.name << " at " << 250 * (i + 1);
    }
    // A finished transition is dropped by the same update that reaches its end, not by the next
    // one.
    EXPECT_EQ(tr.runningCount(), 0u) << c.name;
  }
}

TEST_F(TransitionsTest, EveryPropertyMovesAndEndsExactly) {
  auto g = stage.newGroup();
  stage.newRect(g.get(), 0, 0, 10, 10);
  bool done = false;
  // Designated initialisers must keep the order in which the struct declares its fields, so a new
  // property has to be slotted in at its place.
  tr.to(g, {.time = 200,
            .x = 10.0,
            .y = 20.0,
            .xScale = 2.0,
            .yScale = -1.0,
            .alpha = 0.0,
            .rotation = 90.0,
            .maskX = 5.0,
            .maskY = 6.0,
            .maskScale = 1.5,
            .maskScaleY = 3.0,
            .onComplete = [&] { done = true; }});
  // Half of 200 ms gives half of each change: alpha from 1 to 0 reads 0.5, and the mask scale from
  // 1 to 1.5 reads 1.25.
  at(100);
  EXPECT_DOUBLE_EQ(g->x, 5);
  EXPECT_DOUBLE_EQ(g->alpha, 0.5);
  EXPECT_DOUBLE_EQ(g->maskScaleX, 1.25);
  EXPECT_FALSE(done);
  at(230);  // past the end: exact end values
  EXPECT_TRUE(done);
  EXPECT_DOUBLE_EQ(g->x, 10);
  EXPECT_DOUBLE_EQ(g->y, 20);
  EXPECT_DOUBLE_EQ(g->xScale, 2);
  EXPECT_DOUBLE_EQ(g->yScale, -1);
  EXPECT_DOUBLE_EQ(g->alpha, 0);
  EXPECT_DOUBLE_EQ(g->rotation, 90);
  EXPECT_DOUBLE_EQ(g->maskX, 5);
  EXPECT_DOUBLE_EQ(g->maskY, 6);
  EXPECT_DOUBLE_EQ(g->maskScaleX, 1.5);  // the shared mask scale
  EXPECT_DOUBLE_EQ(g->maskScaleY, 3);    // the specific one wins
}

TEST_F(TransitionsTest, DelayWaitsAndStartValuesAreReadAtTheStart) {
  auto r = rect(0);
  tr.to(r, {.time = 100, .delay = 200, .x = 100.0});
  at(150);
  EXPECT_DOUBLE_EQ(r->x, 0);
  r->x = 50;  // moved during the delay: the transition starts from here
  // The delay ends here, so 50 becomes the start value. At 250 ms half of the way to 100 is 75; a
  // start value read in to() would have given 50.
  at(200);
  EXPECT_DOUBLE_EQ(r->x, 50);
  at(250);
  EXPECT_DOUBLE_EQ(r->x, 75);
  at(300);
  EXPECT_DOUBLE_EQ(r->x, 100);
}

TEST_F(TransitionsTest, DefaultTimeIsHalfASecond) {
  auto r = rect(0);
  // With no time given, x is halfway at 250 ms and the move is over at 500 ms.
  tr.to(r, {.x = 100.0});
  at(250);
  EXPECT_DOUBLE_EQ(r->x, 50);
  at(500);
  EXPECT_EQ(tr.runningCount(), 0u);
}

TEST_F(TransitionsTest, NewTransitionReplacesTheRunningOneOnTheSameProperty) {
  auto r = rect(0);
  std::vector<std::string> calls;
  tr.to(r, {.time = 1000, .x = 100.0, .onComplete = [&] { calls.push_back("first"); }});
  at(500);
  ASSERT_DOUBLE_EQ(r->x, 50);
  // Starts from the current 50, so 250 ms later x is 25. Both moves would end at 1000 ms, which
  // makes the missing "first" a sign of replacement and not of timing.
  tr.to(r, {.time = 500, .x = 0.0, .onComplete = [&] { calls.push_back("second"); }});
  at(750);
  EXPECT_DOUBLE_EQ(r->x, 25);
  at(2000);
  EXPECT_DOUBLE_EQ(r->x, 0);
  EXPECT_EQ(calls, std::vector<std::string>{"second"});  // the replaced one is silent
}

TEST_F(TransitionsTest, ReplacementTakesOnlyTheSharedPropertiesAndWaitsForItsDelay) {
  auto r = rect(0);
  auto other = rect(0);
  std::vector<std::string> calls;
  tr.to(r, {.time = 1000, .x = 100.0, .alpha = 0.0, .onComplete = [&] { calls.push_back("a"); }});
  tr.to(other, {.time = 1000, .x = 100.0, .onComplete = [&] { calls.push_back("other"); }});
  // Delayed: "a" keeps x until 400 ms.
  tr.to(r, {.time = 200, .delay = 400, .x = -100.0, .onComplete = [&] { calls.push_back("b"); }});
  at(300);
  EXPECT_DOUBLE_EQ(r->x, 30);
  // This update cannot be left out: it is where "b" takes over x at 40. At 500 ms "b" is halfway,
  // so x is 40 - 70 = -30.
  at(400);  // "b" starts from where "a" left x
  at(500);
  EXPECT_DOUBLE_EQ(r->x, 40 + (-100 - 40) * 0.5);
  EXPECT_DOUBLE_EQ(r->alpha, 0.5);  // "a" still runs alpha
  at(600);
  EXPECT_DOUBLE_EQ(r->x, -100);
  at(1000);
  EXPECT_DOUBLE_EQ(r->x, -100);  // "a" lost x for good
  EXPECT_DOUBLE_EQ(r->alpha, 0);
  EXPECT_DOUBLE_EQ(other->x, 100);  // another object is never touched
  // "b" ends at 600 ms. "a" and "other" both end in the update at 1000 ms and report in the order
  // they were started; "a" still completes because it kept alpha.
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "a", "other"}));
}

TEST_F(TransitionsTest, RemovingAnObjectCancelsItsTransitionsSilently) {
  auto g = stage.newGroup();
  auto child = stage.newRect(g.get(), 0, 0, 10, 10);
  auto keep = rect(0);
  int calls = 0;
  tr.to(child, {.time = 100, .x = 50.0, .onComplete = [&] { ++calls; }});
  tr.to(child, {.time = 100, .delay = 50, .alpha = 0.0, .onComplete = [&] { ++calls; }});
  tr.to(g, {.time = 100, .rotation = 45.0, .onComplete = [&] { ++calls; }});
  tr.to(keep, {.time = 100, .x = 50.0, .onComplete = [&] { ++calls; }});
  at(50);
  // Ends three transitions at once, the child's two and the group's own, which leaves the one on
  // keep.
  g->removeSelf();  // the child goes with its group
  EXPECT_EQ(tr.runningCount(), 1u);
  at(500);
  EXPECT_EQ(calls, 1);                     // only the kept object's
  EXPECT_DOUBLE_EQ(child->x, 25);          // left where it was
  EXPECT_FALSE(tr.to(child, {.x = 1.0}));  // a removed object takes no new transition
}

TEST_F(TransitionsTest, CancelIsSilentAndIdempotent) {
  auto r = rect(0);
  int calls = 0;
  auto h = tr.to(r, {.time = 100, .x = 50.0, .onComplete = [&] { ++calls; }});
  tr.to(r, {.time = 100, .y = 50.0, .owner = 9, .onComplete = [&] { ++calls; }});
  tr.to(r, {.time = 100, .alpha = 0.0, .owner = 9, .onComplete = [&] { ++calls; }});
  EXPECT_TRUE(tr.isRunning(h));
  EXPECT_TRUE(tr.cancel(h));
  // cancel() also clears the caller's handle, so the second call finds nothing to cancel and
  // returns false.
  EXPECT_FALSE(h);
  EXPECT_FALSE(tr.cancel(h));
  // Ends both transitions tagged with owner 9, whose handles were not kept.
  tr.cancelOwned(9);
  at(200);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(tr.runningCount(), 0u);
}

TEST_F(TransitionsTest, CallbackMayChainOnTheSameProperty) {
  auto r = rect(0);
  std::vector<double> ends;
  tr.to(r, {.time = 100, .x = 10.0, .onComplete = [&] {
              ends.push_back(r->x);
              // This changes the set of transitions while update() is still reporting the first
              // one's end, so update() must cope with additions made by a callback.
              tr.to(r, {.time = 100, .x = 0.0, .onComplete = [&] { ends.push_back(r->x); }});
            }});
  // Frame steps do not land on 100 ms: the first move ends at about 116.7 ms, yet its callback
  // must see exactly 10, not an overshoot.
  for (double t = 0; t <= 300; t += 1000.0 / 60) at(t);
  EXPECT_EQ(ends, (std::vector<double>{10, 0}));
}

TEST_F(TransitionsTest, TransitionWithoutPropertiesActsAsATimer) {
  auto r = rect(0);
  bool done = false;
  tr.to(r, {.time = 6000, .onComplete = [&] { done = true; }});
  tr.to(r, {.time = 10, .x = 5.0});  // does not replace it: it animates nothing
  at(5999);
  EXPECT_FALSE(done);
  at(6000);
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace engine
