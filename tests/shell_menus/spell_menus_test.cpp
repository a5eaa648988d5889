// The Spell mode and category menus: modes, pages, links and ads.

#include "menus_fixture.h"

namespace menus_test {
namespace {

// Follows the spell route through its two menus. A mode tile sets spellType and opens spell_menu,
// where a category tile sets appType and opens the mode's game: LearnWord for learn, FindLetter
// for practice, TestLetter for test. The page number is kept in the app state, so it survives a
// game and is reset on the way back to the mode menu. Elements of a launch link can stand in for
// either tap, and each menu deals with its own element.
class SpellMenus : public MenusTest {
 protected:
  void SetUp() override { preloadStreams = true; }
};

TEST_F(SpellMenus, ModeTilesPlacementAndOneChoicePerVisit) {
  start();
  goTo("spellTypeMenu");
  auto learn = harness->find("learn");
  auto test = harness->find("test");
  ASSERT_TRUE(learn && test);
  // x is a tile's centre, so both outer tiles keep a margin of 100 on a 1024 wide screen. With a
  // width of 200, learn is at 200 and test at 824.
  EXPECT_DOUBLE_EQ(learn->x, 100 + learn->width() / 2);
  EXPECT_DOUBLE_EQ(test->x, 1024 - (100 + test->width() / 2));
  EXPECT_DOUBLE_EQ(harness->find("practice")->x, 512);
  EXPECT_DOUBLE_EQ(learn->xScale, 0.7);

  // Two touches land before the change runs: only the first counts.
  const engine::Point practice = at("practice");
  // Raw events without a step between them, under two pointer ids, so both touches arrive before
  // the scene change is carried out.
  app->input().pointerDown(1, practice);
  app->input().pointerUp(1, practice);
  app->input().pointerDown(2, at("test"));
  app->input().pointerUp(2, at("test"));
  harness->step();
  EXPECT_EQ(scene(), "spell_menu");
  EXPECT_EQ(st().spellType, "practice");
  int spellScreens = 0;
  // Adds one for each logged screen name containing "Spell"; a second accepted touch would make it
  // two.
  for (const auto& n : screens()) spellScreens += n.find("Spell") != std::string::npos;
  EXPECT_EQ(spellScreens, 1);
  EXPECT_EQ(screens().back(), "Android Spell Practice");
  EXPECT_EQ(std::static_pointer_cast<engine::Image>(harness->find("title"))->path(),
            app->folders().path(engine::BaseDir::Resource) + "/practice.png");
}

TEST_F(SpellMenus, PagesAreRememberedUntilTheModeMenuResetsThem) {
  start();
  goTo("spellTypeMenu");
  tap("test");
  harness->step();
  ASSERT_EQ(scene(), "spell_menu");
  EXPECT_TRUE(harness->find("a1"));
  EXPECT_TRUE(harness->find("next"));
  EXPECT_FALSE(harness->find("prev"));
  tap("next");
  EXPECT_EQ(st().pageNumber, 2);
  EXPECT_FALSE(harness->find("a1"));
  EXPECT_TRUE(harness->find("veggie"));
  EXPECT_FALSE(harness->find("next"));
  EXPECT_TRUE(harness->find("prev"));

  // The page and back buttons go at the press, so the child cannot leave or turn the page while
  // the tile animates.
  harness->press(at("veggie"));
  EXPECT_FALSE(harness->find("prev"));
  EXPECT_FALSE(harness->find("back"));
  harness->release(at("veggie"));
  harness->waitMs(100);
  harness->press(at("water"));  // a second tile changes nothing
  harness->release(at("water"));
  harness->waitMs(2000);
  EXPECT_EQ(scene(), "TestLetter");
  EXPECT_EQ(st().appType, "veggie");
  EXPECT_EQ(st().backButtonStatus, "spell");

  tap("menu");
  harness->step();
  EXPECT_EQ(scene(), "spell_menu");
  EXPECT_EQ(adShows(), 1);  // back from a game
  closeAd();
  EXPECT_TRUE(harness->find("veggie"));  // page 2 again, same mode
  EXPECT_TRUE(harness->find("prev"));
  tap("back");
  harness->step();
  EXPECT_EQ(scene(), "spellTypeMenu");
  EXPECT_EQ(st().pageNumber, 1);
  tap("learn");
  harness->step();
  EXPECT_EQ(scene(), "spell_menu");
  EXPECT_TRUE(harness->find("a1"));
  // Still the one ad from the return out of the game: the count is never reset within a test.
  EXPECT_EQ(adShows(), 1);  // no ad after the back button
  tap("o");
  harness->waitMs(2100);
  EXPECT_EQ(scene(), "LearnWord");
  EXPECT_EQ(st().appType, "o");
}

TEST_F(SpellMenus, TheModeMenuNeverShowsAnAd) {
  start();
  for (int i = 0; i < 3; ++i) {
    goTo("spellTypeMenu");
    tap("home");
    harness->step();
    EXPECT_EQ(scene(), "back");
  }
  EXPECT_EQ(adShows(), 0);
}

TEST_F(SpellMenus, LaunchLinks) {
  struct Case {
    std::vector<std::string> link;
    std::string scene;
    bool backShown;
    std::string spellType;
  };
  // "xyz" is no mode and "zzz" no category, so each link stops at the menu that could not use it.
  // Without a mode from the link, spellType stays "learn".
  const Case cases[] = {
      {{"spell"}, "spellTypeMenu", false, "learn"},
      {{"spell", "test"}, "spell_menu", false, "test"},
      {{"spell", "xyz"}, "spellTypeMenu", false, "learn"},
      {{"spell", "learn", "zzz"}, "spell_menu", false, "learn"},
      {{"spell", "test", "fruits"}, "TestLetter", false, "test"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link.back());
    TearDown();
    dataDir = makeTempDir();
    start();
    st().gotoLevelArr = shell::LaunchLevels(c.link);
    goTo("spellTypeMenu");
    // Each menu passes the link on with its own scene change, so reaching TestLetter takes two
    // steps.
    harness->step(2);
    EXPECT_EQ(scene(), c.scene);
    EXPECT_EQ(st().spellType, c.spellType);
    if (c.scene == "spellTypeMenu") {
      EXPECT_FALSE(harness->find("home"));
      EXPECT_FALSE(st().gotoLevelArr->has(2));  // "xyz" is cleared
    }
    if (c.scene == "spell_menu") {
      EXPECT_FALSE(harness->find("back"));
      EXPECT_FALSE(st().gotoLevelArr->has(3));
      EXPECT_TRUE(harness->find("a1"));
    }
    if (c.scene == "TestLetter") {
      EXPECT_EQ(st().appType, "fruits");
      EXPECT_EQ(app->scenes().find("spell_menu"), nullptr);
      EXPECT_EQ(app->scenes().find("spellTypeMenu"), nullptr);
    }
    // A menu passed or opened by a link logs no "Spell" screen, unlike a tapped mode tile.
    for (const auto& n : screens()) {
      EXPECT_EQ(n.find("Spell"), std::string::npos) << n;
    }
  }
}

TEST_F(SpellMenus, OnlySpellLinkKeepsTheChildBetweenMenusAndGames) {
  start();
  st().gotoLevelArr = shell::LaunchLevels({"spell"});
  goTo("spellTypeMenu");
  EXPECT_FALSE(harness->find("home"));
  tap("learn");
  harness->step();
  ASSERT_EQ(scene(), "spell_menu");
  ASSERT_TRUE(harness->find("back"));  // element 2 is not set
  tap("back");
  harness->step();
  EXPECT_EQ(scene(), "spellTypeMenu");
  // Home is still hidden after the round trip, so the link outlasts leaving and re-entering the
  // mode menu.
  EXPECT_FALSE(harness->find("home"));
}

TEST_F(SpellMenus, AnElementThreeOutlivesAClearedElementTwo) {
  start();
  st().gotoLevelArr = shell::LaunchLevels({"spell", "bogus", "fruits"});
  goTo("spellTypeMenu");
  harness->step();
  EXPECT_EQ(scene(), "spellTypeMenu");
  EXPECT_FALSE(st().gotoLevelArr->has(2));
  tap("practice");
  // The first step enters spell_menu, the second follows the remaining "fruits" element into the
  // game of the tapped mode.
  harness->step(2);
  EXPECT_EQ(scene(), "FindLetter");
  EXPECT_EQ(st().appType, "fruits");
}

}  // namespace
}  // namespace menus_test
