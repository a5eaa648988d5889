// The busy spinner turns on the engine's timers from the start and stops when asked.

#include "engine/widget/spinner.h"

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/timers.h"
#include "engine/display/stage.h"

namespace engine {
namespace {

class SpinnerTest : public ::testing::Test {
 protected:
  void run(double ms) {
    for (double t = 0; t < ms - 1e-9; t += VirtualClock::kFrameMs) {
      clock.advance(VirtualClock::kFrameMs);
      timers.update();
    }
  }

  Stage stage;
  VirtualClock clock;
  Timers timers{clock};
};

TEST_F(SpinnerTest, TurnsFromTheStartUntilStopped) {
  auto spinner = Spinner::make(stage, timers, stage.overlayLayer().get(), 512, 342);
  EXPECT_NEAR(spinner->view()->contentWidth(), Spinner::kSize, 0.5);
  EXPECT_NEAR(spinner->view()->contentHeight(), Spinner::kSize, 0.5);
  EXPECT_TRUE(spinner->isSpinning());

  run(250);  // a quarter of a turn
  EXPECT_DOUBLE_EQ(spinner->view()->rotation, 90);
  run(750);
  EXPECT_DOUBLE_EQ(spinner->view()->rotation, 0) << "a whole turn a second";

  run(100);
  spinner->stop();
  const double at = spinner->view()->rotation;
  run(500);
  EXPECT_DOUBLE_EQ(spinner->view()->rotation, at);
  spinner->start();
  run(100);
  EXPECT_NE(spinner->view()->rotation.get(), at);
}

TEST_F(SpinnerTest, LeavesNoTimerBehind) {
  auto removed = Spinner::make(stage, timers, nullptr, 100, 100);
  auto dropped = Spinner::make(stage, timers, nullptr, 300, 100);
  removed->view()->removeSelf();  // the overlay went, the handle stayed
  dropped.reset();
  run(200);
  EXPECT_EQ(timers.pendingCount(), 0u);
  EXPECT_FALSE(removed->isSpinning());
}

}  // namespace
}  // namespace engine
