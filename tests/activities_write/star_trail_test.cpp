// The tracing rules over a row of stars: the hit box, starting alphas, lighting in order,
// re-grading, passing out of order, and the two ways a trace is done.

#include "activities/write/star_trail.h"

#include <gtest/gtest.h>

namespace activities {
namespace {

// Stars 100 apart on a line, numbered 1..n.
StarTrail row(int n, TrailPolicy policy = kLetterTrail) {
  StarTrail t(policy);
  for (int i = 1; i <= n; ++i) t.add(100.0 * i, 300, i);
  return t;
}

TEST(StarTrail, HitBoxIsTwentyEachWayEdgesIncluded) {
  struct Case {
    double dx, dy;
    bool hit;
  };
  for (const Case c : {Case{20, 20, true}, Case{-20, -20, true}, Case{21, 0, false},
                       Case{0, 21, false}, Case{-20.5, 0, false}, Case{0, 0, true}}) {
    StarTrail t = row(1);
    EXPECT_EQ(t.check(100 + c.dx, 300 + c.dy) == TrailOutcome::DoneInOrder, c.hit)
        << c.dx << "," << c.dy;
  }
}

TEST(StarTrail, StartingAlphaByNumber) {
  const double expected[] = {0.5, 0.3, 0.25, 0.2, 0.15, 0.1, 0.05, 0.05, 0.05};
  for (int n = 1; n <= 9; ++n) EXPECT_DOUBLE_EQ(StarTrail::startingAlpha(n), expected[n - 1]) << n;
}

TEST(StarTrail, LaterStarPassedFirstStaysDimThenRegrades) {
  StarTrail t = row(5);
  EXPECT_EQ(t.check(100, 300), TrailOutcome::Lit);
  EXPECT_EQ(t.lastLit(), 1u);
  // Lighting the first star re-grades nothing.
  EXPECT_DOUBLE_EQ(t.stars()[1].alpha, 0.3);
  EXPECT_EQ(t.check(300, 300), TrailOutcome::None);
  EXPECT_TRUE(t.stars()[2].isTouched);
  EXPECT_DOUBLE_EQ(t.stars()[2].alpha, 0.25);
  EXPECT_EQ(t.check(200, 300), TrailOutcome::Lit);
  EXPECT_DOUBLE_EQ(t.stars()[1].alpha, 1);
  EXPECT_DOUBLE_EQ(t.stars()[2].alpha, 0.35);
  EXPECT_DOUBLE_EQ(t.stars()[3].alpha, 0.3);
  EXPECT_DOUBLE_EQ(t.stars()[4].alpha, 0.25);
  // In letters a sample that lit a star marks nothing passed.
  EXPECT_FALSE(t.stars()[1].isTouched);
}

TEST(StarTrail, InOrderAndCoverageFinishes) {
  StarTrail inOrder = row(3);
  EXPECT_EQ(inOrder.check(100, 300), TrailOutcome::Lit);
  EXPECT_EQ(inOrder.check(200, 300), TrailOutcome::Lit);
  EXPECT_EQ(inOrder.check(300, 300), TrailOutcome::DoneInOrder);
  EXPECT_TRUE(inOrder.isLastLit());

  StarTrail coverage = row(3);
  EXPECT_EQ(coverage.check(300, 300), TrailOutcome::None);
  EXPECT_EQ(coverage.check(200, 300), TrailOutcome::None);
  // Star 1 is the next star: hitting it lights it, and in letters passes nothing.
  EXPECT_EQ(coverage.check(100, 300), TrailOutcome::Lit);
  EXPECT_FALSE(coverage.allTouched());
  // Hit again while star 2 is next: now it is passed, and every star has been.
  EXPECT_EQ(coverage.check(100, 300), TrailOutcome::DoneByCoverage);
  EXPECT_FALSE(coverage.isLastLit());
}

TEST(StarTrail, WordsPassEvenAfterLightingAndTheLastLitCountsAsPassed) {
  StarTrail t = row(3, kWordTrail);
  EXPECT_EQ(t.check(100, 300), TrailOutcome::Lit);
  EXPECT_TRUE(t.stars()[0].isTouched);
  EXPECT_EQ(t.check(200, 300), TrailOutcome::Lit);
  EXPECT_EQ(t.check(300, 300), TrailOutcome::DoneInOrder);
  EXPECT_TRUE(t.stars()[2].isTouched);
}

TEST(StarTrail, StarsOfALetterAndEmptyTrail) {
  StarTrail t(kWordTrail);
  EXPECT_EQ(t.check(0, 0), TrailOutcome::None);
  t.add(100, 100, 1, 1);
  t.add(200, 100, 2, 2);
  t.add(300, 100, 3, 2);
  EXPECT_EQ(t.check(300, 100), TrailOutcome::None);
  EXPECT_EQ(t.countOf(2), 2u);
  EXPECT_EQ(t.touchedOf(2), 1u);
  EXPECT_EQ(t.touchedOf(1), 0u);
}

}  // namespace
}  // namespace activities
