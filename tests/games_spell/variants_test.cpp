// Practice and test: play modes, distractors, the test's verdicts, correct row and retry.

#include <set>

#include "engine/anim/transitions.h"
#include "engine/display/image.h"
#include "games/spell/play_modes.h"
#include "tests/games_spell/spell_fixture.h"

namespace spell_test {
namespace {

using games::spell::PlayMode;
using games::spell::prefilledPositions;

// Exercises the play modes and the FindLetter and TestLetter scenes. A table first turns each mode
// into a string, 'x' for a given letter and '_' for a gap, with draws from a fixed list that
// throws when it runs out, so an unexpected draw fails the test. FindLetter fills the given slots
// itself and lets a tapped distractor fall away, at the cost of the praise. TestLetter accepts any
// bubble in the next empty slot and judges the row once it is full; until then retry starts the
// word over. The scene tests script their draws before entering and wait for Playing before
// tapping.
std::string pattern(PlayMode mode, int n, std::vector<int> draws = {}) {
  std::size_t next = 0;
  const auto filled = prefilledPositions(mode, n, [&](int) { return draws.at(next++); });
  std::string out;
  for (bool f : filled) out += f ? 'x' : '_';
  return out;
}

TEST(PlayModes, FillThePositionsTheirNamesSay) {
  struct Case {
    PlayMode mode;
    int n;
    std::vector<int> draws;
    std::string filled;
  };
  // Draws are positions counted from 1, so Random1 with draw 3 leaves the third letter open. Where
  // there is no exact middle, Center1 takes the left of the two middle letters (gap 2 for n = 4),
  // while Center2 takes the middle one and its right neighbour (gaps 3 and 4 for n = 5).
  const Case cases[] = {
      {PlayMode::Random1, 5, {3}, "xx_xx"},
      {PlayMode::Random2, 5, {2, 2, 5}, "x_xx_"},  // a repeated draw is drawn again
      {PlayMode::First, 4, {}, "_xxx"},
      {PlayMode::First2, 4, {}, "__xx"},
      {PlayMode::Last, 4, {}, "xxx_"},
      {PlayMode::Last2, 4, {}, "xx__"},
      {PlayMode::FirstAndLastInvisible, 5, {}, "_xxx_"},
      {PlayMode::FirstAndLastVisible, 5, {}, "x___x"},
      {PlayMode::Center1, 5, {}, "xx_xx"},
      {PlayMode::Center1, 4, {}, "x_xx"},
      {PlayMode::Center2, 4, {}, "x__x"},
      {PlayMode::Center2, 5, {}, "xx__x"},
      {PlayMode::Center2, 3, {}, "___"},  // shorter than its least length
      {PlayMode::Alternate, 5, {}, "x_x_x"},
      {PlayMode::Alternate2, 5, {}, "_x_x_"},
      {PlayMode::All, 6, {}, "______"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pattern(c.mode, c.n, c.draws), c.filled)
        << games::spell::playModeInfo(c.mode).name << " n=" << c.n;
}

class Practice : public SpellFixture {
 protected:
  FindLetter* practice() { return rig->sceneAs<FindLetter>(); }
};

TEST_F(Practice, AVowelGroupAsksOnlyForTheFirstLetterAndADistractorCostsThePraise) {
  enter("FindLetter", "a1");
  ASSERT_EQ(game()->word(), "lad");
  EXPECT_EQ(practice()->playMode(), PlayMode::First);
  ASSERT_TRUE(waitPhase(Phase::Playing));
  // Given letters count as placed from the start, so "lad" with only its first letter open begins
  // at 2, and one right tap completes the row.
  EXPECT_EQ(game()->placedCount(), 2);
  EXPECT_TRUE(shown(game()->slots()[0]));
  EXPECT_TRUE(!shown(game()->slots()[1]) && !shown(game()->slots()[2]));
  // The given letters sit in their slots at once, without a body.
  for (int i : {1, 2}) {
    const auto& b = game()->bubbles()[static_cast<std::size_t>(i)];
    EXPECT_TRUE(b.isTouched);
    EXPECT_DOUBLE_EQ(b.image->x, SpellScene::slotX(i + 1));
    EXPECT_DOUBLE_EQ(b.image->xScale, 0.7);
    EXPECT_FALSE(game()->field()->isMoving(*b.image));
    EXPECT_EQ(game()->bubbleInSlot(i + 1), &b);
  }
  ASSERT_EQ(practice()->distractors().size(), 3u);
  for (const auto& d : practice()->distractors())
    EXPECT_EQ(std::string("lad").find(d.letter), std::string::npos);

  const auto d = practice()->distractors()[0].image;
  ASSERT_TRUE(rig->touchWhenReachable(d));
  // Touching a distractor is enough to clear the flag: 'l' below fills the only gap correctly, yet
  // the word earns good and no clapping.
  EXPECT_FALSE(game()->isPerfect());
  rig->waitMs(600);
  EXPECT_DOUBLE_EQ(d->y, 800);
  EXPECT_FALSE(game()->field()->isMoving(*d));
  tapLetter('l');
  ASSERT_TRUE(waitPhase(Phase::SpellingOut));
  EXPECT_EQ(rig->plays("sounds/good.mp3"), 1);
  EXPECT_EQ(rig->plays("clapping.mp3"), 0);
  EXPECT_TRUE(practice()->distractors().empty());  // the spell-out takes them away
  ASSERT_TRUE(waitPhase(Phase::Done));

  // A given letter is placed like a tapped one: it says its letter now.
  const double from = rig->now();
  tapBubble(2);
  EXPECT_EQ(rig->played(from), (std::vector<std::string>{"sounds/d.mp3"}));
}

TEST_F(Practice, DistractorsNeverCarryALetterOfTheWordButMayShareOne) {
  // Draws 1 ("a", in "bat"), then 3 ("c") three times.
  rig->sequence(Draw::Distractor, {1, 3, 3, 3});
  rig->sequence(Draw::Word, {1});
  // A theme list draws its play mode, and 13 selects All, which gives no letters.
  rig->always(Draw::PlayMode, 13);
  enter("FindLetter", "wild");
  ASSERT_TRUE(waitPhase(Phase::Playing));
  std::string letters;
  for (const auto& d : practice()->distractors()) letters += d.letter;
  EXPECT_EQ(letters, "ccc");
  EXPECT_EQ(game()->placedCount(), 0);  // "all"
}

TEST_F(Practice, ADistractorTappedAgainWhileFallingSoundsAndFallsOnFromWhereItIs) {
  rig->sequence(Draw::Word, {1});
  rig->always(Draw::PlayMode, 13);
  enter("FindLetter", "wild");
  // While next is hidden a distractor tap does nothing.
  ASSERT_TRUE(rig->waitFor([&] { return !practice()->distractors().empty(); }));
  ASSERT_TRUE(waitPhase(Phase::Playing));
  const auto d = practice()->distractors()[1];
  ASSERT_TRUE(rig->touchWhenReachable(d.image));
  rig->waitMs(200);
  const double midway = d.image->y;
  EXPECT_LT(midway, 800);
  const double from = rig->now();
  rig->touch(d.image);
  EXPECT_EQ(rig->plays("sounds/" + std::string(1, d.letter) + ".mp3", from), 1);
  EXPECT_GE(d.image->y, midway);
  rig->waitMs(600);
  EXPECT_DOUBLE_EQ(d.image->y, 800);
  // Nothing still running means the second tap did not leave the first fall behind as an extra
  // transition on the same image.
  EXPECT_EQ(rig->app->transitions().runningCount(), 0u);
}

TEST_F(Practice, GapsMayBeFilledInAnyOrderButOnlyLeftToRightIsPerfect) {
  for (bool inOrder : {true, false}) {
    SCOPED_TRACE(inOrder);
    SetUp();
    rig->sequence(Draw::Word, {1});
    rig->always(Draw::PlayMode, 13);
    enter("FindLetter", "wild");
    ASSERT_TRUE(waitPhase(Phase::Playing));
    // In both orders each letter goes to its own slot, so the row reads "bat" either way; "tba"
    // fills slot 3 first and loses the perfect flag.
    for (char c : std::string(inOrder ? "bat" : "tba")) tapLetter(c);
    EXPECT_EQ(game()->isPerfect(), inOrder);
    ASSERT_TRUE(waitPhase(Phase::SpellingOut));
    EXPECT_EQ(rig->plays("sounds/great.mp3"), inOrder ? 1 : 0);
    EXPECT_EQ(rig->plays("sounds/good.mp3"), inOrder ? 0 : 1);
  }
}

class TestVariant : public SpellFixture {
 protected:
  TestLetter* test() { return rig->sceneAs<TestLetter>(); }
  void start(const std::string& category = "wild", int word = 1) {
    // The word is scripted before enter(), which draws it. A failed ASSERT in here ends only this
    // helper, not the test that called it.
    rig->sequence(Draw::Word, {word});
    enter("TestLetter", category);
    ASSERT_TRUE(waitPhase(Phase::Playing));
  }
};

TEST_F(TestVariant, TheRetryButtonAndMarksAreMadeAndParked) {
  start();
  ASSERT_TRUE(test()->retryButton());
  EXPECT_EQ(test()->retryButton()->name, "retry");
  EXPECT_DOUBLE_EQ(test()->retryButton()->xScale, 0.7);
  EXPECT_TRUE(shown(test()->retryButton()));
  EXPECT_DOUBLE_EQ(test()->rightMark()->x, -100);
  EXPECT_DOUBLE_EQ(test()->wrongMark()->y, -100);
  ASSERT_EQ(game()->bubbles().size(), 6u);  // three letters, three distractors
  // Distractors share the list with the word's letters here and carry on their numbering, so for
  // "bat" they are bubbles 3 to 5 with index 4 to 6.
  for (int i = 3; i < 6; ++i) {
    EXPECT_TRUE(game()->bubbles()[static_cast<std::size_t>(i)].distractor);
    EXPECT_EQ(game()->bubbles()[static_cast<std::size_t>(i)].index, i + 1);
  }
}

TEST_F(TestVariant, AWrongRowIsMarkedThenTheCorrectRowIsSpelledOut) {
  start();  // "bat"
  tapLetter('b');
  // Distractors may share a letter, but unplaced() returns the first match, so this is bubble 3
  // itself; the last step of the test relies on it sitting in the row.
  tapBubble(unplaced(game()->bubbles()[3].letter, true));  // a distractor fills slot 2
  tapLetter('t');
  const double done = rig->now() - 1000.0 / 60;
  EXPECT_FALSE(game()->isPerfect());
  EXPECT_FALSE(shown(test()->retryButton()));
  // A tap after the row is full does nothing.
  tapLetter('a');
  EXPECT_EQ(game()->placedCount(), 3);
  ASSERT_TRUE(rig->waitFor([&] { return rig->plays("sounds/this_is_wrong.mp3") > 0; }));
  EXPECT_NEAR(rig->playTimes("sounds/this_is_wrong.mp3")[0] - done, 700, 40);
  EXPECT_DOUBLE_EQ(test()->wrongMark()->x, 90);
  EXPECT_DOUBLE_EQ(test()->wrongMark()->y, 150);
  // The mark and the voice come first; the correct row is built later, so it must still be empty
  // when the voice starts.
  EXPECT_TRUE(test()->correctRow().empty());
  ASSERT_TRUE(rig->waitFor([&] { return !test()->correctRow().empty(); }));
  ASSERT_EQ(test()->correctRow().size(), 3u);
  for (int k = 1; k <= 3; ++k) {
    const auto& tile = test()->correctRow()[static_cast<std::size_t>(k - 1)];
    EXPECT_DOUBLE_EQ(tile->x, 100 + 55.0 * (k - 1));
    EXPECT_DOUBLE_EQ(tile->y, 220);
  }
  EXPECT_DOUBLE_EQ(test()->rightMark()->y, 260);
  EXPECT_DOUBLE_EQ(test()->wrongMark()->y, 150);  // stays
  // The untapped bubbles are hidden.
  EXPECT_FALSE(shown(game()->bubbles()[static_cast<std::size_t>(unplaced('a'))].image));
  const double from = rig->now() - 20;
  ASSERT_TRUE(waitPhase(Phase::Done));
  // The second sound is 'a' although a distractor fills slot 2, so the spell-out follows the
  // correct row and not the child's.
  EXPECT_EQ(rig->played(from), (std::vector<std::string>{"sounds/b.mp3", "sounds/a.mp3",
                                                         "sounds/t.mp3", "sounds/spell/bat.mp3"}));
  EXPECT_FALSE(shown(test()->retryButton()));
  EXPECT_TRUE(shown(game()->nextButton()));
  // The picture replays the correct row.
  const double again = rig->now();
  rig->touch(game()->picture());
  ASSERT_TRUE(waitPhase(Phase::Done));
  EXPECT_EQ(rig->played(again), (std::vector<std::string>{"sounds/b.mp3", "sounds/a.mp3",
                                                          "sounds/t.mp3", "sounds/spell/bat.mp3"}));
  // After the spell-out a bubble of the child's row says its letter.
  const double tap = rig->now();
  tapBubble(3);
  EXPECT_EQ(
      rig->played(tap),
      (std::vector<std::string>{"sounds/" + std::string(1, game()->bubbles()[3].letter) + ".mp3"}));
}

TEST_F(TestVariant, RetryMidFlightCancelsTheFlight) {
  start();
  tapLetter('b');
  // 100 ms is too short for the bubble to arrive, so retry has a running flight to cancel.
  rig->waitMs(100);
  rig->touch(test()->retryButton());
  EXPECT_EQ(game()->placedCount(), 0);
  EXPECT_TRUE(game()->isPerfect());
  for (std::size_t i = 0; i < game()->bubbles().size(); ++i) {
    const auto& b = game()->bubbles()[i];
    EXPECT_FALSE(b.isTouched);
    EXPECT_FALSE(b.snd);
    EXPECT_EQ(b.index, static_cast<int>(i) + 1);
    EXPECT_DOUBLE_EQ(b.image->xScale, 1);
    EXPECT_TRUE(game()->field()->isMoving(*b.image));
  }
  for (const auto& s : game()->slots()) EXPECT_TRUE(shown(s));
  // Long enough for the old flight to have ended if it were still running; a landed bubble would
  // be at scale 0.7 near y 120.
  rig->waitMs(600);
  // Nothing lands in a slot afterwards.
  EXPECT_DOUBLE_EQ(game()->bubbles()[0].image->xScale, 1);
  EXPECT_GT(game()->bubbles()[0].image->y, 170);

  spellRight();
  const double done = rig->now() - 1000.0 / 60;
  EXPECT_TRUE(game()->isPerfect());
  ASSERT_TRUE(rig->waitFor([&] { return rig->plays("clapping.mp3") > 0; }));
  EXPECT_NEAR(rig->playTimes("sounds/great.mp3")[0] - done, 700, 40);
  EXPECT_DOUBLE_EQ(test()->rightMark()->x, 90);
  EXPECT_DOUBLE_EQ(test()->rightMark()->y, 150);
  ASSERT_TRUE(waitPhase(Phase::SpellingOut));
  EXPECT_NEAR(rig->now() - done, 5000, 40);
  for (const auto& b : game()->bubbles()) {
    if (b.distractor) {
      EXPECT_FALSE(shown(b.image));
    }
  }
  ASSERT_TRUE(waitPhase(Phase::Done));
  EXPECT_TRUE(test()->correctRow().empty());
  EXPECT_FALSE(shown(test()->retryButton()));
}

TEST_F(TestVariant, RetryWhileEveryBubbleIsInPlaceStartsTheWordOver) {
  start();
  tapLetter('b');
  tapBubble(3);
  rig->waitMs(600);
  rig->touch(test()->retryButton());
  EXPECT_EQ(game()->placedCount(), 0);
  for (const auto& b : game()->bubbles()) {
    // Untapped bubbles are back at the launch height too, so retry relaunches the whole set and
    // does not just free the two that were placed.
    EXPECT_NEAR(b.image->y, games::BouncingField::kLaunchY, 10);  // a frame on
    EXPECT_TRUE(game()->field()->isMoving(*b.image));
  }
}

TEST_F(TestVariant, ARepeatedLetterMayFillEitherSlot) {
  // "giraffe": tap the second f first.
  start("wild", 11);
  ASSERT_EQ(game()->word(), "giraffe");
  // Slots fill from the left with whatever is tapped, so bubble 5 takes slot 5 and bubble 4 takes
  // slot 6. Letters are compared, not bubbles, and both are 'f'.
  for (int i : {0, 1, 2, 3, 5, 4, 6}) tapBubble(i);
  EXPECT_TRUE(game()->isPerfect());
  ASSERT_TRUE(rig->waitFor([&] { return rig->plays("sounds/great.mp3") > 0; }));
  // Comparing with an optional tells a right verdict from a wrong one and also from none yet.
  EXPECT_EQ(test()->verdict(), std::optional<bool>(true));
}

TEST_F(TestVariant, AfterARightAnswerThePictureReplaysTheChildsRow) {
  start();
  spellRight();
  ASSERT_TRUE(waitPhase(Phase::Done));
  const double from = rig->now();
  rig->touch(game()->picture());
  ASSERT_TRUE(waitPhase(Phase::Done));
  EXPECT_EQ(rig->played(from), (std::vector<std::string>{"sounds/b.mp3", "sounds/a.mp3",
                                                         "sounds/t.mp3", "sounds/spell/bat.mp3"}));
  EXPECT_TRUE(test()->correctRow().empty());
}

TEST_F(TestVariant, LeavingWhileThisIsWrongPlaysBuildsNoCorrectRow) {
  start();
  // Three distractors fill the three-letter row, so the answer is wrong whichever letters were
  // drawn.
  tapBubble(3);
  tapBubble(4);
  tapBubble(5);
  ASSERT_TRUE(rig->waitFor([&] { return rig->plays("sounds/this_is_wrong.mp3") > 0; }));
  rig->waitMs(100);
  rig->app->scenes().gotoScene("spell_menu");
  rig->harness->step();
  // The correct row was still due at the exit. Ten seconds give a leftover timer time to build it,
  // and its tiles would be found by the name "correct".
  rig->waitMs(10000);
  for (const auto& c : rig->app->stage().sceneLayer()->children()) {
    EXPECT_NE(c->name, "correct");
    EXPECT_FALSE(c->isVisibleOnScreen()) << c->name;
  }
}

TEST_F(TestVariant, NextClearsTheCorrectRowAndParksTheMarks) {
  start();
  tapBubble(3);
  tapBubble(4);
  tapBubble(5);
  ASSERT_TRUE(waitPhase(Phase::Done));
  ASSERT_FALSE(test()->correctRow().empty());
  // Held here because next empties the row, and the tile has to be asked afterwards whether it was
  // removed.
  const auto tile = test()->correctRow()[0];
  rig->touch(game()->nextButton());
  EXPECT_TRUE(tile->isRemoved());
  EXPECT_TRUE(test()->correctRow().empty());
  EXPECT_DOUBLE_EQ(test()->rightMark()->x, -100);
  EXPECT_DOUBLE_EQ(test()->wrongMark()->x, -100);
}

}  // namespace
}  // namespace spell_test
