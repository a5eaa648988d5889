// What the three spelling scenes share, played through the learn variant: words and their
// order, the slot row, placing, the celebration, the spell-out, the picture and its hint,
// the next button, exit and the launch-link rule.

#include <filesystem>
#include <set>

#include "engine/display/image.h"
#include "tests/games_spell/spell_fixture.h"

namespace spell_test {
namespace {

namespace fs = std::filesystem;

// Plays whole words in the LearnWord scene, with a virtual clock and a virtual audio device that
// logs each sound, and checks what is on screen and what was heard when. A word moves through the
// phases Prompting, Playing, Complete, SpellingOut and Done, and the tests wait for a phase before
// they act, because what a tap does depends on it. Entering a scene draws the first word, so
// scripted draws have to be set before enter(). A test that changes options calls SetUp() again,
// which replaces the rig built with the defaults.
class Spelling : public SpellFixture {};

TEST_F(Spelling, AVowelGroupStartsWithItsFirstWordAndComesRoundAgain) {
  enter("LearnWord", "u");
  const std::vector<std::string> words = {"bug", "hug", "jug", "mug", "bun", "run", "sun", "bug"};
  for (const auto& w : words) {
    EXPECT_EQ(game()->word(), w);
    ASSERT_TRUE(waitPhase(Phase::Playing));
    rig->touch(game()->nextButton());
  }
  // The eighth touch has already moved on to "hug", so finding "bug" below shows that a new visit
  // restarts the group instead of resuming it.
  rig->go("spell_menu");
  enter("LearnWord", "u");
  EXPECT_EQ(game()->word(), "bug");
}

TEST_F(Spelling, AThemeListShowsEveryWordBeforeAnyRepeats) {
  enter("LearnWord", "wild");
  std::set<std::string> seen;
  for (int k = 0; k < 13; ++k) {
    seen.insert(game()->word());
    ASSERT_TRUE(waitPhase(Phase::Playing));
    rig->touch(game()->nextButton());
  }
  EXPECT_EQ(seen.size(), 13u);
  std::vector<std::int64_t> sizes;
  // hi is the upper bound of a draw and equals the number of words still left to choose from, so
  // the records show the list running down from 13 to 1.
  for (const auto& r : rig->random().records())
    if (r.what == Draw::Word) sizes.push_back(r.hi);
  // Entering draws once and each of the thirteen touches draws again, which makes 14; the last
  // draw finds the list used up.
  ASSERT_EQ(sizes.size(), 14u);
  EXPECT_EQ(sizes.front(), 13);
  EXPECT_EQ(sizes[12], 1);
  EXPECT_EQ(sizes[13], 13);  // refilled
}

TEST_F(Spelling, AnUnknownCategoryFallsBackToWildAnimals) {
  enter("LearnWord", "dinosaurs");
  EXPECT_EQ(game()->list().key, "wild");
  EXPECT_FALSE(game()->word().empty());
}

TEST_F(Spelling, TheScreenIsLaidOutAsTheRowAndThePictureSay) {
  rig->sequence(Draw::Word, {12});  // "elephant", the longest
  enter("LearnWord", "wild");
  ASSERT_EQ(game()->word(), "elephant");
  ASSERT_EQ(game()->slots().size(), 8u);
  // k counts slots from 1, as the scene does, while the vector counts from 0. For k = 8 the x is
  // 100 + 55 * 7 = 485, checked once more after the loop.
  for (int k = 1; k <= 8; ++k) {
    const auto& slot = game()->slots()[static_cast<std::size_t>(k - 1)];
    EXPECT_DOUBLE_EQ(slot->x, 100 + 55.0 * (k - 1));
    EXPECT_DOUBLE_EQ(slot->y, 120);
    EXPECT_DOUBLE_EQ(slot->xScale, 0.7);
    EXPECT_EQ(slot->name, std::string(1, game()->word()[static_cast<std::size_t>(k - 1)]));
    EXPECT_TRUE(tail(std::static_pointer_cast<engine::Image>(slot)->path())
                    .starts_with("LearnAlphabetBig/alphabet_cave/"));
  }
  EXPECT_DOUBLE_EQ(game()->slots().back()->x, 485);
  EXPECT_EQ(game()->picture()->name, "elephant");
  EXPECT_DOUBLE_EQ(game()->picture()->x, 512);
  EXPECT_DOUBLE_EQ(game()->picture()->y, 442);
  EXPECT_EQ(rig->app->state().backButtonStatus, "spell");
  // The prompt hides next and menu until the instruction ends.
  EXPECT_FALSE(shown(game()->nextButton()));
  EXPECT_FALSE(shown(game()->menuButton()));
  EXPECT_TRUE(game()->bubbles().empty());
  ASSERT_TRUE(waitPhase(Phase::Playing));
  EXPECT_TRUE(shown(game()->nextButton()));
  EXPECT_TRUE(shown(game()->menuButton()));
  ASSERT_EQ(game()->bubbles().size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    // Until it is placed, a bubble's index is its own place in the word, counted from 1; placing
    // overwrites it with the slot number.
    EXPECT_EQ(game()->bubbles()[i].index, static_cast<int>(i) + 1);
    EXPECT_TRUE(game()->field()->isMoving(*game()->bubbles()[i].image));
  }
  EXPECT_EQ(rig->plays("sounds/spell/elephant.mp3"), 1);
}

// Each 'a' of "banana" goes to the leftmost empty 'a' slot, whichever bubble it is, and the
// spell-out pops the bubble that sits in each slot, found by slot, not by the bubbles'
// numbers (an unplaced bubble may carry the same number as a placed one).
TEST_F(Spelling, ARepeatedLetterFillsTheLeftmostEmptySlotOfThatLetter) {
  rig->sequence(Draw::Word, {9});
  enter("LearnWord", "fruits");
  ASSERT_EQ(game()->word(), "banana");
  ASSERT_TRUE(waitPhase(Phase::Playing));
  // The slots for 'a' are 2, 4 and 6. Bubble 5 started with index 6 and takes slot 2, the
  // leftmost, so two bubbles now carry index 2 and the index alone cannot tell which one is
  // placed.
  tapBubble(5);  // the last 'a'
  EXPECT_EQ(game()->bubbles()[5].index, 2);
  EXPECT_EQ(game()->bubbles()[1].index, 2);  // the first 'a', still unplaced
  EXPECT_FALSE(game()->isPerfect());
  EXPECT_EQ(game()->bubbleInSlot(2), &game()->bubbles()[5]);
  for (int i : {0, 1, 2, 3, 4}) tapBubble(i);
  // Slot by slot: 'b' takes 1, bubble 5 already holds 2, bubble 1 takes 4 as the next empty 'a',
  // bubble 3 takes 6, and the two 'n' bubbles take 3 and 5 in the order tapped.
  const std::vector<int> expect = {0, 5, 2, 1, 4, 3};
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(game()->bubbleInSlot(k),
              &game()->bubbles()[static_cast<std::size_t>(expect[static_cast<std::size_t>(k - 1)])])
        << k;

  ASSERT_TRUE(waitPhase(Phase::SpellingOut));
  // Step 2 pops the bubble in slot 2, the one tapped first.
  const double from = rig->now() - 20;
  // The window opens 20 ms back, a little more than one 60 Hz frame, so that a sound played in the
  // very frame that changed the phase is still counted.
  ASSERT_TRUE(rig->waitFor([&] { return rig->plays("sounds/a.mp3", from) > 0; }));
  // A placed bubble rests at about 0.7 and swells towards 1 when popped. Bubble 1 sits in slot 4,
  // whose turn comes later, so it must still be small.
  EXPECT_GT(game()->bubbles()[5].image->xScale, 0.95);
  EXPECT_LT(game()->bubbles()[1].image->xScale, 0.75);
}

TEST_F(Spelling, APerfectWordIsCelebratedThenSpelledOut) {
  rig->sequence(Draw::Word, {1});  // "bat"
  enter("LearnWord", "wild");
  ASSERT_TRUE(waitPhase(Phase::Playing));
  spellRight();
  // The times below count from this frame and allow 40 ms either way, a little over two frames,
  // because events fall on frame boundaries.
  const double done = rig->now() - 1000.0 / 60;  // the last tap's touch-down frame
  EXPECT_EQ(game()->phase(), Phase::Complete);
  EXPECT_FALSE(shown(game()->nextButton()));
  EXPECT_FALSE(shown(game()->menuButton()));
  ASSERT_TRUE(waitPhase(Phase::SpellingOut));
  EXPECT_NEAR(rig->now() - done, 5000, 40);
  ASSERT_EQ(rig->playTimes("sounds/great.mp3").size(), 1u);
  EXPECT_NEAR(rig->playTimes("sounds/great.mp3")[0] - done, 700, 40);
  EXPECT_NEAR(rig->playTimes("clapping.mp3")[0] - done, 1200, 40);
  EXPECT_EQ(rig->plays("sounds/good.mp3"), 0);
  // Star objects may still be in the list here, so the check is that each has faded out, not that
  // the list is empty.
  for (const auto& star : game()->stars().stars()) EXPECT_LE(star->alpha, 0.0);
  const double from = rig->now() - 20;
  ASSERT_TRUE(waitPhase(Phase::Done));
  EXPECT_EQ(rig->played(from), (std::vector<std::string>{"sounds/b.mp3", "sounds/a.mp3",
                                                         "sounds/t.mp3", "sounds/spell/bat.mp3"}));
  EXPECT_TRUE(shown(game()->nextButton()));
  EXPECT_TRUE(shown(game()->menuButton()));
  EXPECT_TRUE(game()->isPictureReplayReady());
  EXPECT_TRUE(shown(game()->hint()));
  EXPECT_DOUBLE_EQ(game()->hint()->xScale, 2);
  rig->waitMs(1100);
  EXPECT_FALSE(shown(game()->hint()));
}

TEST_F(Spelling, AWordFilledOutOfOrderEarnsGoodAndASoonerSpellOut) {
  rig->sequence(Draw::Word, {1});  // "bat"
  enter("LearnWord", "wild");
  ASSERT_TRUE(waitPhase(Phase::Playing));
  for (char c : std::string("tab")) tapLetter(c);
  const double done = rig->now() - 1000.0 / 60;
  ASSERT_TRUE(waitPhase(Phase::SpellingOut));
  // Without the clapping and the stars the spell-out starts after 1500 ms instead of 5000.
  EXPECT_NEAR(rig->now() - done, 1500, 40);
  ASSERT_EQ(rig->playTimes("sounds/good.mp3").size(), 1u);
  EXPECT_NEAR(rig->playTimes("sounds/good.mp3")[0] - done, 700, 40);
  EXPECT_EQ(rig->plays("clapping.mp3"), 0);
  EXPECT_EQ(rig->plays("sounds/great.mp3"), 0);
  EXPECT_TRUE(game()->stars().stars().empty());
}

TEST_F(Spelling, ThePictureSaysTheWordThenReplaysAndTheHintStopsForGood) {
  rig->sequence(Draw::Word, {1});
  enter("LearnWord", "wild");
  rig->touch(game()->picture());  // prompting: nothing
  EXPECT_EQ(rig->plays("sounds/spell/bat.mp3"), 0);
  ASSERT_TRUE(waitPhase(Phase::Playing));
  // played() includes sounds at exactly the start time, so one frame passes first to keep whatever
  // began with Playing out of the result.
  rig->harness->step();
  double from = rig->now();
  rig->touch(game()->picture());
  EXPECT_EQ(rig->played(from), (std::vector<std::string>{"sounds/spell/bat.mp3"}));
  spellRight();
  from = rig->now();
  rig->touch(game()->picture());  // complete: nothing
  EXPECT_TRUE(rig->played(from).empty());
  ASSERT_TRUE(waitPhase(Phase::Done));
  EXPECT_FALSE(game()->hintUsed());
  rig->waitMs(1100);
  rig->touch(game()->picture());
  EXPECT_EQ(game()->phase(), Phase::SpellingOut);
  EXPECT_TRUE(game()->hintUsed());
  ASSERT_TRUE(waitPhase(Phase::Done));
  EXPECT_FALSE(shown(game()->hint()));
  // Again and again, as often as the child taps.
  rig->touch(game()->picture());
  EXPECT_EQ(game()->phase(), Phase::SpellingOut);
  ASSERT_TRUE(waitPhase(Phase::Done));

  // The flag outlives the visit, and belongs to this variant only.
  rig->go("spell_menu");
  enter("LearnWord", "wild");
  EXPECT_TRUE(game()->hintUsed());
  rig->go("spell_menu");
  enter("FindLetter", "wild");
  EXPECT_FALSE(game()->hintUsed());
}

TEST_F(Spelling, PlacedBubblesSayTheirLetterOnlyWhileNextShows) {
  rig->sequence(Draw::Word, {1});
  enter("LearnWord", "wild");
  ASSERT_TRUE(waitPhase(Phase::Playing));
  tapLetter('b');
  rig->waitMs(600);
  double from = rig->now();
  tapBubble(0);
  EXPECT_EQ(rig->played(from), (std::vector<std::string>{"sounds/b.mp3"}));
  tapLetter('a');
  tapLetter('t');
  rig->waitMs(600);
  from = rig->now();
  tapBubble(0);  // complete: nothing
  EXPECT_TRUE(rig->played(from).empty());
}

TEST_F(Spelling, NextMidWordDropsItsBubblesAndSoundsAndStartsAfresh) {
  // The same draw gives two different words because a drawn word leaves the list before the next
  // draw.
  rig->sequence(Draw::Word, {1, 1});  // "bat", then "fox"
  enter("LearnWord", "wild");
  ASSERT_TRUE(waitPhase(Phase::Playing));
  tapLetter('t');
  EXPECT_FALSE(game()->isPerfect());
  const auto old = game()->bubbles()[0].image;
  rig->touch(game()->nextButton());
  EXPECT_TRUE(old->isRemoved());
  EXPECT_EQ(game()->word(), "fox");
  EXPECT_TRUE(game()->isPerfect());
  EXPECT_EQ(game()->placedCount(), 0);
  EXPECT_EQ(game()->phase(), Phase::Prompting);
  // The new bubbles are not made until the prompt ends, so none of these four bodies belongs to
  // "fox"; a bubble left over from "bat" would raise the number.
  EXPECT_EQ(game()->field()->world().bodyCount(), 4u);
  ASSERT_TRUE(waitPhase(Phase::Playing));
  spellRight();
  ASSERT_TRUE(waitPhase(Phase::SpellingOut));
  EXPECT_EQ(rig->plays("sounds/great.mp3"), 1);
}

TEST_F(Spelling, UnderALaunchLinkTheMenuButtonIsInert) {
  options.levels = shell::LaunchLevels({"spell", "learn", "wild"});
  SetUp();
  enter("LearnWord", "wild");
  const auto menu = game()->menuButton();
  ASSERT_TRUE(menu);
  EXPECT_DOUBLE_EQ(menu->alpha, 0.001);
  EXPECT_FALSE(menu->hasListener());
  ASSERT_TRUE(waitPhase(Phase::Playing));
  EXPECT_TRUE(menu->isVisible);
  rig->touch(menu);
  EXPECT_EQ(rig->app->scenes().currentName(), "LearnWord");
}

TEST_F(Spelling, TheMenuButtonLeavesForTheSpellMenu) {
  enter("LearnWord", "wild");
  ASSERT_TRUE(waitPhase(Phase::Playing));
  rig->touch(game()->menuButton());
  EXPECT_EQ(rig->app->scenes().currentName(), "spell_menu");
  EXPECT_EQ(rig->app->state().backButtonStatus, "rate");
}

TEST_F(Spelling, ExitMidSpellOutLeavesNothingBehind) {
  for (const Phase at : {Phase::Prompting, Phase::Complete, Phase::SpellingOut}) {
    SCOPED_TRACE(static_cast<int>(at));
    SetUp();
    rig->sequence(Draw::Word, {1});
    enter("LearnWord", "wild");
    // Prompting is the phase a scene starts in, so that case leaves straight away. The others go
    // 100 ms into their phase, where the timed steps are under way.
    if (at != Phase::Prompting) {
      ASSERT_TRUE(waitPhase(Phase::Playing));
      spellRight();
      ASSERT_TRUE(waitPhase(at));
      rig->waitMs(100);
    }
    // Taken before leaving because the scene is questioned afterwards; the object has to outlive
    // the change of scene.
    SpellScene* left = game();
    rig->app->scenes().gotoScene("spell_menu");
    rig->harness->step();
    EXPECT_FALSE(left->isSpellOutPending());
    EXPECT_FALSE(left->isChainPending());
    const double after = rig->now();
    // Long enough for the 5000 ms celebration and the spell-out to have run, so a timer left
    // behind would give itself away by a sound.
    rig->waitMs(30000);
    EXPECT_TRUE(rig->played(after).empty());
    for (const auto& c : rig->app->stage().sceneLayer()->children())
      EXPECT_FALSE(c->isVisibleOnScreen()) << c->name;
  }
}

TEST_F(Spelling, TheSpellOutNeverStallsWhenNoChannelIsFree) {
  rig->sequence(Draw::Word, {1});
  enter("LearnWord", "wild");
  ASSERT_TRUE(waitPhase(Phase::Playing));
  spellRight();
  ASSERT_TRUE(waitPhase(Phase::SpellingOut));
  auto hog = rig->app->audio().loadSound("sounds/a.mp3");
  ASSERT_TRUE(hog);
  // findFreeChannel() gives 0 when every channel is busy. The endless loops keep them busy, so the
  // spell-out has to reach Done without relying on its sounds having started.
  while (rig->app->audio().findFreeChannel() != 0)
    ASSERT_TRUE(rig->app->audio().play(*hog, {.loops = -1}));
  ASSERT_TRUE(waitPhase(Phase::Done));
  EXPECT_TRUE(shown(game()->nextButton()));
  EXPECT_TRUE(shown(game()->menuButton()));
  rig->app->audio().stopAll();
}

// A copy of the shipped assets (hard links where the file system allows), less the files
// named. Storage refuses symbolic links that lead out of the folder.
fs::path assetsWithout(const fs::path& at, const std::set<std::string>& missing) {
  const fs::path from = fs::path(FENNICK_SOURCE_DIR) / "assets";
  fs::create_directories(at);
  for (const auto& e : fs::recursive_directory_iterator(from)) {
    const auto rel = fs::relative(e.path(), from);
    if (e.is_directory()) {
      fs::create_directories(at / rel);
    } else if (!missing.contains(rel.string())) {
      std::error_code ec;
      // With an error code the call reports failure instead of throwing, for example across two
      // file systems, and the file is then copied. A linked file shares its contents with the
      // shipped one, so a test must not write to it.
      fs::create_hard_link(e.path(), at / rel, ec);
      if (ec) fs::copy_file(e.path(), at / rel);
    }
  }
  return at;
}

TEST_F(Spelling, AMissingPictureAndSoundFallBackAndThePraiseVoiceOutlivesTheWord) {
  TempFolder res;
  options.resourceDir =
      assetsWithout(res.path() / "assets", {"LearnWords/bat.png", "sounds/spell/bat.mp3"}).string();
  SetUp();
  rig->sequence(Draw::Word, {1});
  enter("LearnWord", "wild");
  ASSERT_EQ(game()->word(), "bat");
  EXPECT_TRUE(tail(std::static_pointer_cast<engine::Image>(game()->picture())->path())
                  .ends_with("LearnWords/asset_delete.png"));
  EXPECT_EQ(game()->picture()->name, "bat");
  ASSERT_TRUE(game()->wordSound());
  EXPECT_TRUE(game()->wordSound()->path().ends_with("sounds/awesome.mp3"));
  ASSERT_TRUE(waitPhase(Phase::Playing));
  EXPECT_EQ(rig->plays("sounds/awesome.mp3"), 1);  // where the word sound belongs
  const auto wordSound = game()->wordSound();
  rig->touch(game()->nextButton());
  EXPECT_TRUE(wordSound->isDisposed());
  // The praise voice was a handle of its own: it goes at exit, once.
  auto disposals = [&] {
    int n = 0;
    // Both handles have the same path, so the log is counted: one disposal for the word's handle
    // after next, a second for the praise voice after the exit.
    for (const auto& e : rig->audio().log())
      if (e.event == engine::VirtualAudio::Event::Dispose && e.path.ends_with("sounds/awesome.mp3"))
        ++n;
    return n;
  };
  EXPECT_EQ(disposals(), 1);
  rig->go("spell_menu");
  EXPECT_EQ(disposals(), 2);
}

}  // namespace
}  // namespace spell_test
