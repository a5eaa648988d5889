// What a child does, from the Spell and Identify menus: one word of each spelling variant
// (learn in order; practice after a distractor; test wrong, then right after a retry) and
// one number of the counting game to the end of its recount. Screenshots go to a temporary
// folder (FENNICK_SHOTS names a folder to keep them in).

#include <cstdlib>
#include <filesystem>

#include "games/count/LearnCounting.h"
#include "tests/games_spell/spell_fixture.h"

namespace spell_test {
namespace {

using games::count::LearnCounting;

// Plays whole rounds through the real menus, tapping objects by name as a child would and taking a
// picture at each stage. A spelling test goes in through open, plays its word and leaves through
// backToMenu, which waits for the round to be done; the counting test walks the same path by hand
// from the identify menu.
class PlayThrough : public SpellFixture {
 protected:
  void SetUp() override {
    // The options are set before the base SetUp and the rig is used only after it.
    options.render = true;
    options.shellMenus = true;
    SpellFixture::SetUp();
    const char* keep = std::getenv("FENNICK_SHOTS");
    shots = keep ? std::string(keep) : rig->folder.path().string();
  }
  void shot(const std::string& name) {
    const std::string path = shots + "/" + name + ".png";
    // Asserted first because file_size throws when the file is missing. A failed assertion ends
    // only this helper, not the test that called it.
    ASSERT_TRUE(rig->harness->screenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
  }
  // From the Spell mode menu to the game of a mode and category.
  void open(const std::string& mode, const std::string& category, const std::string& scene) {
    rig->go("spellTypeMenu");
    ASSERT_TRUE(rig->waitFor([&] { return rig->harness->find(mode) != nullptr; }, 3000));
    ASSERT_TRUE(rig->harness->tap(mode));
    ASSERT_TRUE(rig->waitFor([&] { return rig->harness->find(category) != nullptr; }, 3000));
    // The find succeeds as soon as the object exists, so the menu gets another half second before
    // the tap.
    rig->waitMs(500);
    ASSERT_TRUE(rig->harness->tap(category));
    ASSERT_TRUE(rig->waitFor([&] { return rig->harness->currentScene() == scene; }, 5000));
    // Channel 1 must be silent once the game has been entered from the menus.
    EXPECT_FALSE(rig->app->audio().isChannelPlaying(1));
    ASSERT_TRUE(waitPhase(Phase::Playing));
  }
  void backToMenu() {
    ASSERT_TRUE(waitPhase(Phase::Done));
    ASSERT_TRUE(rig->harness->tap("menu"));
    rig->harness->step(2);
    EXPECT_EQ(rig->harness->currentScene(), "spell_menu");
  }

  std::string shots;
};

TEST_F(PlayThrough, LearnAWordInOrder) {
  open("learn", "a1", "LearnWord");
  ASSERT_EQ(game()->word(), "lad");
  shot("learn-play");
  spellRight();
  EXPECT_TRUE(game()->isPerfect());
  rig->waitMs(1300);
  shot("learn-celebration");
  ASSERT_TRUE(waitPhase(Phase::SpellingOut));
  rig->waitMs(300);
  shot("learn-spell-out");
  backToMenu();
}

TEST_F(PlayThrough, PracticeAWordAfterADistractor) {
  open("practice", "a1", "FindLetter");
  shot("practice-play");
  auto* practice = rig->sceneAs<FindLetter>();
  ASSERT_TRUE(rig->touchWhenReachable(practice->distractors()[0].image));
  // One letter completes the round, but the distractor touched before it has already cost the
  // perfect score.
  tapLetter('l');
  EXPECT_FALSE(game()->isPerfect());
  rig->waitMs(800);
  shot("practice-complete");
  EXPECT_EQ(rig->plays("sounds/good.mp3"), 1);
  backToMenu();
}

TEST_F(PlayThrough, TestAWordWrongThenAnotherRightAfterARetry) {
  open("test", "a1", "TestLetter");
  auto* test = rig->sceneAs<TestLetter>();
  // Wrong: a distractor in the middle.
  tapLetter('l');
  // The word has three letters, so index 3 is the first bubble beyond them. The row becomes l,
  // distractor, d: full but wrong, which brings up the correct row.
  tapBubble(unplaced(game()->bubbles()[3].letter, true));
  tapLetter('d');
  ASSERT_TRUE(rig->waitFor([&] { return !test->correctRow().empty(); }));
  rig->waitMs(300);
  shot("test-wrong");
  ASSERT_TRUE(waitPhase(Phase::Done));
  ASSERT_TRUE(rig->harness->tap("next"));
  ASSERT_TRUE(waitPhase(Phase::Playing));
  // Next changes the word inside the same scene, so the test pointer taken above stays usable.
  ASSERT_EQ(game()->word(), "mad");
  tapLetter('m');
  // Two of three places are filled, so there is no verdict yet and retry can still empty the row.
  tapBubble(unplaced(game()->bubbles()[3].letter, true));
  rig->waitMs(600);
  shot("test-before-retry");
  ASSERT_TRUE(rig->harness->tap("retry"));
  EXPECT_EQ(game()->placedCount(), 0);
  spellRight();
  rig->waitMs(1300);
  // The optional tells a right answer from a verdict not yet given.
  EXPECT_EQ(test->verdict(), std::optional<bool>(true));
  shot("test-right");
  backToMenu();
}

TEST_F(PlayThrough, CountANumberToItsRecount) {
  rig->go("identify_menu");
  ASSERT_TRUE(rig->waitFor([&] { return rig->harness->find("counting") != nullptr; }, 3000));
  rig->waitMs(500);
  ASSERT_TRUE(rig->harness->tap("counting"));
  ASSERT_TRUE(rig->waitFor([&] { return rig->harness->currentScene() == "LearnCounting"; }, 5000));
  auto* count = rig->sceneAs<LearnCounting>();
  ASSERT_TRUE(rig->waitFor([&] { return count->phase() == LearnCounting::Phase::Counting; }));
  rig->waitMs(700);
  shot("counting-play");
  for (const auto& b : count->balloons()) {
    if (!b.isTouched) {
      ASSERT_TRUE(rig->touchWhenReachable(b.image));
    }
  }
  // Falls inside the celebration: clapping starts about 1200 ms after the last touch and the
  // recount at about 5000.
  rig->waitMs(1800);
  shot("counting-celebration");
  ASSERT_TRUE(rig->waitFor([&] { return count->phase() == LearnCounting::Phase::Recounting; }));
  rig->waitMs(200);
  shot("counting-recount");
  // The menu button is hidden during the celebration and the recount, so the tap has to wait for
  // Done.
  ASSERT_TRUE(rig->waitFor([&] { return count->phase() == LearnCounting::Phase::Done; }));
  shot("counting-done");
  ASSERT_TRUE(rig->harness->tap("menu"));
  rig->harness->step(2);
  EXPECT_EQ(rig->harness->currentScene(), "identify_menu");
}

}  // namespace
}  // namespace spell_test
