// The counting game: the number pool, the balloons in the bouncing field, the count row, the
// celebration and the recount, and what exit and the next button leave behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "games/count/LearnCounting.h"
#include "tests/games_spell/spell_rig.h"

namespace spell_test {
namespace {

using games::count::LearnCounting;
using Phase = LearnCounting::Phase;

class Counting : public ::testing::Test {
 protected:
  void SetUp() override { rig = std::make_unique<Rig>(options); }

  LearnCounting* game() { return rig->sceneAs<LearnCounting>(); }
  void enter() { rig->go("LearnCounting"); }
  // Enters with the number n (the first draw of the pool is scripted).
  void enterWith(int n) {
    rig->sequence(Draw::Number, {n});
    enter();
  }
  bool waitPhase(Phase p) {
    return rig->waitFor([&] { return game() && game()->phase() == p; });
  }
  // Touches every uncounted balloon once, in list order; answers the touch times.
  std::vector<double> countAll() {
    std::vector<double> times;
    for (std::size_t i = 0; i < game()->balloons().size(); ++i) {
      if (game()->balloons()[i].isTouched) continue;
      const auto image = game()->balloons()[i].image;
      times.push_back(rig->now());
      EXPECT_TRUE(rig->touchWhenReachable(image)) << "balloon " << i + 1;
    }
    return times;
  }
  void playRound() {
    ASSERT_TRUE(waitPhase(Phase::Counting));
    countAll();
    ASSERT_TRUE(waitPhase(Phase::Done));
    rig->touch(game()->nextButton());
  }
  bool shown(const engine::DisplayPtr& o) { return o && o->isVisible; }

  RigOptions options;
  std::unique_ptr<Rig> rig;
};

TEST_F(Counting, EveryNumberComesOncePerVisitAndANewVisitStartsAfresh) {
  enter();
  std::vector<int> asked;
  for (int round = 0; round < 10; ++round) {
    asked.push_back(game()->number());
    playRound();
  }
  EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), 10u);
  // The pool was refilled for the eleventh number.
  EXPECT_EQ(game()->pool().size(), 9u);
  std::vector<std::int64_t> sizes;
  for (const auto& r : rig->random().records())
    if (r.what == Draw::Number) sizes.push_back(r.hi);
  EXPECT_EQ(sizes, (std::vector<std::int64_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 10}));

  rig->go("identify_menu");
  enter();
  EXPECT_EQ(game()->pool().size(), 9u);  // all ten again, less the one asked
}

TEST_F(Counting, BalloonsLaunchIntoTheFieldWithTheirDrawsInOrder) {
  rig->sequence(Draw::LaunchX, {200, 900, 555});
  rig->sequence(Draw::LaunchA, {50, 100, 77});
  rig->sequence(Draw::LaunchB, {100, 50, 66});
  rig->sequence(Draw::LaunchSign, {1, 2, 2});
  enterWith(3);
  ASSERT_TRUE(waitPhase(Phase::Counting));
  const auto& balloons = game()->balloons();
  ASSERT_EQ(balloons.size(), 3u);
  auto& world = game()->field()->world();
  struct Expect {
    double x, vx, vy;
  };
  const Expect expect[] = {{200, 50, 100}, {900, -100, -50}, {555, -77, -66}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(balloons[i].image->name, std::to_string(i + 1));
    EXPECT_FALSE(balloons[i].isTouched);
    const auto v = world.linearVelocity(*balloons[i].image);
    ASSERT_TRUE(v);
    EXPECT_NEAR(v->x, expect[i].vx, 0.01);
    EXPECT_NEAR(v->y, expect[i].vy, 0.01);
  }
  // Per balloon: its picture, then x, a, b and the sign.
  std::vector<Draw> order;
  for (const auto& r : rig->random().records())
    if (r.what != Draw::Number) order.push_back(r.what);
  ASSERT_GE(order.size(), 10u);
  const std::vector<Draw> first(order.begin(), order.begin() + 10);
  EXPECT_EQ(first, (std::vector<Draw>{Draw::Balloon, Draw::LaunchX, Draw::LaunchA, Draw::LaunchB,
                                      Draw::LaunchSign, Draw::Balloon, Draw::LaunchX, Draw::LaunchA,
                                      Draw::LaunchB, Draw::LaunchSign}));
  for (const auto& r : rig->random().records()) {
    if (r.what == Draw::Balloon) {
      EXPECT_TRUE(r.lo == 1 && r.hi == 10);
    }
    if (r.what == Draw::LaunchX) {
      EXPECT_TRUE(r.lo == 200 && r.hi == 900);
    }
  }
}

// Restitution applies at every speed, so slow bodies never settle along a wall: after a
// minute ten balloons are still inside the field with the energy they had once apart.
TEST_F(Counting, BalloonsKeepBouncingInsideTheFieldForAMinute) {
  rig->always(Draw::LaunchA, 50);
  rig->always(Draw::LaunchB, 50);
  enterWith(10);
  ASSERT_TRUE(waitPhase(Phase::Counting));
  auto& world = game()->field()->world();
  auto energy = [&] {
    double e = 0;
    for (const auto& b : game()->balloons()) {
      const auto v = world.linearVelocity(*b.image);
      e += v->x * v->x + v->y * v->y;
    }
    return e;
  };
  // Balloons launched on one line may start overlapping; the push that parts them adds
  // energy in the first moments, so the comparison starts once they are apart.
  rig->waitMs(1000);
  const double start = energy();
  for (int second = 1; second < 60; ++second) {
    rig->waitMs(1000);
    for (const auto& b : game()->balloons()) {
      SCOPED_TRACE(b.image->name);
      ASSERT_GE(b.image->x, games::BouncingField::kLeft + 45);
      ASSERT_LE(b.image->x, games::BouncingField::kRight - 45);
      ASSERT_GE(b.image->y, games::BouncingField::kTop + 45);
      ASSERT_LE(b.image->y, games::BouncingField::kBottom - 45);
    }
  }
  EXPECT_NEAR(energy(), start, start * 0.05);
  for (const auto& b : game()->balloons()) {
    const auto v = world.linearVelocity(*b.image);
    EXPECT_GT(std::hypot(v->x, v->y), 5) << b.image->name;
  }
}

TEST_F(Counting, ALoneBalloonKeepsItsSpeed) {
  rig->always(Draw::LaunchA, 50);
  rig->always(Draw::LaunchB, 50);
  enterWith(1);
  ASSERT_TRUE(waitPhase(Phase::Counting));
  const auto image = game()->balloons()[0].image;
  rig->waitMs(60000);
  const auto v = game()->field()->world().linearVelocity(*image);
  EXPECT_NEAR(std::hypot(v->x, v->y), std::hypot(50, 50), 0.5);
}

TEST_F(Counting, CountedBalloonsFlyIntoTheRowInTheOrderTouched) {
  enterWith(10);
  ASSERT_TRUE(waitPhase(Phase::Counting));
  // Touch them back to front: the row follows the touches, not the names.
  std::vector<engine::ImagePtr> order;
  for (auto it = game()->balloons().rbegin(); it != game()->balloons().rend(); ++it)
    order.push_back(it->image);
  for (const auto& image : order) ASSERT_TRUE(rig->touchWhenReachable(image));
  rig->waitMs(600);
  for (std::size_t k = 0; k < order.size(); ++k) {
    const auto& b = *std::find_if(game()->balloons().begin(), game()->balloons().end(),
                                  [&](const auto& x) { return x.image == order[k]; });
    SCOPED_TRACE(k);
    EXPECT_EQ(b.snd, static_cast<int>(k) + 1);
    EXPECT_FALSE(game()->field()->isMoving(*b.image));
    EXPECT_DOUBLE_EQ(b.image->x, LearnCounting::rowX(static_cast<int>(k) + 1));
    EXPECT_DOUBLE_EQ(b.image->y, 120);
    EXPECT_DOUBLE_EQ(b.image->xScale, 0.65);
  }
  EXPECT_DOUBLE_EQ(LearnCounting::rowX(1), 105);
  EXPECT_DOUBLE_EQ(LearnCounting::rowX(10), 690);
}

TEST_F(Counting, TheCelebrationAndTheRecountFollowTheCompletingTouch) {
  enterWith(3);
  ASSERT_TRUE(waitPhase(Phase::Counting));
  const auto times = countAll();
  const double done = times.back();
  EXPECT_EQ(game()->phase(), Phase::Complete);
  EXPECT_FALSE(shown(game()->nextButton()));
  EXPECT_FALSE(shown(game()->menuButton()));

  ASSERT_TRUE(rig->waitFor([&] { return rig->plays("clapping.mp3") > 0; }));
  ASSERT_EQ(rig->playTimes("sounds/great.mp3").size(), 1u);
  EXPECT_NEAR(rig->playTimes("sounds/great.mp3")[0] - done, 700, 40);
  EXPECT_NEAR(rig->playTimes("clapping.mp3")[0] - done, 1200, 40);
  EXPECT_TRUE(game()->stars().isRunning(*game()));
  EXPECT_TRUE(shown(game()->wellDone()));

  ASSERT_TRUE(waitPhase(Phase::Recounting));
  EXPECT_NEAR(rig->now() - done, 5000, 40);
  EXPECT_FALSE(shown(game()->wellDone()));
  EXPECT_FALSE(shown(game()->menuButton()));
  // Every star has faded by the time the recount starts.
  for (const auto& star : game()->stars().stars()) EXPECT_LE(star->alpha, 0.0);

  // Each number in turn, with its balloon popping as it sounds.
  const double recountFrom = rig->now() - 20;
  for (int k = 1; k <= 3; ++k) {
    ASSERT_TRUE(rig->waitFor(
        [&] { return rig->plays("sounds/" + std::to_string(k) + ".mp3", recountFrom) > 0; }));
    const auto& b = *std::find_if(game()->balloons().begin(), game()->balloons().end(),
                                  [&](const auto& x) { return x.snd == k; });
    EXPECT_GT(b.image->xScale, 0.9) << k;
    EXPECT_FALSE(shown(game()->nextButton()));
  }
  ASSERT_TRUE(waitPhase(Phase::Done));
  EXPECT_TRUE(shown(game()->nextButton()));
  EXPECT_TRUE(shown(game()->menuButton()));
  EXPECT_EQ(rig->played(recountFrom),
            (std::vector<std::string>{"sounds/1.mp3", "sounds/2.mp3", "sounds/3.mp3"}));
}

TEST_F(Counting, OneBalloonCompletesAtOnceAndIsRecountedAsOne) {
  enterWith(1);
  ASSERT_TRUE(waitPhase(Phase::Counting));
  countAll();
  EXPECT_EQ(game()->phase(), Phase::Complete);
  ASSERT_TRUE(waitPhase(Phase::Recounting));
  const double from = rig->now() - 20;
  ASSERT_TRUE(waitPhase(Phase::Done));
  EXPECT_EQ(rig->played(from), (std::vector<std::string>{"sounds/1.mp3"}));
}

TEST_F(Counting, TouchesReplayNumbersOnlyWhileTheMenuButtonShows) {
  enterWith(3);
  ASSERT_TRUE(waitPhase(Phase::Counting));
  const auto first = game()->balloons()[0].image;
  ASSERT_TRUE(rig->touchWhenReachable(first));
  rig->waitMs(600);
  double from = rig->now();
  rig->touch(first);  // counted: its own count again
  rig->touch(game()->numberImage());
  EXPECT_EQ(rig->played(from), (std::vector<std::string>{"sounds/1.mp3", "sounds/3.mp3"}));

  countAll();
  rig->waitMs(600);
  from = rig->now();
  rig->touch(first);
  rig->touch(game()->numberImage());
  ASSERT_TRUE(waitPhase(Phase::Recounting));
  rig->touch(first);
  rig->touch(game()->numberImage());
  EXPECT_EQ(rig->plays("sounds/1.mp3", from), 1);  // the recount's own
  EXPECT_EQ(rig->plays("sounds/3.mp3", from), 0);

  ASSERT_TRUE(waitPhase(Phase::Done));
  from = rig->now();
  rig->touch(first);
  EXPECT_EQ(rig->played(from), (std::vector<std::string>{"sounds/1.mp3"}));
}

TEST_F(Counting, UnderALaunchLinkTheMenuButtonIsInertButStillGovernsReplays) {
  options.levels = shell::LaunchLevels({"identify", "counting"});
  SetUp();
  enterWith(2);
  const auto menu = game()->menuButton();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->name, "menu");
  EXPECT_DOUBLE_EQ(menu->alpha, 0.001);
  EXPECT_FALSE(menu->hasListener());
  rig->touch(menu);
  EXPECT_EQ(rig->app->scenes().currentName(), "LearnCounting");

  ASSERT_TRUE(waitPhase(Phase::Counting));
  const auto first = game()->balloons()[0].image;
  ASSERT_TRUE(rig->touchWhenReachable(first));
  const double from = rig->now();
  rig->touch(first);
  EXPECT_EQ(rig->plays("sounds/1.mp3", from), 1);
}

TEST_F(Counting, TheMenuButtonLeavesForTheIdentifyMenuAfterSettingRate) {
  enter();
  EXPECT_EQ(rig->app->state().backButtonStatus, "identify");
  rig->touch(game()->menuButton());
  EXPECT_EQ(rig->app->scenes().currentName(), "identify_menu");
  EXPECT_EQ(rig->app->state().backButtonStatus, "rate");
}

// Exit in the middle of each chain: nothing of it sounds or shows afterwards, and the
// scene leaves no object, body or sound behind.
TEST_F(Counting, ExitMidChainLeavesNothingBehind) {
  for (const Phase at : {Phase::Prompting, Phase::Complete, Phase::Recounting}) {
    SCOPED_TRACE(static_cast<int>(at));
    SetUp();
    const std::size_t before = rig->app->stage().sceneLayer()->children().size();
    enterWith(4);
    if (at != Phase::Prompting) {
      ASSERT_TRUE(waitPhase(Phase::Counting));
      countAll();
      ASSERT_TRUE(waitPhase(at));
      if (at == Phase::Recounting) rig->waitMs(100);
    }
    // The menu is hidden while complete and recounting; leave as the back key's exit would.
    LearnCounting* left_scene = game();
    rig->app->scenes().gotoScene("identify_menu");
    rig->harness->step();
    EXPECT_FALSE(left_scene->isRecountPending());
    EXPECT_FALSE(left_scene->isChainPending());
    const double left = rig->now();
    rig->waitMs(30000);
    EXPECT_TRUE(rig->played(left).empty());
    std::size_t shownAfter = 0;
    for (const auto& c : rig->app->stage().sceneLayer()->children())
      if (c->isVisibleOnScreen()) ++shownAfter;
    EXPECT_EQ(shownAfter, 0u);
    EXPECT_LE(rig->app->stage().sceneLayer()->children().size(), before + 1);  // the menu's view
  }
}

// A voice that cannot play completes at once: with every channel taken, the recount still
// runs to its end and brings the buttons back.
TEST_F(Counting, TheRecountNeverStallsWhenNoChannelIsFree) {
  enterWith(3);
  ASSERT_TRUE(waitPhase(Phase::Counting));
  countAll();
  ASSERT_TRUE(rig->waitFor([&] { return rig->plays("clapping.mp3") > 0; }));
  auto hog = rig->app->audio().loadSound("sounds/1.mp3");
  ASSERT_TRUE(hog);
  while (rig->app->audio().findFreeChannel() != 0)
    ASSERT_TRUE(rig->app->audio().play(*hog, {.loops = -1}));
  ASSERT_TRUE(waitPhase(Phase::Done));
  EXPECT_TRUE(shown(game()->nextButton()));
  EXPECT_TRUE(shown(game()->menuButton()));
  rig->app->audio().stopAll();
}

TEST_F(Counting, NextBringsANewNumberAndClearsTheBalloons) {
  enterWith(2);
  playRound();
  EXPECT_EQ(game()->phase(), Phase::Prompting);
  EXPECT_FALSE(shown(game()->nextButton()));
  EXPECT_TRUE(game()->balloons().empty());
  EXPECT_EQ(game()->field()->world().bodyCount(), 4u);  // the walls
  EXPECT_EQ(game()->count(), 0);
}

}  // namespace
}  // namespace spell_test
