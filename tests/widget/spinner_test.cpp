// The busy spinner turns on the engine's timers from the start and stops when asked.

#include "engine/widget/spinner.h"

#include <gtest/gtest.h>

#include "engine/testing/harness.h"

namespace engine {
namespace {

// Gives each test its own harness with rendering off, so timers and stage contents don't carry
// over between tests.
class SpinnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HarnessOptions options;
    options.render = false;
    auto made = Harness::create(options);
    // A failure here ends SetUp before the empty result is dereferenced, and gtest then skips the
    // test body.
    ASSERT_TRUE(made) << made.error();
    h = std::move(*made);
  }
  void run(double ms) { h->waitMs(ms); }

  std::unique_ptr<Harness> h;
};

TEST_F(SpinnerTest, TurnsFromTheStartUntilStopped) {
  auto spinner =
      Spinner::make(h->stage(), h->engine().timers(), h->stage().overlayLayer().get(), 512, 342);
  EXPECT_NEAR(spinner->view()->contentWidth(), Spinner::kSize, 0.5);
  EXPECT_NEAR(spinner->view()->contentHeight(), Spinner::kSize, 0.5);
  EXPECT_TRUE(spinner->isSpinning());

  // At 360 degrees a second, 250 ms gives 90.
  run(250);  // a quarter of a turn
  EXPECT_DOUBLE_EQ(spinner->view()->rotation, 90);
  // The total is now 1000 ms, and the angle wraps to 0 instead of reading 360.
  run(750);
  EXPECT_DOUBLE_EQ(spinner->view()->rotation, 0) << "a whole turn a second";

  // Moves off 0 first, so that a stop which reset the angle would show up.
  run(100);
  spinner->stop();
  const double at = spinner->view()->rotation;
  run(500);
  EXPECT_DOUBLE_EQ(spinner->view()->rotation, at);
  spinner->start();
  run(100);
  EXPECT_NE(spinner->view()->rotation.get(), at);
}

// Covers two ways a spinner can end: its view leaves the stage while the handle lives, or the
// handle is dropped without a stop. The count spans the engine's timers, so any other pending
// timer would fail it too.
TEST_F(SpinnerTest, LeavesNoTimerBehind) {
  auto removed = Spinner::make(h->stage(), h->engine().timers(), nullptr, 100, 100);
  auto dropped = Spinner::make(h->stage(), h->engine().timers(), nullptr, 300, 100);
  removed->view()->removeSelf();  // the overlay went, the handle stayed
  dropped.reset();
  run(200);
  EXPECT_EQ(h->engine().timers().pendingCount(), 0u);
  EXPECT_FALSE(removed->isSpinning());
}

}  // namespace
}  // namespace engine
