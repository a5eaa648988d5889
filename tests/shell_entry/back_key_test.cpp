// The back key by `backButtonStatus`, the exit alert, the rate page, interstitials by
// platform and mode, and the system events.

#include "shell/back_key.h"

#include <gtest/gtest.h>

#include "app_rig.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "shell/ads.h"
#include "shell/rate_page.h"

namespace shell::testing {
namespace {

// One row pairs a value for `backButtonStatus` with the one outcome a back key must give. The
// outcomes exclude each other: for `Nothing`, neither the rate page nor the exit alert may be up.
struct BackCase {
  std::string status;
  enum { RatePage, ExitAlert, Nothing } gives;
};

class BackKey : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackKey, GivesWhatTheStatusSays) {
  const BackCase& c = GetParam();
  AppRig rig;
  rig.start();
  // Set after `start()`, because start-up leaves its own value in this field: "rate" for the
  // signed-in user of the default rig.
  rig.st().backButtonStatus = c.status;
  ASSERT_TRUE(rig.harness->key("back").ok());
  // Each check compares against the expected outcome, so every row also proves that the other page
  // is absent. For "identify" the first right-hand side is false and the second true; for "foo"
  // both are false.
  EXPECT_EQ(isRatePageUp(*rig.app), c.gives == BackCase::RatePage);
  EXPECT_EQ(isExitAlertUp(*rig.app), c.gives == BackCase::ExitAlert);
  EXPECT_EQ(rig.app->alerts().openCount(), c.gives == BackCase::ExitAlert ? 1u : 0u);
  if (c.gives == BackCase::ExitAlert) {
    EXPECT_TRUE(rig.find("alertButton2"));
    // A second back key opens no second alert; "NO" returns to the activity as it was.
    ASSERT_TRUE(rig.harness->key("back").ok());
    EXPECT_EQ(rig.app->alerts().openCount(), 1u);
    // `alertButton1` is "NO". The status must survive it, since the next back key is judged by the
    // same field.
    ASSERT_TRUE(rig.harness->tap("alertButton1").ok());
    EXPECT_FALSE(isExitAlertUp(*rig.app));
    EXPECT_FALSE(rig.app->engine().exitRequested());
    EXPECT_EQ(rig.st().backButtonStatus, c.status);
  }
}

// The words are matched exactly. "Rate" differs from "rate" only by its capital and gives nothing,
// as do the empty status and an unknown word.
INSTANTIATE_TEST_SUITE_P(Statuses, BackKey,
                         ::testing::Values(BackCase{"rate", BackCase::RatePage},
                                           BackCase{"identify", BackCase::ExitAlert},
                                           BackCase{"spell", BackCase::ExitAlert},
                                           BackCase{"trace", BackCase::ExitAlert},
                                           BackCase{"magicPaint", BackCase::ExitAlert},
                                           BackCase{"paint", BackCase::ExitAlert},
                                           BackCase{"puzzle", BackCase::ExitAlert},
                                           BackCase{"Rate", BackCase::Nothing},
                                           BackCase{"", BackCase::Nothing},
                                           BackCase{"foo", BackCase::Nothing}));

// Events go straight to `Input` instead of through the harness, so that the phase can be chosen
// and the return value seen. True means handled, which is required even of keys that do nothing
// here.
TEST(BackKeyEvents, EveryKeyIsHandledAndOnlyBackGoingDownActs) {
  AppRig rig;
  rig.start();
  engine::Input& input = rig.app->input();
  EXPECT_TRUE(input.deliverKey({"a", engine::KeyPhase::Down}));
  EXPECT_TRUE(input.deliverKey({"return", engine::KeyPhase::Up}));
  EXPECT_TRUE(input.deliverKey({"back", engine::KeyPhase::Up}));
  EXPECT_TRUE(input.deliverKey({"b", engine::KeyPhase::Down})) << "not the simulator";
  // Checked between the four events that must not act and the one that must. After the last
  // delivery the page is up and could no longer show which event opened it.
  EXPECT_FALSE(isRatePageUp(*rig.app));
  EXPECT_TRUE(input.deliverKey({"back", engine::KeyPhase::Down}));
  EXPECT_TRUE(isRatePageUp(*rig.app));
}

TEST(BackKeyEvents, InTheSimulatorBIsTheBackKey) {
  AppRig rig({.simulator = true});
  rig.start();
  ASSERT_TRUE(rig.harness->key("b").ok());
  EXPECT_TRUE(isRatePageUp(*rig.app));
}

TEST(ExitAlert, YesDeliversTheExitEventWhichClosesTheAppDatabase) {
  AppRig rig;
  rig.start();
  // The test needs an open database, whatever start-up left behind. One that is already open is
  // kept; otherwise a scratch one is made in the rig's data folder, so that the closing check at
  // the end has something to prove.
  if (!rig.st().globalDb || !rig.st().globalDb->isOpen()) {
    auto db = engine::Database::open(rig.dataDir + "/exit-test.db");
    ASSERT_TRUE(db.ok());
    rig.st().globalDb.emplace(std::move(*db));
  }
  // Any status that gives the exit alert would do; "rate" would bring up the rate page, which has
  // no `alertButton2`.
  rig.st().backButtonStatus = "puzzle";
  ASSERT_TRUE(rig.harness->key("back").ok());
  ASSERT_TRUE(rig.harness->tap("alertButton2").ok());
  EXPECT_TRUE(rig.app->engine().exitRequested());
  // `globalDb` still holds its object after the exit; the handler closes the database but does not
  // empty the field, so it can be asked here whether it is open.
  EXPECT_FALSE(rig.st().globalDb->isOpen());
}

// Each test begins with the rate page already up. This relies on start-up leaving the status at
// "rate". A failed assertion in `SetUp` makes the test body be skipped.
class RatePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.start();
    ASSERT_TRUE(rig.harness->key("back").ok());
  }
  AppRig rig;
};

TEST_F(RatePageTest, FiveObjectsPlacedByTheFormulasOnTheOverlayLayer) {
  // Twice: one page, built anew.
  ASSERT_TRUE(rig.harness->key("back").ok());
  // The page was opened in `SetUp` and again just now, so a count of one each shows that the
  // second opening replaced the first page and did not stack another on it.
  EXPECT_EQ(rig.count("rateVeil"), 1u);
  EXPECT_EQ(rig.count("ratePanel"), 1u);
  EXPECT_EQ(rig.count("rate"), 1u);
  EXPECT_EQ(rig.count("exit"), 1u);
  EXPECT_EQ(rig.count("cancel"), 1u);

  // Looked up after the second back key, so these are the objects of the page now shown and not of
  // the one it replaced.
  auto veil = rig.find("rateVeil"), panel = rig.find("ratePanel"), rate = rig.find("rate"),
       exit = rig.find("exit"), cancel = rig.find("cancel");
  ASSERT_TRUE(veil && panel && rate && exit && cancel);
  const auto& layer = rig.app->stage().overlayLayer();
  for (const auto& o : {veil, panel, rate, exit, cancel}) EXPECT_EQ(o->parent(), layer.get());
  // Drawn in this order: veil, panel, rate, exit, close.
  EXPECT_LT(layer->indexOf(veil.get()), layer->indexOf(panel.get()));
  EXPECT_LT(layer->indexOf(panel.get()), layer->indexOf(rate.get()));
  EXPECT_LT(layer->indexOf(rate.get()), layer->indexOf(exit.get()));
  EXPECT_LT(layer->indexOf(exit.get()), layer->indexOf(cancel.get()));

  EXPECT_DOUBLE_EQ(veil->width(), 1024);
  EXPECT_DOUBLE_EQ(veil->height(), 1024);
  EXPECT_DOUBLE_EQ(veil->alpha, 0.8);
  EXPECT_DOUBLE_EQ(veil->x, 512);
  EXPECT_DOUBLE_EQ(veil->y, 342);
  EXPECT_DOUBLE_EQ(panel->x, 512);
  EXPECT_DOUBLE_EQ(panel->y, 342);
  const double pw = panel->width(), ph = panel->height();
  // The buttons are placed from the measured sizes, so other pictures move them. With a 600 x 400
  // panel and 150 x 70 buttons: x = 512 - 300 + 150 = 362 and y = 352 + 200 - 70 = 482. The y
  // formula starts from 352, ten below the panel's own 342.
  EXPECT_DOUBLE_EQ(rate->x, 512 - pw / 2 + rate->width());
  EXPECT_DOUBLE_EQ(rate->y, 352 + ph / 2 - rate->height());
  // Exit has a fixed x, unlike rate. 662 lies 150 to the right of the middle at 512, just as 362
  // lies 150 to the left, so the symmetry holds only for pictures of these sizes.
  EXPECT_DOUBLE_EQ(exit->x, 662);
  EXPECT_DOUBLE_EQ(exit->y, rate->y);
  EXPECT_DOUBLE_EQ(cancel->xScale, 1.2);
  EXPECT_DOUBLE_EQ(cancel->yScale, 1.2);
  // Close sits 50 in from the panel's top right corner: with the 600 x 400 panel that is 512 + 300
  // - 50 = 762 across and 342 - 200 + 50 = 192 down.
  EXPECT_DOUBLE_EQ(cancel->x, 512 + pw / 2 - 50);
  EXPECT_DOUBLE_EQ(cancel->y, 342 - ph / 2 + 50);
  // With the shipped pictures (600 x 400 panel, 150 x 70 buttons) the page is symmetric.
  EXPECT_DOUBLE_EQ(rate->x, 362);
  EXPECT_DOUBLE_EQ(rate->y, 482);
}

TEST_F(RatePageTest, RateOpensTheStoreAndStaysCancelRemoves) {
  ASSERT_TRUE(rig.harness->tap("rate").ok());
  // The whole list is compared, so a tap that opened the link twice would fail as well.
  EXPECT_EQ(rig.harness->urlOpener().opened,
            std::vector<std::string>{"https://store.example/android"});
  EXPECT_TRUE(isRatePageUp(*rig.app));
  ASSERT_TRUE(rig.harness->tap("cancel").ok());
  EXPECT_FALSE(isRatePageUp(*rig.app));
  // Each object is looked up by name, because `isRatePageUp` alone would not show which of the
  // five had been left behind.
  for (const char* name : {"rateVeil", "ratePanel", "rate", "exit", "cancel"})
    EXPECT_FALSE(rig.find(name)) << name;
  EXPECT_FALSE(rig.app->engine().exitRequested());
}

TEST_F(RatePageTest, ExitEndsTheAppAndTakesThePageDown) {
  ASSERT_TRUE(rig.harness->tap("exit").ok());
  EXPECT_TRUE(rig.app->engine().exitRequested());
  EXPECT_FALSE(isRatePageUp(*rig.app));
}

class PlainScene : public engine::Scene {};

TEST_F(RatePageTest, SwallowsTouchesAndSurvivesASceneChange) {
  // One counter serves both handlers, so either a raw touch or a finished tap that gets through
  // the page makes it non-zero.
  int under = 0;
  auto target = rig.app->stage().newRect(nullptr, 100, 100, 150, 150);
  target->onTouch = [&](engine::TouchEvent&) { return ++under, true; };
  target->onTap = [&](engine::TapEvent&) { return ++under, true; };
  rig.harness->tap(engine::Point{100, 100});  // on the veil
  rig.harness->tap(engine::Point{512, 300});  // on the panel
  EXPECT_EQ(under, 0);

  // The page hangs on the stage's overlay layer and not in a scene's own view, so changing scenes
  // must leave it alone. The three steps let the change run before the result is read.
  rig.app->scenes().registerScene("plain", [] { return std::make_unique<PlainScene>(); });
  rig.app->scenes().gotoScene("plain");
  rig.harness->step(3);
  EXPECT_EQ(rig.harness->currentScene(), "plain");
  EXPECT_TRUE(rig.find("rateVeil"));
  EXPECT_TRUE(rig.find("cancel"));
}

TEST(StoreLinks, EachPlatformOpensItsOwn) {
  // Each device needs a rig of its own: the device name is fixed when the rig is built, and the
  // list of opened links must start empty.
  for (const char* device : {"Amazon", "Apple"}) {
    AppRig rig({.deviceName = device});
    rig.start();
    ASSERT_TRUE(rig.harness->key("back").ok());
    ASSERT_TRUE(rig.harness->tap("rate").ok());
    // `device` is a plain C string, so one side is made a `std::string`; comparing two pointers
    // would not compare the text.
    EXPECT_EQ(rig.harness->urlOpener().opened,
              std::vector<std::string>{std::string("https://store.example/") +
                                       (device == std::string("Amazon") ? "amazon" : "apple")});
  }
}

struct AdCase {
  std::string device;
  bool simulator;
  // Empty means that `showAd` is called without a mode, which must act like "load".
  std::string mode;
  std::string unit;  // "" nothing is shown
  bool preload;      // a load request 1000 ms later
};

class ShowAd : public ::testing::TestWithParam<AdCase> {};

TEST_P(ShowAd, ShowsAndPreloadsByPlatformAndMode) {
  const AdCase& c = GetParam();
  // `start()` is left out and only `initAds` runs. A full start-up can send a preload of its own
  // when the gate ends, and that would mix with the requests counted here.
  AppRig rig({.deviceName = c.device, .simulator = c.simulator, .signedIn = false});
  initAds(*rig.app);  // as the load-time steps do
  engine::Ads& ads = rig.app->ads();

  if (c.mode.empty())
    showAd(*rig.app);
  else
    showAd(*rig.app, c.mode);
  EXPECT_EQ(ads.isShowing(), !c.unit.empty());
  // The two waits put 1000 ms between them: the count is taken at 950 and again at 1050, so a
  // preload sent too early or too late is noticed.
  rig.harness->waitMs(950);
  const std::size_t before = ads.requests().size();
  rig.harness->waitMs(100);

  std::vector<std::string> kinds;
  for (const auto& r : ads.requests()) {
    EXPECT_EQ(r.unit, c.unit);
    EXPECT_TRUE(r.childDirected) << "every request, preload included";
    EXPECT_FALSE(r.testMode);
    kinds.push_back(r.kind);
  }
  // Built up from the row: Android without a mode gives "show" then "load", "now" gives "show"
  // alone, and the simulator gives an empty list. Comparing whole lists checks order and number
  // together.
  std::vector<std::string> expected;
  if (!c.unit.empty()) expected.push_back("show");
  if (!c.unit.empty() && c.preload) expected.push_back("load");
  EXPECT_EQ(kinds, expected);
  EXPECT_EQ(ads.requests().size() - before, c.preload && !c.unit.empty() ? 1u : 0u)
      << "the preload comes 1000 ms later";
}

// Amazon uses the Android unit. Only "now" drops the preload, and in the simulator nothing is
// requested, whatever the platform or mode.
INSTANTIATE_TEST_SUITE_P(PlatformsAndModes, ShowAd,
                         ::testing::Values(AdCase{"Android", false, "", "unit-android", true},
                                           AdCase{"Android", false, "load", "unit-android", true},
                                           AdCase{"Android", false, "now", "unit-android", false},
                                           AdCase{"Amazon", false, "", "unit-android", true},
                                           AdCase{"Apple", false, "", "unit-apple", true},
                                           AdCase{"Android", true, "", "", false},
                                           AdCase{"Apple", true, "load", "", false}));

TEST(SystemEvents, ResumeAfterAVideoShowsOneAdAndTheNextResumeNone) {
  AppRig rig;
  rig.start();
  engine::Ads& ads = rig.app->ads();
  engine::Input& input = rig.app->input();

  input.deliverAppEvent(engine::AppEvent::Suspend);
  input.deliverAppEvent(engine::AppEvent::Resume);
  EXPECT_FALSE(ads.isShowing()) << "no video was opened";

  // This flag is what makes a resume show an ad. Resuming clears it, so one opened video gives one
  // ad and later resumes give none.
  rig.st().isWebViewOpen = true;
  input.deliverAppEvent(engine::AppEvent::Suspend);
  input.deliverAppEvent(engine::AppEvent::Resume);
  EXPECT_TRUE(ads.isShowing());
  EXPECT_FALSE(rig.st().isWebViewOpen);
  // Taken after the ad was shown, because start-up may already have added a "load" of its own.
  // Only a request that arrives after this point counts as the preload.
  const std::size_t before = ads.requests().size();
  rig.harness->waitMs(1050);
  ASSERT_GT(ads.requests().size(), before);
  EXPECT_EQ(ads.requests().back().kind, "load");

  // The ad shown above must be closed first; otherwise `isShowing` would still be true for that
  // one and say nothing about the last resume.
  ads.close();
  input.deliverAppEvent(engine::AppEvent::Suspend);
  input.deliverAppEvent(engine::AppEvent::Resume);
  EXPECT_FALSE(ads.isShowing());
}

TEST(SystemEvents, ExitClosesTheAppDatabaseOnceOpenAndIsHarmlessOtherwise) {
  AppRig rig;
  rig.start();
  auto db = engine::Database::open(rig.dataDir + "/app.db");
  ASSERT_TRUE(db.ok());
  rig.st().globalDb.reset();
  rig.st().globalDb.emplace(std::move(*db));
  // The exit event is delivered within this call: the database is checked right after it, with no
  // frame stepped between.
  rig.app->engine().requestExit(0);
  EXPECT_FALSE(rig.st().globalDb->isOpen());

  // The second rig has no database at all, so the exit handler has to look whether `globalDb`
  // holds one before it closes it.
  AppRig never;
  never.start();
  never.st().globalDb.reset();
  never.app->engine().requestExit(0);
  EXPECT_TRUE(never.app->engine().exitRequested());
}

}  // namespace
}  // namespace shell::testing
