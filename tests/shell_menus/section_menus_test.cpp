// The seven section menus: the tile animation, the choice globals, the ad rule, the launch
// link and the Trace menu's delete panel.

#include <algorithm>
#include <set>

#include "menus_fixture.h"
#include "shell/rate_page.h"
#include "shell/toast.h"

namespace menus_test {
namespace {

struct MenuCase {
  std::string scene;
  std::string tile;
  std::string other;  // a second tile
  std::string activity;
  // The state field that receives the chosen tile's name. It is null for identify_menu, where the
  // tile picks the scene to open and no field is checked.
  std::string shell::AppState::*global;
  double tileScale;
};

const MenuCase kMenus[] = {
    {"identify_menu", "counting", "capital", "LearnCounting", nullptr, 0.6},
    {"menu_page", "number", "small", "fennick", &shell::AppState::drawType, 0.6},
    {"menu_magic", "sea", "city", "magicPaint", &shell::AppState::magicType, 0.6},
    {"menu_puzzle", "sea", "city", "puzzle", &shell::AppState::puzzleType, 0.6},
    {"menu_paint", "pets", "landscape", "paint", &shell::AppState::paintType, 0.6},
    {"menu_write", "small", "numbers", "write", &shell::AppState::writeType, 0.7},
    {"menu_writeword", "i", "a2", "word_write", &shell::AppState::wordType, 0.6},
};

class SectionMenus : public MenusTest {
 protected:
  // Runs before the test body, so the flag is already set when the body calls start(). The music
  // checks need the streams that start() then loads.
  void SetUp() override { preloadStreams = true; }
  // Names of objects that left the display for good, in order.
  void watchRemovals() {
    // The observer belongs to the current app's stage, so a test that starts a new app has to call
    // this again.
    app->stage().addRemovalObserver([this](engine::DisplayObject& o) { removed.insert(o.name); });
  }
  // Holds each name once and sorted, so a test can ask whether an object went, but not when or how
  // often.
  std::set<std::string> removed;
};

// Follows one tile choice in each menu from the press to the activity, with times in milliseconds
// after the press: the other tiles hop and vanish, the chosen one glides to the middle at full
// size, and the scene changes at about 2000.
TEST_F(SectionMenus, TileAnimationTimelineAndTheChoice) {
  for (const MenuCase& m : kMenus) {
    SCOPED_TRACE(m.scene);
    // Each menu gets a new app and folder, so that no choice or music state carries over. On the
    // first pass there is nothing to tear down and the call does no harm.
    TearDown();
    dataDir = makeTempDir();
    // Cleared after the teardown, so that objects removed with the old app are not counted for the
    // new one.
    removed.clear();
    start();
    EXPECT_EQ(st().wordType, "a1");
    EXPECT_EQ(st().drawType, "");
    goTo(m.scene);
    watchRemovals();
    ASSERT_EQ(scene(), m.scene);
    EXPECT_TRUE(st().isSoundOn);  // the menu started the music
    auto chosen = harness->find(m.tile);
    ASSERT_TRUE(chosen);
    EXPECT_DOUBLE_EQ(chosen->xScale, m.tileScale);
    std::vector<std::pair<engine::DisplayPtr, engine::Point>> others;
    // Tiles are told apart from the rest of the view by having a touch handler. The home button
    // and the delete panel's parts have one too, so they are left out by name.
    for (const auto& child : app->scenes().current()->view().children())
      if (child->onTouch && child != chosen &&
          !std::set<std::string>{"home", "clear", "yes", "no", "deletePage"}.contains(child->name))
        others.push_back({child, {child->x, child->y}});
    // menu_write has three tiles and the other menus six, so two or five remain beside the chosen
    // one.
    ASSERT_EQ(others.size(), m.scene == "menu_write" ? 2u : 5u);
    const engine::Point start0{chosen->x, chosen->y};

    harness->press(at(m.tile));
    // The press starts the animation, so the timeline counts from here and not from the release.
    const double t0 = harness->nowMs();
    // Waits until a moment on the timeline and not for a span: wait(205) after wait(100) runs only
    // the 105 ms or so that are left, so small delays do not add up.
    auto wait = [&](double t) { harness->waitMs(t0 + t - harness->nowMs()); };
    EXPECT_FALSE(harness->find("home"));
    // The choice is already stored at the press. For menu_writeword it is checked only once the
    // activity is open.
    if (m.global && m.scene != "menu_writeword") {
      EXPECT_EQ(st().*m.global, m.tile);
    }
    harness->release(at(m.tile));

    // A second tile does nothing.
    wait(100);
    harness->press({others.front().second});
    harness->release({others.front().second});

    wait(205);
    for (auto& [o, p] : others) {
      // The tiles are near the top of their hop, 30 units up. One unit of slack allows for the
      // frame not falling exactly on the turn.
      EXPECT_NEAR(o->y, p.y - 30, 1.0) << o->name;
    }
    wait(480);
    EXPECT_DOUBLE_EQ(chosen->x, start0.x);
    wait(705);
    for (auto& [o, p] : others) {
      // Now 30 units below where they began: a tile resting at y 250 went up to 220 and ends at
      // 280, squeezed flat in width only and fully faded.
      EXPECT_DOUBLE_EQ(o->y, p.y + 30) << o->name;
      EXPECT_DOUBLE_EQ(o->xScale, 0.01);
      EXPECT_DOUBLE_EQ(o->yScale, m.tileScale);
      EXPECT_DOUBLE_EQ(o->alpha, 0);
    }
    wait(900);  // eased in: hardly moved yet
    // 0.03125 is 1/32 of the way to the middle. A tile resting at x 256 would have moved (512 -
    // 256) / 32 = 8 units by now.
    EXPECT_NEAR(chosen->x, start0.x + (512 - start0.x) * 0.03125, 3.0);
    wait(1305);
    EXPECT_DOUBLE_EQ(chosen->x, 512);
    EXPECT_DOUBLE_EQ(chosen->y, 342);
    EXPECT_DOUBLE_EQ(chosen->xScale, 1);
    wait(1975);
    // Together with the check at 2020 this pins the scene change to a gap of 45 ms.
    EXPECT_EQ(scene(), m.scene);
    EXPECT_FALSE(removed.contains("loading"));
    wait(2020);
    EXPECT_EQ(scene(), m.activity);
    EXPECT_TRUE(removed.contains("loading"));  // shown in the leave step, gone at the exit
    if (m.global) {
      EXPECT_EQ(st().*m.global, m.tile);
    }
    for (const char* gone : {"title", "home", "background"})
      EXPECT_TRUE(removed.contains(gone)) << gone;
    EXPECT_EQ(app->scenes().find(m.scene), nullptr);  // purged by the activity
  }
}

TEST_F(SectionMenus, MagicAndPuzzleShowTheSamePicturesButOpenDifferentActivities) {
  start();
  goTo("menu_magic");
  // find() returns a general display object. The cast relies on the tile being an image, which is
  // what gives it a path to compare.
  auto magic = std::static_pointer_cast<engine::Image>(harness->find("farm"));
  const std::string path = magic->path();
  tap("farm");
  harness->waitMs(2100);
  EXPECT_EQ(scene(), "magicPaint");
  tap("menu");
  harness->step();
  closeAd();
  goTo("menu_puzzle");
  EXPECT_EQ(std::static_pointer_cast<engine::Image>(harness->find("farm"))->path(), path);
  tap("wild");
  harness->waitMs(2100);
  EXPECT_EQ(scene(), "puzzle");
  // Each menu writes to its own field, so the later puzzle choice leaves the magic one alone.
  EXPECT_EQ(st().magicType, "farm");
  EXPECT_EQ(st().puzzleType, "wild");
}

TEST_F(SectionMenus, ActivitiesReturnToTheirMenuAndSetTheBackWord) {
  struct Case {
    std::string menu, tile, activity, word;
  };
  // The two writing activities keep the word "rate", the same one the menus set, while the others
  // put in a word of their own.
  const Case cases[] = {
      {"identify_menu", "capital", "LearnAlphabetBig", "identify"},
      {"menu_page", "shapes", "fennick", "trace"},
      {"menu_paint", "animal", "paint", "paint"},
      {"menu_magic", "city", "magicPaint", "magicPaint"},
      {"menu_puzzle", "city", "puzzle", "puzzle"},
      {"menu_write", "big", "write", "rate"},
      {"menu_writeword", "u", "word_write", "rate"},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    goTo(c.menu);
    tap(c.tile);
    harness->waitMs(2100);
    ASSERT_EQ(scene(), c.activity);
    EXPECT_EQ(st().backButtonStatus, c.word);
    tap("menu");
    harness->step();
    EXPECT_EQ(scene(), c.menu);
    EXPECT_EQ(st().backButtonStatus, "rate");
    // One app serves all the cases, so an ad left up here would still be there in the next menu.
    closeAd();
  }
}

TEST_F(SectionMenus, MusicStoppedByAnActivityIsRestartedByItsMenu) {
  start();
  goTo("identify_menu");
  ASSERT_TRUE(st().isSoundOn);
  tap("shapes");
  harness->waitMs(2100);
  EXPECT_EQ(scene(), "LearnShapes");
  // This activity stops the music and clears the flag along with it. The menu has to bring back
  // both, which is why flag and channel are checked as a pair.
  EXPECT_FALSE(st().isSoundOn);
  EXPECT_FALSE(app->audio().isChannelPlaying(1));
  tap("menu");
  harness->step();
  EXPECT_TRUE(st().isSoundOn);
  EXPECT_TRUE(app->audio().isChannelPlaying(1));
  // Paint leaves it playing.
  goTo("menu_paint");
  tap("pets");
  harness->waitMs(2100);
  EXPECT_TRUE(app->audio().isChannelPlaying(1));
}

TEST_F(SectionMenus, LaunchLinkElementsInTheMenus) {
  struct Case {
    std::vector<std::string> link;
    std::string menu;
    std::string expectScene;
    bool secondCleared;
  };
  // A second element that names a tile opens its activity at once and stays in the link for that
  // activity. One that names no tile, even an empty one, is cleared and the menu stays.
  const Case cases[] = {
      {{"identify"}, "identify_menu", "identify_menu", false},
      {{"identify", "big"}, "identify_menu", "identify_menu", true},
      {{"trace", ""}, "menu_page", "menu_page", true},
      {{"write", "numbers"}, "menu_write", "write", false},
      {{"paint", "pets"}, "menu_paint", "paint", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu + " " + std::to_string(c.link.size()));
    TearDown();
    dataDir = makeTempDir();
    start();
    // Set before the menu is entered, because entering is when the menu acts on the link.
    st().gotoLevelArr = shell::LaunchLevels(c.link);
    goTo(c.menu);
    harness->step();
    EXPECT_EQ(scene(), c.expectScene);
    // has(2) should hold only if the link had a second element and the menu kept it: true for
    // write and numbers, false for identify alone, false for identify and big.
    EXPECT_EQ(st().gotoLevelArr->has(2), c.link.size() > 1 && !c.secondCleared);
    if (c.expectScene == c.menu) {
      // Home stays hidden and inert; the tiles wait for the child.
      auto home = app->stage().sceneLayer()->findByName("home");
      ASSERT_TRUE(home);
      EXPECT_FALSE(home->isVisible);
      // Touched by position, because a tap by name needs a visible object.
      harness->press({120, 120});
      harness->release({120, 120});
      harness->step();
      EXPECT_EQ(scene(), c.menu);
    }
    EXPECT_EQ(adShows(), 0);
  }
}

TEST_F(SectionMenus, WriteWordsLinkGoesStraightOn) {
  start();
  // Watching starts before the menu is entered, since on this path the menu comes and goes within
  // a step or so.
  watchRemovals();
  st().gotoLevelArr = shell::LaunchLevels({"writeword", "e"});
  goTo("menu_writeword");
  harness->step();
  EXPECT_EQ(scene(), "word_write");
  EXPECT_EQ(st().wordType, "e");
  EXPECT_FALSE(removed.contains("loading"));  // never made on this path
  EXPECT_TRUE(removed.contains("title"));
}

TEST_F(SectionMenus, TracePanelDeletesRecordingsAndKeepsTheFolders) {
  start();
  for (const char* sub : {"capital", "small"}) {
    fs::create_directories(docs(std::string("recordings/") + sub));
    std::ofstream(docs(std::string("recordings/") + sub + "/1.wav")) << "x";
  }
  goTo("menu_page");
  auto clear = harness->find("clear");
  ASSERT_TRUE(clear);
  EXPECT_DOUBLE_EQ(clear->x, 904);
  // The button's place depends on its own height: one 60 units high would sit at y 100.
  EXPECT_DOUBLE_EQ(clear->y, clear->height() + 40);
  EXPECT_FALSE(harness->find("deletePage"));
  EXPECT_FALSE(harness->find("yes"));

  tap("clear");
  EXPECT_TRUE(harness->find("deletePage"));
  EXPECT_TRUE(harness->find("yes"));
  EXPECT_FALSE(harness->find("clear"));
  tap("no");
  EXPECT_FALSE(harness->find("deletePage"));
  EXPECT_TRUE(harness->find("clear"));

  tap("clear");
  // The panel takes touches that land on it: the tile under it is never chosen.
  harness->press({512, 250});
  harness->release({512, 250});
  // Longer than the two seconds a chosen tile needs to open its activity, so a tile picked through
  // the panel would show up as a scene change.
  harness->waitMs(2100);
  EXPECT_EQ(scene(), "menu_page");
  EXPECT_DOUBLE_EQ(harness->find("number")->y, 250);
  EXPECT_TRUE(harness->find("deletePage"));
  tap("yes");
  // The files are gone as soon as the tap returns, with no frame run in between.
  EXPECT_FALSE(fs::exists(docs("recordings/capital/1.wav")));
  EXPECT_FALSE(fs::exists(docs("recordings/small/1.wav")));
  EXPECT_TRUE(fs::is_directory(docs("recordings/capital")));
  EXPECT_FALSE(harness->find("deletePage"));
  EXPECT_TRUE(harness->find("clear"));

  // A tile outside the panel works while it is up, and hides the delete button.
  tap("clear");
  // Only pressed so far: the delete button has to vanish at the press, while the panel stays up.
  harness->press(at("patterns"));
  EXPECT_FALSE(harness->find("clear"));
  EXPECT_TRUE(harness->find("deletePage"));
  harness->release(at("patterns"));
  harness->waitMs(2100);
  EXPECT_EQ(scene(), "fennick");
  EXPECT_EQ(st().drawType, "patterns");
}

// A touch belongs to what it began on: the lift of the menu button's press lands on the
// Trace menu's delete button, and slides end on Yes; none of them may act.
TEST_F(SectionMenus, TouchesActOnlyWhereTheyBegan) {
  // Both runs matter. With an ad up its veil could catch the lift, so only the run without one
  // shows that the delete button itself ignores it.
  for (bool simulator : {true, false}) {  // the simulator shows no ad
    SCOPED_TRACE(simulator ? "no ad" : "with the ad");
    TearDown();
    dataDir = makeTempDir();
    start({.simulator = simulator});
    fs::create_directories(docs("recordings/capital"));
    std::ofstream(docs("recordings/capital/1.wav")) << "x";
    goTo("menu_page");
    tap("number");
    harness->waitMs(2100);
    ASSERT_EQ(scene(), "fennick");
    // Noted before the press, because the activity and its menu button give way to the menu as
    // soon as it is pressed.
    const engine::Point menu = at("menu");
    harness->press(menu);
    // The menu button acts on the press, so the finger is still down when the Trace menu appears
    // and the lift arrives there.
    ASSERT_EQ(scene(), "menu_page");
    ASSERT_TRUE(harness->find("clear"));
    ASSERT_TRUE(engine::Harness::centreOf(*harness->find("clear")).y > 0);
    harness->release(menu);
    harness->step();
    EXPECT_FALSE(harness->find("deletePage")) << "the lift opened the delete panel";
    // An ad brought up by that press stays until it is tapped.
    EXPECT_EQ(app->ads().isShowing(), !simulator);
    // A long wait shows that the ad does not close by itself after a while.
    harness->waitMs(3000);
    EXPECT_EQ(app->ads().isShowing(), !simulator);
    if (!simulator) {
      tap("adVeil");
      EXPECT_FALSE(app->ads().isShowing());
    }

    // A slide from the panel onto Yes deletes nothing.
    tap("clear");
    // Goes down on the panel and is lifted on Yes. Had Yes acted on the lift alone, the recording
    // would be gone.
    harness->press({512, 250});
    harness->moveTo(at("yes"));
    harness->release(at("yes"));
    EXPECT_TRUE(fs::exists(docs("recordings/capital/1.wav")));
    EXPECT_TRUE(harness->find("deletePage"));
    tap("no");
  }
}

// Two taps handled in one frame open one section: the home scene takes one choice a visit.
TEST_F(SectionMenus, TheHomeSceneTakesOneChoiceAVisit) {
  start();
  goTo("back");
  // Both points are looked up first, since the first tap may already start leaving the scene.
  const engine::Point identify = at("identify"), trace = at("trace");
  for (const engine::Point p : {identify, trace}) {
    // Sent straight to the input, with no frame run between the two taps, so that both are handled
    // before the scene can change.
    app->input().pointerDown(1, p);
    app->input().pointerUp(1, p);
  }
  harness->step(2);
  EXPECT_EQ(scene(), "identify_menu");
  const auto shown = screens();
  // The final scene alone could hide a short visit to the second menu. The analytics log would
  // still list its screen.
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                          [](const std::string& s) { return s.ends_with("Trace"); }),
            0);
  goTo("back");  // a new visit chooses again
  tap("trace");
  harness->step();
  EXPECT_EQ(scene(), "menu_page");
}

TEST_F(SectionMenus, ASlideFromTheRatePageVeilOntoExitDoesNothing) {
  start();
  goTo("menu_page");
  shell::showRatePage(*app);
  harness->step();
  const engine::Point exit = at("exit");
  harness->press({exit.x, exit.y - 150});  // on the veil above the panel's buttons
  harness->moveTo(exit);
  harness->release(exit);
  harness->step();
  EXPECT_FALSE(app->engine().exitRequested());
  EXPECT_TRUE(shell::isRatePageUp(*app));
  // The exit button does work when the touch starts on it, so the slide was ignored for where it
  // began and not because the button was dead.
  tap("exit");  // a press of its own does
  EXPECT_TRUE(app->engine().exitRequested());
}

// Home -> menu: no ad; activity -> menu: one; home button -> home -> menu: none again.
TEST_F(SectionMenus, AdRule) {
  struct Case {
    std::string menu, tile;
    bool simulator;
    int shows;
  };
  const Case cases[] = {
      {"identify_menu", "colors", false, 1},  // built when entered
      {"menu_paint", "plants", false, 1},     // built when created
      {"menu_magic", "farm", false, 1},      {"menu_page", "object", false, 1},
      {"menu_paint", "plants", true, 0},  // the simulator shows none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu + (c.simulator ? " simulator" : ""));
    TearDown();
    dataDir = makeTempDir();
    start({.simulator = c.simulator});
    goTo("back");
    // Goes in through the home scene's own button, as a child would. The last branch serves
    // menu_page, whose button is called trace.
    tap(c.menu == "identify_menu" ? "identify"
        : c.menu == "menu_paint"  ? "paint"
        : c.menu == "menu_magic"  ? "magic"
                                  : "trace");
    harness->step();
    ASSERT_EQ(scene(), c.menu);
    EXPECT_EQ(adShows(), 0);
    tap(c.tile);
    harness->waitMs(2100);
    tap("menu");
    harness->step();
    ASSERT_EQ(scene(), c.menu);
    EXPECT_EQ(adShows(), c.shows);
    for (const auto& r : app->ads().requests()) {
      // Holds for each request and not just the ones that show an ad, so loading requests are
      // covered as well.
      EXPECT_TRUE(r.childDirected);
    }
    closeAd();
    tap("home");
    harness->step();
    EXPECT_EQ(scene(), "back");
    goTo(c.menu);
    // adShows() counts from the start of the app, so an unchanged number means no new ad. For
    // identify_menu the count runs 0, 1, 1.
    EXPECT_EQ(adShows(), c.shows);  // the home button made the entry free of ads again
  }
}

// The back key during the animation opens the rate page; only three menus close it.
TEST_F(SectionMenus, RatePageOpenedDuringTheAnimation) {
  struct Case {
    std::string menu, tile;
    bool closes;
  };
  const Case cases[] = {
      {"identify_menu", "number", true}, {"menu_page", "capital", true},
      {"menu_writeword", "o", true},     {"menu_magic", "wild", false},
      {"menu_puzzle", "wild", false},    {"menu_paint", "pets", false},
      {"menu_write", "big", false},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    goTo(c.menu);
    tap(c.tile);
    // Long enough for the animation to be under way and far too short for it to finish. The 2000
    // ms that follow carry it past the scene change.
    harness->waitMs(100);
    shell::showRatePage(*app);
    harness->waitMs(2000);
    // The open page does not hold up the animation: the activity still starts beneath it.
    EXPECT_NE(scene(), c.menu);
    EXPECT_EQ(shell::isRatePageUp(*app), !c.closes);
    // For the menus that leave the page up, it has to go before the next case opens its own.
    shell::removeRatePage(*app);
  }
}

TEST_F(SectionMenus, YesWithNoRecordingsStillShowsTheToast) {
  start();
  goTo("menu_page");
  tap("clear");
  tap("yes");
  // No recordings folder was made in this test, so Yes has nothing to delete and must still answer
  // the child.
  auto& toasts = app->module<shell::Toast>();
  EXPECT_EQ(toasts.count(), 1u);
  auto text = app->stage().overlayLayer()->findByName("toast");
  ASSERT_TRUE(text);
  bool found = false;
  for (const auto& child : std::static_pointer_cast<engine::Group>(text)->children()) {
    // The toast is a group of several objects. The cast gives null for those that are not text,
    // which skips them.
    if (auto t = std::dynamic_pointer_cast<engine::Text>(child)) {
      found = found || t->text.get() == "Recorded audio files deleted successfully.";
    }
  }
  EXPECT_TRUE(found);
  harness->waitMs(2200);
  // The toast counts until its fade is over: still there at 2200 ms, gone by 2300.
  EXPECT_EQ(toasts.count(), 1u);  // fading out
  harness->waitMs(100);
  EXPECT_EQ(toasts.count(), 0u);
}

TEST_F(SectionMenus, NoDeletePanelOnAmazon) {
  start({.deviceName = "Amazon"});
  goTo("menu_page");
  // Searches the scene layer directly, which also finds hidden objects, so this shows that the
  // panel was never made and not merely hidden.
  for (const char* name : {"clear", "deletePage", "yes", "no"})
    EXPECT_EQ(app->stage().sceneLayer()->findByName(name), nullptr) << name;
}

}  // namespace
}  // namespace menus_test
