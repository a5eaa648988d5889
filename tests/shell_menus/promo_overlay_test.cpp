// The settings poll's promotion image over whatever is on screen.

#include "shell/promo_overlay.h"

#include <filesystem>

#include "menus_fixture.h"
#include "signin/account_handler.h"
#include "tests/support/local_stack.h"
#include "tests/support/scene_rig.h"

namespace {

using menus_test::MenusTest;

class PromoOverlayTest : public MenusTest {
 protected:
  // A real image in the caches folder under the poll's file name.
  void placePromo() {
    // Needs start() first, as the caches path comes from the app. Overwriting lets a test place
    // the file again.
    std::filesystem::copy_file(std::string(FENNICK_SOURCE_DIR) + "/assets/exit.png",
                               app->folders().path(engine::BaseDir::Caches) + "/glbpromoimg.png",
                               std::filesystem::copy_options::overwrite_existing);
  }
  shell::PromoOverlay& promo() { return app->module<shell::PromoOverlay>(); }
  engine::Bounds boundsOf(const std::string& name) {
    auto o = harness->find(name);
    EXPECT_TRUE(o) << name;
    return o ? o->contentBounds() : engine::Bounds{};
  }
};

TEST_F(PromoOverlayTest, CentredOverAVeilWithTheCloseButtonAtItsCorner) {
  start();
  placePromo();
  // The empty second argument means the promo has no click link.
  promo().show("glbpromoimg.png", "");
  harness->step();
  auto image = harness->find("promoImage");
  auto close = harness->find("promoClose");
  auto veil = harness->find("promoVeil");
  ASSERT_TRUE(image && close && veil);
  // The stage is 1024 by 684 units, so its middle is 512, 342.
  EXPECT_EQ(engine::Harness::centreOf(*image), (engine::Point{512, 342}));
  EXPECT_DOUBLE_EQ(veil->alpha, 0.7);
  const engine::Bounds b = boundsOf("promoImage");
  // y grows downwards, so this is the top right corner, with the button's centre 5 units in from
  // both edges. An image spanning x 272 to 752 would have it at x 747.
  EXPECT_EQ(engine::Harness::centreOf(*close), (engine::Point{b.xMax - 5, b.yMin + 5}));
  const engine::Bounds v = boundsOf("promoVeil");
  EXPECT_EQ(v.width(), 1024);
  EXPECT_EQ(v.height(), 684);
}

TEST_F(PromoOverlayTest, WithoutAClickLinkOnlyTheCloseButtonDoesAnything) {
  start();
  placePromo();
  promo().show("glbpromoimg.png", "");
  harness->step();
  const std::string sceneBefore = scene();
  tap("promoImage");
  harness->tap(engine::Point{20, 20});  // the veil swallows touches around the image
  // Extra frames, so that a late reaction to either touch would show before the checks.
  harness->step(5);
  EXPECT_TRUE(promo().isUp());
  EXPECT_TRUE(harness->urlOpener().opened.empty());
  EXPECT_EQ(scene(), sceneBefore);
  tap("promoClose");
  harness->step();
  EXPECT_FALSE(promo().isUp());
  EXPECT_FALSE(harness->find("promoImage"));
  EXPECT_FALSE(harness->find("promoVeil"));
  EXPECT_FALSE(harness->find("promoClose"));
}

TEST_F(PromoOverlayTest, TheClickLinkOpensOnReleaseAndTheImageStays) {
  start();
  placePromo();
  promo().show("glbpromoimg.png", "https://promo.example/buy?x=1");
  harness->step();
  tap("promoImage");
  harness->step();
  // Comparing the whole list shows that one tap opened one address, with its query string intact.
  EXPECT_EQ(harness->urlOpener().opened,
            (std::vector<std::string>{"https://promo.example/buy?x=1"}));
  EXPECT_TRUE(promo().isUp());
  // A second promo replaces the first: one image, one close button.
  promo().show("glbpromoimg.png", "");
  harness->step();
  // A second show() that left the first overlay up would give two of each here.
  EXPECT_EQ(harness->findAll("promoImage").size(), 1u);
  EXPECT_EQ(harness->findAll("promoClose").size(), 1u);
  EXPECT_EQ(harness->findAll("promoVeil").size(), 1u);
}

TEST_F(PromoOverlayTest, AFileThatIsNoImageShowsNothing) {
  start();
  // The name ends in .png but the content is text, so only reading the file can tell. The veil
  // must stay away too, or it would swallow touches with no picture to explain it.
  ASSERT_TRUE(app->folders().write("glbpromoimg.png", engine::BaseDir::Caches, "<html>"));
  promo().show("glbpromoimg.png", "https://promo.example/");
  harness->step();
  EXPECT_FALSE(promo().isUp());
  EXPECT_FALSE(harness->find("promoVeil"));
}

}  // namespace

// The launch menu's poll through the account handler against the local stack: the seeded
// "Globals" record's interval is stored and its promo image shown.
namespace {

// Builds its own app instead of using the fixture, because the poll has to go through the account
// handler and over HTTP to the local stack. The handler is shared through the app state,
// checkDataVersion() sends the poll, and the loop runs frames until the answer puts the promo up.
TEST(PromoFromTheStack, TheFirstPollStoresTheIntervalAndShowsThePromo) {
  testing_support::LocalStack stack;
  ASSERT_TRUE(stack.ok()) << stack.error();
  const std::string dir = menus_test::makeTempDir();
  auto options = testing_support::headlessAppOptions(false, testing_support::shippedAssets(), dir);
  options.settingsJson = stack.settings();
  std::unique_ptr<shell::App> app = testing_support::createApp(options);
  ASSERT_TRUE(app);
  {
    parse::ParseHandler& handler = app->module<signin::AccountHandler>().parseHandler();
    app->state().parseHandler = &handler;
    handler.init("");
    // Lives in this inner block so that it is gone before app.reset() destroys the engine it
    // drives.
    engine::Harness harness(app->engine());
    harness.step();

    shell::checkDataVersion(*app);  // a fresh data folder: the poll goes out at once
    // The deadline uses the real clock, since the replies come from a server and do not follow the
    // virtual clock. It only ends a hopeless wait: the check after the loop decides the result.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!app->module<shell::PromoOverlay>().isUp() && std::chrono::steady_clock::now() < end) {
      harness.step();
      app->http().wait(2);
    }
    ASSERT_TRUE(app->module<shell::PromoOverlay>().isUp());
    // The interval is kept as text, so it is compared with a string.
    EXPECT_EQ(handler.getPollFreq("usermsgPollFreq", "pollFreqTable"), "24");
    EXPECT_TRUE(app->folders().exists("customAd.txt", engine::BaseDir::Documents));
    EXPECT_EQ(app->module<shell::PromoOverlay>().clickUrl(),
              stack.setting("contentServer") + "/promo.html");
    auto image = harness.find("promoImage");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->contentBounds().width(), 480);  // the picture server's promo
    ASSERT_TRUE(harness.tap("promoClose"));
    harness.step();
    EXPECT_FALSE(harness.find("promoImage"));
    EXPECT_FALSE(harness.find("promoVeil"));
  }
  // The app goes first so that it no longer uses the folder when that is removed.
  app.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
