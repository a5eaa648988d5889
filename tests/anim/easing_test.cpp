/*
 * Checks ease() at quarter steps against a table of known values, then with times outside 0 to 1.
 */
#include "engine/anim/easing.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Values of Penner's equations worked out by hand at quarter steps.
TEST(Easing, ValuesAtQuarterSteps) {
  struct Case {
    Easing easing;
    const char* name;
    double at[5];  // t = 0, 0.25, 0.5, 0.75, 1
  } cases[] = {
      {Easing::Linear, "linear", {0, 0.25, 0.5, 0.75, 1}},
      {Easing::InOutQuad, "inOutQuad", {0, 0.125, 0.5, 0.875, 1}},
      {Easing::InExpo, "inExpo", {0, 0.0055242717, 0.03125, 0.1767766953, 1}},
      {Easing::InBack, "inBack", {0, -0.0641365625, -0.0876975, 0.1825903125, 1}},
      {Easing::OutBack, "outBack", {0, 0.8174096875, 1.0876975, 1.0641365625, 1}},
      {Easing::InOutSine, "inOutSine", {0, 0.1464466094, 0.5, 0.8535533906, 1}},
  };
  // The steps i / 4.0 are exact in binary, so 1e-9 mainly absorbs the rounding of the table's ten
  // decimals.
  for (const auto& c : cases)
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(ease(c.easing, i / 4.0), c.at[i], 1e-9) << c.name << " " << i;
}

TEST(Easing, TimeOutsideTheRangeIsClamped) {
  // Time must be clamped, not the result: InBack rightly gives about -0.064 at 0.25.
  for (Easing e : {Easing::Linear, Easing::InBack, Easing::OutBack, Easing::InExpo}) {
    EXPECT_DOUBLE_EQ(ease(e, -0.5), ease(e, 0));
    EXPECT_DOUBLE_EQ(ease(e, 1.5), ease(e, 1));
  }
}

}  // namespace
}  // namespace engine
