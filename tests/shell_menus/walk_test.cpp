// The whole walk from a signed-in start: intro and logo, the help pages, every section,
// every tile of every menu and back with each menu button, the rate page and the exit alert,
// with a screenshot of each screen.

#include "engine/audio/virtual/virtual_audio.h"
#include "menus_fixture.h"
#include "shell/back_key.h"
#include "shell/entry.h"
#include "shell/rate_page.h"
#include "shell/signed_in_session.h"
#include "tests/support/scene_rig.h"

namespace menus_test {
namespace {

struct MenuTiles {
  std::string button;  // on the home menus
  std::string menu;
  std::vector<std::string> tiles;
};

const MenuTiles kWalk[] = {
    {"trace", "menu_page", {"patterns", "number", "capital", "shapes", "object", "small"}},
    {"identify", "identify_menu", {"capital", "number", "shapes", "small", "counting", "colors"}},
    {"write", "menu_write", {"big", "small", "numbers"}},
    {"writeWord", "menu_writeword", {"a1", "a2", "e", "i", "o", "u"}},
    {"magic", "menu_magic", {"wild", "sea", "farm", "fairyland", "countryside", "city"}},
    {"puzzle", "menu_puzzle", {"wild", "sea", "farm", "fairyland", "countryside", "city"}},
    {"paint", "menu_paint", {"pets", "character", "animal", "plants", "objects", "landscape"}},
};

class Walk : public ::testing::Test {
 protected:
  void TearDown() override {
    harness.reset();
    app.reset();
    if (!dataDir.empty()) fs::remove_all(dataDir);
  }

  void shot(const std::string& what) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d_", ++shots);
    ASSERT_TRUE(harness->screenshot(shotDir + "/" + name + what + ".png")) << what;
  }
  void tap(const std::string& name) { ASSERT_TRUE(harness->tap(name)) << name; }
  std::string scene() { return app->scenes().currentName(); }
  void closeAd() {
    if (app->ads().isShowing()) app->ads().close();
    harness->step();
  }

  // A tile, its activity, and the activity's menu button back.
  void throughTile(const std::string& menu, const std::string& tile) {
    SCOPED_TRACE(menu + " " + tile);
    tap(tile);
    harness->waitMs(2050);
    ASSERT_NE(scene(), menu);
    shot(menu + "_" + tile + "_" + scene());
    tap("menu");
    harness->step();
    closeAd();
    ASSERT_EQ(scene(), menu);
  }

  std::string dataDir, shotDir;
  int shots = 0;
  std::unique_ptr<shell::App> app;
  std::unique_ptr<engine::Harness> harness;
};

TEST_F(Walk, EveryScreenFromASignedInStart) {
  dataDir = makeTempDir();
  shotDir = dataDir + "/screens";
  const std::string assets = std::string(FENNICK_SOURCE_DIR) + "/assets";
  const std::string key = "walk test file key";
  ASSERT_TRUE(shell::writeSignedInSession(
      {.dataDir = dataDir + "/data", .fileKey = key, .resourceDir = assets}));

  auto options = testing_support::headlessAppOptions(true, assets, dataDir + "/data");
  // Half size: every screen is still plain to see, and the walk draws four times fewer pixels.
  options.width = 512;
  options.height = 342;
  options.settingsJson = nlohmann::json{
      {"activationfilekey", key}, {"analyticsId", "walk"}, {"adUnitAndroid", "walk-unit"}};
  app = testing_support::createApp(options);
  ASSERT_TRUE(app);
  shell::registerStandInScenes(*app);
  shell::registerShellScenes(*app);
  harness = std::make_unique<engine::Harness>(app->engine());
  app->module<shell::EntryScript>().main();
  harness->step();

  // The intro: the sound, and the logo from the middle to its corner.
  ASSERT_EQ(app->module<shell::EntryScript>().gate(), shell::EntryScript::Gate::SignedIn);
  auto& audio = static_cast<engine::VirtualAudio&>(app->audio());
  bool intro = false;
  for (const auto& e : audio.log()) intro = intro || e.path.ends_with("complete.wav");
  EXPECT_TRUE(intro);
  auto logo = harness->find("logo");
  ASSERT_TRUE(logo);
  EXPECT_GT(logo->xScale, 3.5);
  shot("intro");
  harness->waitMs(500);
  shot("logo_moving");
  harness->waitMs(600);
  EXPECT_DOUBLE_EQ(logo->x, 190);
  EXPECT_DOUBLE_EQ(logo->xScale, 0.5);
  EXPECT_TRUE(app->audio().isChannelPlaying(1));
  shot("launch_menu");

  // Help pages.
  tap("help");
  harness->waitMs(750);
  shot("help_page1");
  tap("next");
  shot("help_page2");
  tap("close");
  harness->waitMs(450);

  // The back key on a menu opens the rate page.
  ASSERT_TRUE(harness->key("back"));
  EXPECT_TRUE(shell::isRatePageUp(*app));
  shot("rate_page");
  tap("cancel");
  EXPECT_FALSE(shell::isRatePageUp(*app));

  bool first = true;
  for (const MenuTiles& m : kWalk) {
    SCOPED_TRACE(m.menu);
    tap(m.button);
    harness->waitMs(first ? 1050 : 20);  // the launch menu shrinks away first
    first = false;
    ASSERT_EQ(scene(), m.menu);
    shot(m.menu);
    for (const auto& tile : m.tiles) throughTile(m.menu, tile);
    tap("home");
    harness->step();
    ASSERT_EQ(scene(), "back");
    shot("home");
  }

  // Spell: each mode, each category once.
  tap("spell");
  harness->step();
  ASSERT_EQ(scene(), "spellTypeMenu");
  shot("spellTypeMenu");
  const std::vector<std::string> page1 = {"a1", "a2", "e", "i", "o", "u"};
  const std::vector<std::string> page2 = {"wild",   "domestic", "water",
                                          "fruits", "veggie",   "objects"};
  for (const char* mode : {"learn", "practice", "test"}) {
    SCOPED_TRACE(mode);
    tap(mode);
    harness->step();
    ASSERT_EQ(scene(), "spell_menu");
    shot(std::string("spell_menu_") + mode);
    const std::string m = mode;
    if (m == "learn" || m == "test") {
      for (std::size_t i = 0; i < page1.size(); i += m == "test" ? 3 : 1)
        throughTile("spell_menu", page1[i]);
    }
    if (m == "practice" || m == "test") {
      tap("next");
      shot(std::string("spell_menu_page2_") + mode);
      for (std::size_t i = 0; i < page2.size(); i += m == "test" ? 3 : 1)
        throughTile("spell_menu", page2[i]);
    }
    tap("back");
    harness->step();
    ASSERT_EQ(scene(), "spellTypeMenu");
  }
  tap("home");
  harness->step();
  ASSERT_EQ(scene(), "back");

  // The back key in an activity asks whether to leave the app.
  tap("paint");
  harness->step();
  tap("pets");
  harness->waitMs(2050);
  ASSERT_EQ(scene(), "paint");
  ASSERT_TRUE(harness->key("back"));
  EXPECT_TRUE(shell::isExitAlertUp(*app));
  shot("exit_alert");
  tap("alertButton1");  // "NO"
  harness->step();
  EXPECT_FALSE(shell::isExitAlertUp(*app));
  EXPECT_FALSE(app->engine().exitRequested());
  std::printf("walk: %d screenshots in %s\n", shots, shotDir.c_str());
  if (std::getenv("FENNICK_KEEP_SCREENS")) dataDir.clear();  // look at them afterwards
}

// The notification that started the app is handled after the launch menu's checks, so its
// "queryglobals" asks for nothing more in that run.
TEST_F(Walk, ALaunchNotificationComesAfterThePollCheck) {
  dataDir = makeTempDir();
  const std::string assets = std::string(FENNICK_SOURCE_DIR) + "/assets";
  const std::string key = "walk test file key";
  ASSERT_TRUE(
      shell::writeSignedInSession({.dataDir = dataDir, .fileKey = key, .resourceDir = assets}));
  {
    auto folders = engine::Folders::open({assets, dataDir});
    ASSERT_TRUE(folders);
    ASSERT_TRUE(folders->write("version.txt", engine::BaseDir::Documents, "2"));
    ASSERT_TRUE(folders->write("customAd.txt", engine::BaseDir::Documents, "1700000000"));
  }
  auto options = testing_support::headlessAppOptions(false, assets, dataDir);
  options.settingsJson = nlohmann::json{{"activationfilekey", key}};
  auto n = engine::parseNotification(R"({"custom":{"queryglobals":"1"}})");
  ASSERT_TRUE(n);
  options.launchArgs.notification = *n;
  app = testing_support::createApp(options);
  ASSERT_TRUE(app);
  shell::registerStandInScenes(*app);
  shell::registerShellScenes(*app);
  app->module<shell::WallClock>().setSource([] { return std::int64_t{1700000100}; });
  harness = std::make_unique<engine::Harness>(app->engine());
  app->module<shell::EntryScript>().main();
  harness->step();

  ASSERT_NE(app->state().parseHandler, nullptr);
  int queries = 0;
  for (const auto& c : app->state().parseHandler->standInCalls())
    queries += c.operation == "queryGlobals";
  EXPECT_EQ(queries, 0);
  EXPECT_TRUE(app->state().appState.doQuerryGlobals);
}

}  // namespace
}  // namespace menus_test
