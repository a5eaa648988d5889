/*
 * Pins down what callers may expect of the seeded generator: a seed fixes the sequence, range
 * gives whole numbers with both ends included, and uniform stays below 1. The seeds are constants,
 * so the statistical checks draw the same numbers on each run instead of failing now and then.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace engine {
namespace {

TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  std::vector<std::int64_t> sa, sb, sc;
  for (int i = 0; i < 50; ++i) {
    sa.push_back(a.range(1, 1000));
    sb.push_back(b.range(1, 1000));
    sc.push_back(c.range(1, 1000));
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
}

TEST(Random, RangeIsClosedAndCoversBothEnds) {
  struct Case {
    double lo, hi;
    std::int64_t wantLo, wantHi;
  } cases[] = {
      {1, 6, 1, 6},       {6, 1, 1, 6},  // ends in either order
      {2.9, 5.7, 2, 5},                  // fractional ends are cut
      {-3.5, 3.5, -3, 3},                // cut towards zero
      {7, 7, 7, 7},                      // a single value
  };
  for (const auto& c : cases) {
    Random r(7);
    std::map<std::int64_t, int> seen;
    // At most seven different values are possible in these cases, so 4000 draws are ample to meet
    // each one.
    for (int i = 0; i < 4000; ++i) ++seen[r.range(c.lo, c.hi)];
    // The map is sorted, so its first and last keys are the smallest and largest draws. The size
    // check then rules out gaps: -3..3 needs 7 keys.
    EXPECT_EQ(seen.begin()->first, c.wantLo) << c.lo << ".." << c.hi;
    EXPECT_EQ(seen.rbegin()->first, c.wantHi) << c.lo << ".." << c.hi;
    EXPECT_EQ(static_cast<std::int64_t>(seen.size()), c.wantHi - c.wantLo + 1);
  }
}

TEST(Random, RangeIsRoughlyUniform) {
  Random r(1);
  int counts[10] = {};
  const int n = 100000;
  for (int i = 0; i < n; ++i) ++counts[r.range(std::int64_t{0}, std::int64_t{9})];
  // Each count should be near 10000, give or take 1000, which is about ten standard deviations.
  for (int c : counts) EXPECT_NEAR(c, n / 10, n / 100);
}

TEST(Random, ReseedRestartsTheStream) {
  Random r(5);
  const auto first = r.next();
  // Moves the stream on, so that reseed has something to undo.
  r.next();
  r.reseed(5);
  EXPECT_EQ(r.next(), first);
}

TEST(Random, UniformStaysInUnitInterval) {
  Random r(9);
  for (int i = 0; i < 10000; ++i) {
    const double u = r.uniform();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

}  // namespace
}  // namespace engine
