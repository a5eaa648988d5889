// Start-up and the sign-in gate: the load-time order for a signed-in user and for one who is
// not, the status words of the account layer, and the critical-error screen.

#include <gtest/gtest.h>

#include <algorithm>

#include "app_rig.h"
#include "engine/display/text.h"
#include "parse/parse_handler.h"
#include "shell/activity_indicator.h"
#include "shell/launch_menu.h"
#include "shell/progress.h"
#include "shell/rate_page.h"
#include "signin/account_handler.h"
#include "signin/database_handler.h"
#include "signin/user_registration.h"

namespace shell::testing {
namespace {

// Gives an empty string when the object is missing or is not a text, since the cast of a null
// pointer is null too. A comparison with the expected words then fails cleanly and does not crash.
std::string textOf(const engine::DisplayPtr& o) {
  auto t = std::dynamic_pointer_cast<engine::Text>(o);
  return t ? std::string(t->text.get()) : std::string();
}

// Every name in `order` appears in the steps, in that order (each found after the last).
void expectInOrder(AppRig& rig, const std::vector<std::string>& order) {
  const auto& steps = rig.steps();
  auto from = steps.begin();
  for (const std::string& step : order) {
    // The search starts just past the last match, so other steps may lie between the names, but
    // none may come too early. With steps a, b, c the order a, c passes and c, a fails at a.
    auto at = std::find(from, steps.end(), step);
    EXPECT_NE(at, steps.end()) << step << " missing or out of order";
    // Stops at the first name not found: `at + 1` would step past the end, and the names after it
    // would only repeat the failure.
    if (at == steps.end()) return;
    from = at + 1;
  }
}

TEST(StartUp, LateStepWordsAfterTheGateAreIgnored) {
  AppRig rig;
  rig.start();
  ASSERT_EQ(rig.app->module<EntryScript>().gate(), EntryScript::Gate::SignedIn);
  for (const char* word : {"LoginInProgress", "RegistrationInProgress"}) {
    stopProgressDialog(*rig.app, word);
    rig.harness->step();
    EXPECT_FALSE(rig.st().userRegistration->isVerifyOtpPageUp()) << word;
  }
}

TEST(StartUp, SignedInUserGetsTheLaunchMenuDuringTheLoadAndTheNotificationAfterIt) {
  AppRig rig({.notification = R"({"custom":{"queryglobals":"1"}})"});
  rig.start();

  expectInOrder(rig, {"appName1",
                      "parseHandler",
                      "toast",
                      "DatabaseHandler",
                      "userRegistration",
                      "ActivityIndicator",
                      "appState",
                      "ga",
                      "introSound",
                      "analyticsTag",
                      "App Launch",
                      "globals",
                      "ads",
                      "device",
                      "startApp",
                      "loadAppGlobalData",
                      "init",
                      "DatabaseHandler.init",
                      "onLoginComplete",
                      "DatabaseHandler.closeDb",
                      "loadInterstitial",
                      "createMainMenu",
                      "onNotification",
                      "register onNotification",
                      "register onSystemEvent",
                      "register onKeyEvent"});
  EXPECT_EQ(rig.stepAt("showUserSignupPage"), -1);
  EXPECT_FALSE(rig.st().userRegistration->isSignupPageUp());
  EXPECT_FALSE(rig.app->module<signin::DatabaseHandler>().isOpen());
  EXPECT_EQ(rig.app->module<EntryScript>().gate(), EntryScript::Gate::SignedIn);

  EXPECT_FALSE(rig.st().appState.appBg) << "the start background goes with the gate";
  EXPECT_FALSE(rig.find("start_bg"));
  EXPECT_NE(launchMenuScreen(*rig.app), nullptr);
  EXPECT_TRUE(rig.st().appState.doQuerryGlobals) << "the launch notification was handed on";
  ASSERT_TRUE(rig.st().usersessiondata);
  EXPECT_TRUE(rig.st().usersessiondata->isLoggedIn());
  EXPECT_EQ(rig.st().gAppGlobalData->lastloggedinuser(), kUser);
  EXPECT_EQ(rig.st().backButtonStatus, "rate");
  EXPECT_EQ(rig.st().appName1, "com.quenlark.Fennick");

  // Notifications that arrive while the app runs reach the handler too.
  ASSERT_TRUE(rig.app->push().deliver(R"({"custom":{"URL":"https://news.example/x"}})").ok());
  EXPECT_EQ(rig.harness->urlOpener().opened, std::vector<std::string>{"https://news.example/x"});
}

// The unit and the preload are separate expectations: a platform can have its ads service set up
// and still send no request when the gate ends.
struct PlatformCase {
  std::string device;
  bool simulator;
  std::string screen;     // the launch screen's name
  std::string unit;       // the unit the ads service was given ("" none)
  bool preloadAtGateEnd;  // loadInterstitial when the gate ends
};

class StartUpPlatform : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(StartUpPlatform, LaunchScreenAdUnitAndPreload) {
  const PlatformCase& c = GetParam();
  AppRig rig({.deviceName = c.device, .simulator = c.simulator});
  rig.start();
  // The log keeps its fields apart with tabs and ends each entry with a newline. Including both in
  // the search pins the whole screen name and not just a part of it.
  EXPECT_NE(rig.analyticsLog().find("\tscreen\t" + c.screen + "\n"), std::string::npos)
      << rig.analyticsLog();
  EXPECT_EQ(rig.app->ads().isInitialized(), !c.unit.empty());
  int loads = 0;
  for (const auto& r : rig.app->ads().requests()) {
    EXPECT_EQ(r.unit, c.unit);
    EXPECT_TRUE(r.childDirected);
    EXPECT_FALSE(r.testMode);
    // Adds one for each "load" request, as the comparison counts as 1 or 0.
    loads += r.kind == "load";
  }
  EXPECT_EQ(loads, c.preloadAtGateEnd ? 1 : 0);
  EXPECT_NE(launchMenuScreen(*rig.app), nullptr);
}

// Apple has a unit but no preload at the end of the gate. In the Android simulator the service is
// set up as well, yet no request goes out; `showAd` holds back there too.
INSTANTIATE_TEST_SUITE_P(
    Platforms, StartUpPlatform,
    ::testing::Values(PlatformCase{"Android", false, "Android App Launch", "unit-android", true},
                      PlatformCase{"Amazon", false, "Android App Launch", "unit-android", true},
                      PlatformCase{"Apple", false, "Apple App Launch", "unit-apple", false},
                      PlatformCase{"Android", true, "Android App Launch", "unit-android", false}));

TEST(StartUp, MissingAdUnitMeansNoAds) {
  nlohmann::json settings = testSettings();
  // Only the key for the rig's own platform is taken out. The service is then never initialised,
  // no request is made, and the launch menu must still come up.
  settings.erase("adUnitAndroid");
  AppRig rig({.settings = settings});
  rig.start();
  EXPECT_FALSE(rig.app->ads().isInitialized());
  EXPECT_TRUE(rig.app->ads().requests().empty());
  EXPECT_NE(launchMenuScreen(*rig.app), nullptr);
}

// What a finished sign-in leaves behind, as the sign-in operations will store it.
void storeSignedIn(AppRig& rig) {
  // Needs a rig that has been started, since the parse handler is made during the load.
  parse::ParseHandler& handler = *rig.st().parseHandler;
  // The app-global record is loaded, changed and saved back, so that its other fields keep what
  // start-up stored in them.
  auto global = handler.loadAppGlobalData();
  ASSERT_TRUE(global);
  global->setLastloggedinuser(kUser);
  ASSERT_TRUE(handler.saveAppGlobalData(*global));
  parse::SessionRecord session = parse::SessionRecord::fresh();
  session.setUsername(kUser);
  session.setIsLoggedIn(true);
  // Stored as true on purpose: the end of the gate must turn it to false, and the sign-in test
  // checks that both in memory and in the stored record.
  session.setIsFreshApp(true);
  ASSERT_TRUE(handler.saveUserSessionData(session));
}

TEST(SignInGate, NotSignedInUserSeesTheStartBackgroundUnderEachPageUntilSuccess) {
  AppRig rig({.signedIn = false, .notification = R"({"custom":{"queryglobals":"1"}})"});
  rig.start();
  signin::UserRegistration& reg = *rig.st().userRegistration;
  EntryScript& entry = rig.app->module<EntryScript>();

  EXPECT_EQ(entry.gate(), EntryScript::Gate::SigningIn);
  EXPECT_TRUE(reg.isSignupPageUp());
  EXPECT_TRUE(rig.find("signupPage"));
  EXPECT_TRUE(rig.find("start_bg"));
  EXPECT_TRUE(rig.app->module<signin::DatabaseHandler>().isOpen()) << "the country list reads it";
  EXPECT_EQ(launchMenuScreen(*rig.app), nullptr);
  // Handlers are there for the sign-in page too: the back key gives the rate page.
  EXPECT_GT(rig.stepAt("register onKeyEvent"), rig.stepAt("showUserSignupPage"));
  EXPECT_TRUE(rig.harness->key("back").ok());
  EXPECT_TRUE(isRatePageUp(*rig.app));
  removeRatePage(*rig.app);

  startProgressDialog(*rig.app, "Sending code");
  stopProgressDialog(*rig.app, "LoginInProgress");
  EXPECT_FALSE(reg.isSignupPageUp());
  EXPECT_TRUE(reg.isVerifyOtpPageUp());
  EXPECT_FALSE(rig.find("signupPage"));
  EXPECT_TRUE(rig.find("verifyOtpPage"));
  EXPECT_TRUE(rig.find("start_bg"));
  EXPECT_FALSE(rig.find("busyOverlay"));

  // A message keeps the state.
  stopProgressDialog(*rig.app, "Wrong code");
  EXPECT_TRUE(rig.find("verifyOtpPage"));
  EXPECT_EQ(entry.gate(), EntryScript::Gate::SigningIn);

  storeSignedIn(rig);
  startProgressDialog(*rig.app, "Verifying");
  stopProgressDialog(*rig.app, "LoginSuccess");
  rig.harness->step();

  EXPECT_EQ(entry.gate(), EntryScript::Gate::SignedIn);
  EXPECT_FALSE(rig.find("verifyOtpPage"));
  EXPECT_FALSE(rig.find("start_bg"));
  EXPECT_FALSE(rig.find("busyOverlay"));
  EXPECT_NE(launchMenuScreen(*rig.app), nullptr);
  EXPECT_EQ(textOf(rig.find("msgText")), "OTP verification succesful");
  expectInOrder(rig, {"onLoginComplete", "DatabaseHandler.closeDb", "createMainMenu", "showMsg",
                      "busy overlay removed"});
  EXPECT_EQ(rig.steps().back(), "busy overlay removed") << "the overlay goes last";
  ASSERT_TRUE(rig.st().usersessiondata);
  EXPECT_TRUE(rig.st().usersessiondata->isLoggedIn());
  EXPECT_FALSE(rig.st().usersessiondata->isFreshApp());
  // ... and stored so.
  EXPECT_FALSE(rig.st().parseHandler->loadUserSessionData(kUser).isFreshApp());
  EXPECT_FALSE(rig.app->module<signin::DatabaseHandler>().isOpen());

  // The bottom message lasts 3000 ms (+200).
  rig.harness->waitMs(3100);
  EXPECT_TRUE(rig.find("msgText"));
  rig.harness->waitMs(150);
  EXPECT_FALSE(rig.find("msgText"));

  // A late second success word changes nothing: one launch menu, one gate end.
  const auto before = rig.steps().size();
  stopProgressDialog(*rig.app, "RegistrationSuccess");
  EXPECT_EQ(rig.steps().size(), before);
  EXPECT_FALSE(rig.find("msgText"));
}

TEST(SignInGate, RegistrationInProgressOpensTheCodePageForANewUser) {
  AppRig rig({.signedIn = false});
  rig.start();
  stopProgressDialog(*rig.app, "RegistrationInProgress");
  EXPECT_TRUE(rig.st().userRegistration->isVerifyOtpPageUp());
  // Compared with a filled optional, so that an empty one fails too. Testing the optional as a
  // condition would only tell that it holds a value, not that the value is true.
  EXPECT_EQ(rig.st().userRegistration->otpVerifyStatus(), std::optional<bool>(true))
      << "a new user's code page";
  EXPECT_TRUE(rig.find("verifyOtpPage"));
}

TEST(SignInGate, SuccessWhenTheRecordCannotBeReadKeepsTheRecordsHeld) {
  AppRig rig({.signedIn = false});
  rig.start();
  storeSignedIn(rig);
  // The app-global file turns to rubbish and cannot be made again (its name is taken by a
  // folder now).
  const auto docs = std::filesystem::path(rig.app->folders().path(engine::BaseDir::Documents));
  std::filesystem::remove(docs / "appglobal.cfg");
  // The folder is given a child so that it is not empty: a plain remove of the name then fails,
  // and no file can be created in its place.
  std::filesystem::create_directories(docs / "appglobal.cfg" / "x");
  // Set in memory only. When this name is still there after the success word, the failed read has
  // not replaced the held record by an empty one.
  rig.st().gAppGlobalData->setLastloggedinuser(kUser);  // what the sign-in held
  stopProgressDialog(*rig.app, "LoginSuccess");
  ASSERT_TRUE(rig.st().gAppGlobalData);
  EXPECT_EQ(rig.st().gAppGlobalData->lastloggedinuser(), kUser);
  EXPECT_TRUE(rig.st().usersessiondata->isLoggedIn());
  EXPECT_NE(launchMenuScreen(*rig.app), nullptr);
}

// stopProgressDialog with a message: the second argument, and only the boolean true,
// selects the alert; everything else gives the 6000 ms bottom message.
struct StopCase {
  // Also used as the last part of the test's name, so it must be unique and made of letters and
  // digits only.
  std::string name;
  // The call is kept as a function because the rows pass different types as the second argument: a
  // boolean, a number, a text, or none at all.
  std::function<void(App&)> call;
  bool alert;
  bool message;
};

class StopProgressDialog : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopProgressDialog, ActsOnTheStatusAndRemovesTheOverlayLast) {
  const StopCase& c = GetParam();
  AppRig rig({.signedIn = false});
  rig.start();
  startProgressDialog(*rig.app, "Please wait");
  ASSERT_TRUE(rig.find("busyOverlay"));

  c.call(*rig.app);
  rig.harness->step();

  EXPECT_FALSE(rig.find("busyOverlay"));
  // The state must let go of the overlay too, not only take it off the screen.
  EXPECT_FALSE(rig.st().activityIndicator);
  EXPECT_EQ(rig.app->alerts().openCount(), c.alert ? 1u : 0u);
  if (c.alert) {
    EXPECT_EQ(textOf(rig.find("alertTitle")), "Alert!");
    EXPECT_EQ(textOf(rig.find("alertMessage")), "Bad number");
    EXPECT_TRUE(rig.find("alertButton1"));
    // One button only: the message alert asks for no choice, unlike the exit alert.
    EXPECT_FALSE(rig.find("alertButton2"));
  }
  EXPECT_EQ(static_cast<bool>(rig.find("msgText")), c.message);
  if (c.message) {
    EXPECT_EQ(textOf(rig.find("msgText")), "Bad number");
    // The message is due at 6000 + 200 = 6200 ms, so it is still up after 6100 and gone after
    // another 150.
    rig.harness->waitMs(6100);
    EXPECT_TRUE(rig.find("msgText"));
    rig.harness->waitMs(150);
    EXPECT_FALSE(rig.find("msgText"));
  }
  // No status here is a page change.
  EXPECT_TRUE(rig.st().userRegistration->isSignupPageUp());
  EXPECT_FALSE(rig.st().userRegistration->isVerifyOtpPageUp());
  EXPECT_TRUE(rig.find("signupPage"));
}

// "Number3000" is held to the same 6100 ms check as the others, which shows that the number is not
// taken as a duration. "Text" passes the word "true", which is not the boolean and so selects no
// alert.
INSTANTIATE_TEST_SUITE_P(
    Statuses, StopProgressDialog,
    ::testing::Values(
        StopCase{"Empty", [](App& a) { stopProgressDialog(a, "", true); }, false, false},
        StopCase{"AlertTrue", [](App& a) { stopProgressDialog(a, "Bad number", true); }, true,
                 false},
        StopCase{"False", [](App& a) { stopProgressDialog(a, "Bad number", false); }, false, true},
        StopCase{"NoSecond", [](App& a) { stopProgressDialog(a, "Bad number"); }, false, true},
        StopCase{"Number3000", [](App& a) { stopProgressDialog(a, "Bad number", 3000); }, false,
                 true},
        StopCase{"Text", [](App& a) { stopProgressDialog(a, "Bad number", "true"); }, false, true}),
    [](const auto& info) { return info.param.name; });

TEST(StopProgressDialogWord, WrongCaseSuccessWordDoesNotEndTheGate) {
  AppRig rig({.signedIn = false});
  rig.start();
  // Status words are matched with their capitals. A near miss counts as an ordinary message, so it
  // appears on the screen and the gate stays where it was.
  stopProgressDialog(*rig.app, "loginsuccess");
  EXPECT_EQ(rig.app->module<EntryScript>().gate(), EntryScript::Gate::SigningIn);
  EXPECT_EQ(textOf(rig.find("msgText")), "loginsuccess");
  EXPECT_EQ(launchMenuScreen(*rig.app), nullptr);
}

TEST(StartProgressDialog, TwoStartsLeaveOneOverlayWithTheSecondCaption) {
  AppRig rig({.signedIn = false});
  rig.start();
  startProgressDialog(*rig.app, "First");
  startProgressDialog(*rig.app, "Second");
  rig.harness->step();
  EXPECT_EQ(rig.count("busyOverlay"), 1u);
  EXPECT_EQ(rig.count("busySpinner"), 1u);
  // Asserted before the caption is read: with two captions up, `find` could return either one.
  ASSERT_EQ(rig.count("busyCaption"), 1u);
  EXPECT_EQ(textOf(rig.find("busyCaption")), "Second");
  stopProgressDialog(*rig.app, "");
  EXPECT_EQ(rig.count("busyOverlay"), 0u);
  EXPECT_EQ(rig.count("busyCaption"), 0u);
}

TEST(CriticalError, NoAppGlobalRecordStopsTheGateButNotTheLoad) {
  AppRig rig({.signedIn = false});
  // A folder in the record's place can be neither read nor replaced: nothing can be had.
  std::filesystem::create_directories(rig.dataDir + "/documents/appglobal.cfg");
  rig.start();

  auto error = std::dynamic_pointer_cast<engine::Text>(rig.find("criticalError"));
  ASSERT_TRUE(error);
  EXPECT_EQ(std::string(error->text.get()),
            "Critical Error - should not happen. Something got completely wrong here....");
  EXPECT_EQ(error->style->fontSize, 24);
  EXPECT_EQ(error->x.get(), 500);
  EXPECT_EQ(error->y.get(), 300);
  EXPECT_TRUE(rig.find("start_bg")) << "over the start background";
  // Readable on any background: wrapped inside the content area, on a dark panel under it.
  const engine::Size size = error->measured();
  EXPECT_LE(size.width, 1024 - 2 * 24);
  auto panel = std::dynamic_pointer_cast<engine::Rect>(rig.find("criticalErrorPanel"));
  ASSERT_TRUE(panel);
  EXPECT_GE(panel->width(), size.width);
  EXPECT_GE(panel->height(), size.height);
  EXPECT_EQ(panel->x.get(), 500);
  EXPECT_EQ(panel->y.get(), 300);
  const engine::Color fill = panel->fill->color;
  EXPECT_LT(fill.r + fill.g + fill.b, 0.6f);
  EXPECT_GT(fill.a, 0.85f);
  EXPECT_FALSE(rig.find("signupPage"));
  EXPECT_EQ(launchMenuScreen(*rig.app), nullptr);
  EXPECT_EQ(rig.stepAt("init"), -1);
  EXPECT_EQ(rig.app->module<EntryScript>().gate(), EntryScript::Gate::Failed);

  // The load went on: the handlers are there, and exit with no database open is fine.
  EXPECT_GT(rig.stepAt("register onKeyEvent"), rig.stepAt("criticalError"));
  EXPECT_TRUE(rig.harness->key("back").ok());
  EXPECT_TRUE(isRatePageUp(*rig.app));
  stopProgressDialog(*rig.app, "LoginSuccess");
  EXPECT_EQ(launchMenuScreen(*rig.app), nullptr);
  rig.app->engine().requestExit(0);
  EXPECT_TRUE(rig.app->engine().exitRequested());
}

TEST(FirstRun, SettingsWithoutTheFileKeyExplainThemselvesInsteadOfTheCriticalError) {
  struct Case {
    const char* what;
    nlohmann::json settings;
    std::vector<std::string> missing;
  };
  const std::vector<Case> cases = {
      {"no settings at all",
       nlohmann::json::object(),
       {"activationfilekey", "awsddbAccessKeyId", "awsddbSecret"}},
      {"only the key pair",
       {{"awsddbAccessKeyId", "AKID"}, {"awsddbSecret", "s3cr3t-value"}},
       {"activationfilekey"}},
      {"an empty file key",
       {{"activationfilekey", ""}, {"awsddbSecret", "s3cr3t-value"}},
       {"activationfilekey", "awsddbAccessKeyId"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AppRig rig({.signedIn = false, .settings = c.settings});
    ::testing::internal::CaptureStderr();
    rig.start();
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(rig.find("criticalError"));
    EXPECT_FALSE(rig.find("signupPage"));
    EXPECT_EQ(rig.app->module<EntryScript>().gate(), EntryScript::Gate::Failed);
    ASSERT_TRUE(rig.find("settingsNeeded"));
    const std::string shown = textOf(rig.find("settingsNeededText"));
    auto panel = std::dynamic_pointer_cast<engine::Rect>(rig.find("settingsNeededPanel"));
    ASSERT_TRUE(panel);
    EXPECT_LE(panel->width(), 1024);
    EXPECT_LE(panel->height(), 684);

    // One paragraph on stderr: a single line naming the keys and the two ways on.
    std::string paragraph;
    for (std::size_t at = 0; at < err.size();) {
      std::size_t end = err.find('\n', at);
      std::string line = err.substr(at, end - at);
      if (line.find("Two ways on") != std::string::npos) paragraph = line;
      at = end == std::string::npos ? err.size() : end + 1;
    }
    ASSERT_FALSE(paragraph.empty()) << err;
    for (const std::string& text : {shown, paragraph}) {
      for (const auto& key : c.missing) EXPECT_NE(text.find(key), std::string::npos) << text;
      EXPECT_NE(text.find("make run"), std::string::npos) << text;
      EXPECT_NE(text.find("--settings FILE"), std::string::npos) << text;
      EXPECT_NE(text.find("config/settings.example.json"), std::string::npos) << text;
      EXPECT_EQ(text.find("s3cr3t-value"), std::string::npos);
    }
    for (const char* key : {"activationfilekey", "awsddbAccessKeyId", "awsddbSecret"}) {
      if (std::find(c.missing.begin(), c.missing.end(), key) == c.missing.end()) {
        EXPECT_EQ(paragraph.find(key), std::string::npos) << key;
      }
    }

    // The load went on: the back key still reaches the rate page above the explanation.
    EXPECT_TRUE(rig.harness->key("back").ok());
    EXPECT_TRUE(isRatePageUp(*rig.app));
  }
}

TEST(Settings, AMissingRegionSaysWhichRegionIsUsed) {
  auto none = engine::Settings::fromJson(nlohmann::json::object());
  ASSERT_TRUE(none);
  ::testing::internal::CaptureStderr();
  const parse::BackendSettings b = signin::backendSettingsFrom(*none);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(b.awsddbRegion, "ap-southeast-1");
  EXPECT_NE(
      err.find("\"awsddbRegion\" is not set; the table service's region ap-southeast-1 is used"),
      std::string::npos)
      << err;
  EXPECT_EQ(err.find("\"awsddbRegion\" is missing"), std::string::npos) << err;

  auto given = engine::Settings::fromJson({{"awsddbRegion", "eu-west-1"}});
  ASSERT_TRUE(given);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(signin::backendSettingsFrom(*given).awsddbRegion, "eu-west-1");
  EXPECT_EQ(::testing::internal::GetCapturedStderr().find("awsddbRegion"), std::string::npos);
}

TEST(FirstRun, CompleteSettingsSayNothingAndAFileKeyAloneStillSignsIn) {
  nlohmann::json complete = testSettings();
  complete["awsddbAccessKeyId"] = "AKID";
  complete["awsddbSecret"] = "secret";
  {
    AppRig rig({.signedIn = false, .settings = complete});
    ::testing::internal::CaptureStderr();
    rig.start();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("Two ways on"), std::string::npos) << err;
    EXPECT_TRUE(rig.find("signupPage"));
    EXPECT_FALSE(rig.find("settingsNeeded"));
  }
  // The records work without the key pair; only the paragraph says what the sign-in lacks.
  AppRig rig({.signedIn = false});
  ::testing::internal::CaptureStderr();
  rig.start();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("lack awsddbAccessKeyId, awsddbSecret"), std::string::npos) << err;
  EXPECT_TRUE(rig.find("signupPage"));
  EXPECT_FALSE(rig.find("settingsNeeded"));
}

TEST(FirstRun, TheSignInPageSaysWhichKeysItLacksWithoutCoveringItsControls) {
  const auto overlaps = [](const engine::Bounds& a, const engine::Bounds& b) {
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
  };
  {
    AppRig rig({.signedIn = false});  // the file key, no key pair
    ::testing::internal::CaptureStderr();
    rig.start();
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(rig.find("signupPage"));
    const std::string shown = textOf(rig.find("settingsNotice"));
    for (const char* part : {"awsddbAccessKeyId", "awsddbSecret", "make run", "--settings FILE",
                             "config/settings.example.json"})
      EXPECT_NE(shown.find(part), std::string::npos) << shown;
    EXPECT_EQ(shown.find("activationfilekey"), std::string::npos) << shown;

    auto panel = rig.find("settingsNoticePanel");
    ASSERT_TRUE(panel);
    const engine::Bounds box = panel->contentBounds();
    EXPECT_GE(box.xMin, 0);
    EXPECT_GE(box.yMin, 0);
    EXPECT_LE(box.xMax, 1024);
    EXPECT_LE(box.yMax, 684);
    EXPECT_TRUE(rig.find("settingsNotice")->contentBounds().xMax <= box.xMax);
    for (const char* control : {"mobileNumber", "SelectCountry", "signin"}) {
      auto c = rig.find(control);
      ASSERT_TRUE(c) << control;
      EXPECT_FALSE(overlaps(box, c->contentBounds())) << control;
    }
    // The page still works: a number too short is refused as without the notice.
    EXPECT_TRUE(rig.harness->tap("signin").ok());
    EXPECT_TRUE(rig.find("signupPage"));
  }
  nlohmann::json complete = testSettings();
  complete["awsddbAccessKeyId"] = "AKID";
  complete["awsddbSecret"] = "secret";
  AppRig rig({.signedIn = false, .settings = complete});
  rig.start();
  ASSERT_TRUE(rig.find("signupPage"));
  EXPECT_FALSE(rig.find("settingsNotice"));
  EXPECT_FALSE(rig.find("settingsNoticePanel"));
}

}  // namespace
}  // namespace shell::testing
