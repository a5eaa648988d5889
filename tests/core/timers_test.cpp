/*
 * Runs the timers on a virtual clock, so no real time passes and the results do not depend on the
 * machine. A test registers callbacks, advances the clock, then calls update, which fires what has
 * come due; advancing alone fires nothing. The callbacks write to counters and lists that are
 * compared afterwards.
 */
#include "engine/core/timers.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/clock.h"

namespace engine {
namespace {

// Steps the clock frame by frame to `untilMs`, updating the timers at every frame.
void runUntil(VirtualClock& clock, Timers& timers, double untilMs) {
  // Takes whole frames only and stops short of a frame that would pass untilMs. The 1e-9 keeps a
  // last frame that ends on untilMs from being lost to rounding in the summed steps. untilMs is a
  // clock reading, not a span, so a second call continues from the first.
  while (clock.nowMs() + VirtualClock::kFrameMs <= untilMs + 1e-9) {
    clock.advance(VirtualClock::kFrameMs);
    timers.update();
  }
}

TEST(Timers, IterationsFireAtTheirTimes) {
  struct Case {
    const char* name;
    double delay;
    int iterations;
    // Chosen to end between two due times, or well after the last, so frame rounding cannot change
    // the count: 550 ms at a delay of 100 gives five fires, with the sixth 50 ms away.
    double runMs;
    std::vector<int> wantCounts;  // counts seen, in order
    bool pendingAfter;
  } cases[] = {
      {"once", 100, 1, 500, {1}, false},
      {"three times", 100, 3, 1000, {1, 2, 3}, false},
      {"not yet due", 100, 3, 250, {1, 2}, true},
      {"forever", 100, Timers::kForever, 550, {1, 2, 3, 4, 5}, true},
      {"negative means forever", 200, -1, 650, {1, 2, 3}, true},
  };
  for (const auto& c : cases) {
    VirtualClock clock;
    Timers timers(clock);
    std::vector<int> seen;
    auto h = timers.performWithDelay(c.delay, Timers::Callback([&](int n) { seen.push_back(n); }),
                                     c.iterations);
    runUntil(clock, timers, c.runMs);
    EXPECT_EQ(seen, c.wantCounts) << c.name;
    EXPECT_EQ(timers.isPending(h), c.pendingAfter) << c.name;
  }
}

TEST(Timers, RepeatsDoNotDriftWithFrameRounding) {
  VirtualClock clock;
  Timers timers(clock);
  std::vector<double> at;
  timers.performWithDelay(
      250, [&] { at.push_back(clock.nowMs()); }, 4);
  runUntil(clock, timers, 1100);
  ASSERT_EQ(at.size(), 4u);
  // Each fire comes in the first frame at or after k * 250 ms.
  for (int k = 0; k < 4; ++k) {
    // Due times are held to multiples of 250 ms from the start. If each repeat were timed from the
    // frame that fired the one before, the lateness would add up and break the one-frame limit
    // below.
    EXPECT_GE(at[k] + 1e-9, 250.0 * (k + 1));
    EXPECT_LT(at[k], 250.0 * (k + 1) + VirtualClock::kFrameMs);
  }
}

TEST(Timers, CancelIsIdempotentAndWorksFromCallbacks) {
  VirtualClock clock;
  Timers timers(clock);
  int a = 0, b = 0;
  // Declared before the first timer because its callback captures hb by reference; hb is filled in
  // below, before any update can run that callback.
  TimerHandle hb;
  auto ha = timers.performWithDelay(
      100,
      [&] {
        ++a;
        timers.cancel(hb);  // cancels a timer due in the same update
      },
      Timers::kForever);
  hb = timers.performWithDelay(100, [&] { ++b; });
  runUntil(clock, timers, 110);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(hb);  // the handle form clears

  // The first timer repeats forever, so it is still there to cancel, although it has fired once.
  EXPECT_TRUE(timers.cancel(ha));
  EXPECT_FALSE(timers.cancel(ha));  // again: nothing, no harm
  TimerHandle ended = timers.performWithDelay(10, [] {});
  // The clock already stands near 110, so this runs some 90 ms more, enough for the 10 ms timer to
  // end.
  runUntil(clock, timers, 200);
  EXPECT_FALSE(timers.cancel(ended));  // ran out already
  EXPECT_EQ(timers.pendingCount(), 0u);
}

TEST(Timers, CallbackCanCancelItsOwnRepeat) {
  VirtualClock clock;
  Timers timers(clock);
  int fired = 0;
  TimerHandle h;
  h = timers.performWithDelay(50, Timers::Callback([&](int n) {
                                ++fired;
                                // Without this the timer would fire about 20 times in the 1000 ms
                                // run.
                                if (n == 2) timers.cancel(h);
                              }),
                              Timers::kForever);
  runUntil(clock, timers, 1000);
  EXPECT_EQ(fired, 2);
}

TEST(Timers, OwnedTimersCancelTogether) {
  VirtualClock clock;
  Timers timers(clock);
  int mine = 0, other = 0;
  timers.performWithDelay(
      100, [&] { ++mine; }, 1, 7);
  timers.performWithDelay(
      200, [&] { ++mine; }, Timers::kForever, 7);
  timers.performWithDelay(
      100, [&] { ++other; }, 1, 8);
  // The last argument above is the owner. Both timers of owner 7 go, the single and the repeating
  // one, before any time has passed; owner 8 keeps its own.
  timers.cancelOwned(7);
  runUntil(clock, timers, 500);
  EXPECT_EQ(mine, 0);
  EXPECT_EQ(other, 1);
}

TEST(Timers, DueOrderAndTimersMadeInCallbacksWait) {
  VirtualClock clock;
  Timers timers(clock);
  std::vector<std::string> order;
  timers.performWithDelay(30, [&] { order.push_back("30"); });
  timers.performWithDelay(10, [&] {
    order.push_back("10");
    // Due at once, but it waits for the next update.
    timers.performWithDelay(0, [&] { order.push_back("made"); });
  });
  timers.performWithDelay(10, [&] { order.push_back("10b"); });  // tie: creation order
  // One 40 ms step makes all three timers due in the same update, so the order comes from their
  // due times, although the 30 ms timer was created first.
  clock.advance(40);
  timers.update();
  EXPECT_EQ(order, (std::vector<std::string>{"10", "10b", "30"}));
  // The clock has not moved; a second update is all the new timer was waiting for.
  timers.update();
  EXPECT_EQ(order.back(), "made");
}

}  // namespace
}  // namespace engine
