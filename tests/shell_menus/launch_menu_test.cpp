// The launch menu and the home scene "back": intro, leave, help pages, decor, the start-up
// chores and the launch-link jump.

#include "menus_fixture.h"
#include "shell/home_screen.h"

namespace menus_test {
namespace {

class LaunchMenu : public MenusTest {
 protected:
  // Builds the launch menu directly instead of entering a scene, so scene() stays "" for as long
  // as the menu is up. Tests that must act between the two steps call start() and createMainMenu()
  // themselves.
  void launch(const FixtureOptions& o = {}) {
    start(o);
    shell::createMainMenu(*app);
    harness->step();
  }
};

TEST_F(LaunchMenu, IntroThenArmedButtonsAndMusic) {
  launch();
  EXPECT_TRUE(played("complete.wav"));
  auto logo = harness->find("logo");
  ASSERT_TRUE(logo);
  // A frame of the shrink may have been drawn already, hence the wide tolerance around 4.
  EXPECT_NEAR(logo->xScale, 4, 0.3);
  // Nothing answers during the logo's move.
  harness->press(at("identify"));
  harness->release(at("identify"));
  harness->waitMs(1100);
  EXPECT_EQ(scene(), "");
  EXPECT_FALSE(shell::isMenuLeaving(*app));

  EXPECT_DOUBLE_EQ(logo->x, 190);
  EXPECT_DOUBLE_EQ(logo->y, 574);
  EXPECT_DOUBLE_EQ(logo->xScale, 0.5);
  EXPECT_TRUE(st().bgSound && st().clapping);
  EXPECT_TRUE(st().isSoundOn);
  EXPECT_TRUE(app->audio().isChannelPlaying(1));
  EXPECT_EQ(app->audio().soundOn(1), st().bgSound);
}

TEST_F(LaunchMenu, FirstSectionTouchWinsAfterTheShrink) {
  launch();
  harness->waitMs(1100);
  // Noted before the menu starts to leave, as at() reports a failure for a button the harness no
  // longer finds.
  const engine::Point trace = at("trace");
  harness->press(at("identify"));
  const double t0 = harness->nowMs();
  EXPECT_TRUE(shell::isMenuLeaving(*app));
  // Slides off and lifts far away; the section is chosen already.
  harness->moveTo({900, 650});
  harness->release({900, 650});
  harness->waitMs(300);
  // A second touch on another section during the shrink must not replace the first choice.
  harness->press(trace);
  harness->release(trace);
  // Keeps the group reachable after launchMenuScreen() has turned null, so that its removal can be
  // checked.
  auto group = shell::launchMenuScreen(*app)->menuGroupPtr();
  // Brackets the change: 975 ms after the press the menu is still fading, 60 ms later the section
  // is open. Counting from t0 leaves out the time the touches in between have used.
  harness->waitMs(t0 + 975 - harness->nowMs());
  EXPECT_EQ(scene(), "");
  EXPECT_GT(group->alpha, 0);
  harness->waitMs(60);
  EXPECT_EQ(scene(), "identify_menu");
  EXPECT_EQ(shell::launchMenuScreen(*app), nullptr);
  EXPECT_TRUE(group->isRemoved());
  EXPECT_FALSE(harness->find("logo"));
  auto names = screens();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), "Android Identify");
}

TEST_F(LaunchMenu, HelpPagesOpenStepAndClose) {
  launch();
  harness->waitMs(1100);
  tap("help");
  // The opening comes 200 ms after the tap, so there is no veil at 150 ms but there is one at 250
  // ms.
  harness->waitMs(150);
  EXPECT_FALSE(harness->find("helpVeil"));
  harness->waitMs(100);
  ASSERT_TRUE(harness->find("helpVeil"));
  EXPECT_FALSE(harness->find("trace"));  // the menu group hides
  auto page1 = harness->find("helpPage1");
  ASSERT_TRUE(page1);
  EXPECT_LT(page1->xScale, 0.5);
  harness->waitMs(520);
  EXPECT_DOUBLE_EQ(page1->xScale, 1);
  EXPECT_TRUE(harness->find("next"));
  EXPECT_TRUE(harness->find("close"));
  EXPECT_FALSE(harness->find("prev"));  // hidden on the first page
  // There are two pages: next hides on the second one just as prev does on the first.
  tap("next");
  EXPECT_TRUE(harness->find("helpPage2"));
  EXPECT_FALSE(harness->find("helpPage1"));
  EXPECT_FALSE(harness->find("next"));
  tap("prev");
  EXPECT_TRUE(harness->find("helpPage1"));
  EXPECT_FALSE(harness->find("prev"));
  // A touch on the veil goes nowhere else.
  harness->press({512, 660});
  harness->release({512, 660});
  EXPECT_EQ(scene(), "");
  tap("close");
  EXPECT_FALSE(harness->find("close"));
  EXPECT_FALSE(harness->find("helpVeil"));
  // The buttons answer again only once the shrink has ended.
  harness->waitMs(200);
  EXPECT_FALSE(harness->find("trace"));
  harness->waitMs(250);
  EXPECT_TRUE(harness->find("trace"));
  // The layer's findByName also returns hidden objects, as it does for bird2 in the decor test, so
  // null shows that the veil was removed and not merely hidden.
  EXPECT_EQ(app->stage().sceneLayer()->findByName("helpVeil"), nullptr);
  harness->press(at("paint"));
  EXPECT_TRUE(shell::isMenuLeaving(*app));
}

TEST_F(LaunchMenu, ANewTouchOnHelpDropsThePendingOpening) {
  launch();
  harness->waitMs(1100);
  const engine::Point help = at("help");
  harness->press(help);
  harness->release(help);
  harness->waitMs(100);
  harness->press(help);  // down again before the 200 ms are over
  // This passes the moment when the first opening was due. The veil must still be absent, as the
  // finger is down; only the release starts a new delay of 200 ms, and that gives a single veil.
  harness->waitMs(300);
  EXPECT_FALSE(harness->find("helpVeil"));
  harness->release(help);
  harness->waitMs(250);
  EXPECT_EQ(harness->findAll("helpVeil").size(), 1u);
}

TEST_F(LaunchMenu, DecorSwingsAndFlaps) {
  launch();
  auto girl = app->stage().sceneLayer()->findByName("girl");
  auto bird1 = app->stage().sceneLayer()->findByName("bird1");
  auto bird2 = app->stage().sceneLayer()->findByName("bird2");
  ASSERT_TRUE(girl && bird1 && bird2);
  EXPECT_DOUBLE_EQ(girl->anchorX, 0.31);
  EXPECT_DOUBLE_EQ(bird1->xScale, -0.8);
  EXPECT_TRUE(bird1->isVisible);
  EXPECT_FALSE(bird2->isVisible);
  const double t0 = harness->nowMs() - engine::Engine::kFrameMs;  // drawn a frame ago
  // The swing from 20 to -3 takes 2000 ms, so half way lies at (20 - 3) / 2 = 8.5 near 1000 ms.
  // The checks sit a few ms beside the round times because drawing happens in whole frames.
  harness->waitMs(t0 + 995 - harness->nowMs());
  EXPECT_NEAR(girl->rotation, 8.5, 1.0);  // half way, eased
  harness->waitMs(t0 + 1010 - harness->nowMs());
  EXPECT_FALSE(bird1->isVisible);
  EXPECT_TRUE(bird2->isVisible);
  harness->waitMs(t0 + 1995 - harness->nowMs());
  EXPECT_NEAR(girl->rotation, -3, 0.05);
  EXPECT_NEAR(girl->xScale, 1.1, 0.01);
  // The way back takes another 2000 ms, so rotation and scale are at their starting values again
  // just before 4000 ms.
  harness->waitMs(t0 + 3995 - harness->nowMs());
  EXPECT_NEAR(girl->rotation, 20, 0.05);
  EXPECT_NEAR(girl->xScale, 1, 0.01);
}

TEST_F(LaunchMenu, FoldersAndTheTemporaryFolder) {
  for (const char* device : {"Android", "Amazon"}) {
    SCOPED_TRACE(device);
    TearDown();
    dataDir = makeTempDir();
    start({.deviceName = device});
    const std::string tmp = app->folders().path(engine::BaseDir::Temporary);
    fs::create_directories(tmp + "/old");
    std::ofstream(tmp + "/paintWork1.png") << "x";
    std::ofstream(tmp + "/old/part1.png") << "x";
    fs::create_directories(docs("recordings/capital"));
    std::ofstream(docs("recordings/capital/1.wav")) << "x";
    // The chores belong to the menu and not to start(), so they meet the files laid out above.
    // Temporary files go, also those inside folders, while the folders themselves and the
    // recordings stay.
    shell::createMainMenu(*app);
    harness->step();
    EXPECT_FALSE(fs::exists(tmp + "/paintWork1.png"));
    EXPECT_FALSE(fs::exists(tmp + "/old/part1.png"));
    EXPECT_TRUE(fs::is_directory(tmp + "/old"));
    EXPECT_TRUE(fs::exists(docs("recordings/capital/1.wav")));  // kept
    // One comparison serves both devices: these folders must exist on Android and be missing on
    // Amazon. The capital folder is not in the list because the test made it itself.
    for (const char* sub : {"small", "number", "shapes", "patterns", "object"})
      EXPECT_EQ(fs::is_directory(docs(std::string("recordings/") + sub)),
                std::string(device) != "Amazon")
          << sub;
  }
}

TEST_F(LaunchMenu, LaunchLinkJumps) {
  struct Case {
    std::string url;
    std::string scene;  // "" : the launch menu stays with its intro
    // Left empty for a section that opens without recording a name of its own; the check then
    // makes sure that no Spell screen came last. Rows that stay on the launch menu do not read it.
    std::optional<std::string> screen;
  };
  // The first piece decides and its case counts: Trace opens nothing, and neither does
  // foo;capital, whatever follows the unknown name.
  const Case cases[] = {
      {"fennick://paint", "menu_paint", "Android Paint"},
      {"fennick://writeword", "menu_writeword", "Android WriteWord"},
      {"fennick://spell", "spellTypeMenu", std::nullopt},
      {"fennick://identify", "identify_menu", "Android Identify"},
      {"fennick://Trace", "", {}},
      {"fennick://", "", {}},
      {"fennick://foo;capital", "", {}},
      {"fennick:trace", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    TearDown();
    dataDir = makeTempDir();
    launch({.url = c.url});
    harness->step();
    EXPECT_EQ(scene(), c.scene);
    // Intro and jump exclude each other: the sound must be heard exactly when no section opens.
    EXPECT_EQ(played("complete.wav"), c.scene.empty());
    if (!c.scene.empty()) {
      EXPECT_TRUE(st().bgSound && st().clapping);
      EXPECT_EQ(shell::launchMenuScreen(*app), nullptr);
      // The section menu started the music itself.
      EXPECT_TRUE(st().isSoundOn);
      EXPECT_FALSE(harness->find("home"));
      auto names = screens();
      if (c.screen)
        EXPECT_EQ(names.back(), *c.screen);
      else
        EXPECT_TRUE(names.empty() || names.back().find("Spell") == std::string::npos);
    } else {
      // A link that names no section is dropped; an address without "://" is no link.
      if (c.url == "fennick:trace")
        EXPECT_TRUE(st().gotoLevelArr && st().gotoLevelArr->empty());
      else
        EXPECT_FALSE(st().gotoLevelArr);
      harness->waitMs(1100);
      EXPECT_TRUE(st().isSoundOn);
      EXPECT_DOUBLE_EQ(harness->find("logo")->x, 190);
    }
  }
}

TEST_F(LaunchMenu, ALinkChainEndsOnTheActivityWithEveryMenuGone) {
  struct Case {
    std::string url;
    std::string activity;
    std::vector<std::string> via;
    // The value expected in the state at the end: a spell chain leaves its third piece there, the
    // other chains wild.
    std::string appType = "wild";
  };
  const Case cases[] = {
      {"fennick://spell;test;fruits", "TestLetter", {"spellTypeMenu", "spell_menu"}, "fruits"},
      {"fennick://spell;practice;a1", "FindLetter", {"spellTypeMenu", "spell_menu"}, "a1"},
      {"fennick://paint;pets", "paint", {"menu_paint"}},
      {"fennick://identify;counting", "LearnCounting", {"identify_menu"}},
      {"fennick://writeword;e", "word_write", {"menu_writeword"}},
      {"fennick://trace;object", "fennick", {"menu_page"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    TearDown();
    dataDir = makeTempDir();
    start({.url = c.url});
    std::vector<std::string> seen;
    // Has to be added between start() and createMainMenu(), since the menu follows the link
    // itself; launch() would leave no room for it.
    app->scenes().addChangeObserver(
        [&](const std::string&, const std::string& to) { seen.push_back(to); });
    shell::createMainMenu(*app);
    // Three frames must be enough for the longest chain here, which enters spellTypeMenu,
    // spell_menu and TestLetter.
    harness->step(3);
    EXPECT_EQ(scene(), c.activity);
    std::vector<std::string> expected = c.via;
    expected.push_back(c.activity);
    EXPECT_EQ(seen, expected);
    for (const auto& menu : c.via) {
      EXPECT_EQ(app->scenes().find(menu), nullptr) << menu;
    }
    // Only the activity's own objects are left on the scene layer.
    for (const char* gone : {"title", "home", "back", "loading", "logo", "next"})
      EXPECT_EQ(app->stage().sceneLayer()->findByName(gone), nullptr) << gone;
    EXPECT_EQ(adShows(), 0);
    // The child stays in the activity: its menu button does nothing.
    auto menu = app->stage().sceneLayer()->findByName("menu");
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->hasListener());
    EXPECT_EQ(st().appType, c.appType);
  }
}

TEST_F(LaunchMenu, HomeSceneOpensOnReleaseAndRestartsOnlyStoppedMusic) {
  start();
  shell::loadMusicStreams(*app);  // as the launch menu has, in a real run
  goTo("back");
  EXPECT_EQ(screens().back(), "Android Main Menu");
  EXPECT_TRUE(st().isSoundOn);  // started: it was off
  EXPECT_TRUE(played("good_morning.mp3"));
  EXPECT_DOUBLE_EQ(harness->find("logo")->x, 190);
  const engine::Point trace = at("trace");
  harness->press(trace);
  harness->waitMs(500);
  EXPECT_EQ(scene(), "back");
  harness->release(trace);
  harness->step();
  EXPECT_EQ(scene(), "menu_page");
  EXPECT_EQ(screens().back(), "Android Trace");

  // Back home while the music plays: no restart.
  audio().clearLog();
  tap("home");
  harness->step();
  EXPECT_EQ(scene(), "back");
  EXPECT_FALSE(played("good_morning.mp3"));
  tap("spell");
  harness->step();
  EXPECT_EQ(scene(), "spellTypeMenu");
  EXPECT_NE(screens().back(), "Android Spell");
  EXPECT_EQ(screens().back(), "Android Main Menu");
}

TEST_F(LaunchMenu, HomeSceneHelpAndLeavingWithAnOpeningPending) {
  start();
  goTo("back");
  tap("help");
  tap("help");  // a second opening replaces the first
  harness->waitMs(800);
  EXPECT_EQ(harness->findAll("helpVeil").size(), 1u);
  tap("close");
  harness->waitMs(450);
  EXPECT_TRUE(harness->find("trace"));
  tap("help");
  goTo("menu_paint");  // leaves within the 200 ms
  // Runs past the time when the pending opening was due; had leaving the scene not dropped it, the
  // help page would now lie over the paint menu.
  harness->waitMs(400);
  EXPECT_EQ(app->stage().sceneLayer()->findByName("helpVeil"), nullptr);
  EXPECT_EQ(app->stage().sceneLayer()->findByName("helpPage1"), nullptr);
}

TEST_F(LaunchMenu, RemovedWhileTheIntroPlaysStopsTheSoundFirst) {
  launch();
  harness->waitMs(200);
  shell::removeMainMenu(*app);
  // The log is walked in order, and a Stop counts only while no Dispose has been seen: Stop then
  // Dispose leaves both true, Dispose then Stop leaves stopped false.
  bool stopped = false, disposed = false;
  for (const auto& e : audio().log()) {
    if (e.event == engine::VirtualAudio::Event::Stop && e.path.ends_with("complete.wav"))
      stopped = !disposed;
    if (e.event == engine::VirtualAudio::Event::Dispose && e.path.ends_with("complete.wav"))
      disposed = true;
  }
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(disposed);
  harness->waitMs(1200);  // the logo move and its callback are gone too
  EXPECT_FALSE(st().isSoundOn);
  EXPECT_EQ(app->stage().sceneLayer()->numChildren(), 0u);
}

}  // namespace
}  // namespace menus_test
