#include "shell/entry.h"

#include "engine/core/log.h"
#include "engine/display/stage.h"
#include "parse/parse_handler.h"
#include "shell/activity_indicator.h"
#include "shell/ads.h"
#include "shell/app.h"
#include "shell/back_key.h"
#include "shell/first_run.h"
#include "shell/launch_menu.h"
#include "shell/notifications.h"
#include "shell/system_events.h"
#include "shell/toast.h"
#include "signin/account_handler.h"
#include "signin/database_handler.h"
#include "signin/user_registration.h"

namespace shell {

EntryScript::EntryScript(App& app) : app_(app) {}

EntryScript::~EntryScript() {
  if (appListener_) app_.input().removeListener(appListener_);
  if (keyListener_) app_.input().removeListener(keyListener_);
  if (ran_) app_.push().setListener({});
  if (criticalError_) criticalError_->removeSelf();
  if (criticalErrorPanel_) criticalErrorPanel_->removeSelf();
  if (settingsNeeded_) settingsNeeded_->removeSelf();
}

void EntryScript::main() {
  if (ran_) {
    engine::logLine("entry script: runs once per load");
    return;
  }
  ran_ = true;
  AppState& st = app_.state();

  // 1. The scene manager, the ads service and the folders are the App's, made with it.

  // 2. Before the account handler, which copies it while it loads.
  st.appName1 = "com.quenlark.Fennick";
  note("appName1");

  // 3. The modules, in their order.
  // The account handler reads the file key, the back-end keys and the device id itself.
  st.parseHandler = &app_.module<signin::AccountHandler>().parseHandler();
  note("parseHandler");
  // The database binding is linked in: nothing to load.
  st.toast = &app_.module<Toast>();
  note("toast");
  // The push service is the App's; having it is its whole set-up.
  st.databaseHandler = &app_.module<signin::DatabaseHandler>();
  note("DatabaseHandler");
  st.userRegistration = &app_.module<signin::UserRegistration>();
  note("userRegistration");
  st.activityIndicatorModule = &app_.module<ActivityIndicator>();
  note("ActivityIndicator");

  // 4. The entry script's own state; dataVersion and launchArgs stay as they are.
  st.appState = EntryState{};
  st.activityIndicator.reset();
  st.gAppGlobalData.reset();
  st.usersessiondata.reset();
  note("appState");

  // 5. Analytics: without a tracking identifier nothing is recorded (the settings say so).
  if (auto id = app_.settings().text("analyticsId")) app_.ga().init(*id);
  note("ga");

  // 6.
  loadIntroSound(app_);
  note("introSound");

  // 7. deviceName is the build's (or the command line's); Amazon counts as Android here.
  st.analyticsTag =
      (st.deviceName == "Android" || st.deviceName == "Amazon") ? "Android" : st.deviceName;
  note("analyticsTag");

  // 8.
  app_.ga().enterScene(st.analyticsTag + " App Launch");
  note("App Launch");

  // 9.
  st.gotoLevelArr = LaunchLevels{};
  st.backButtonStatus = "rate";
  st.isSoundOn = false;
  st.bgSound.reset();
  st.clapping.reset();
  note("globals");

  // 10. A desktop window has no status bar to hide.

  // 11.
  initAds(app_);
  note("ads");

  // 12. Set by the App from the command line; onLoginComplete, the ads and the back key
  // read it.
  note(st.isSimulator ? "simulator" : "device");

  // 13.
  startApp();

  // 14. After the gate, so a signed-in user's launch menu is up before the notification.
  if (st.launchArgs.notification) {
    note("onNotification");
    onNotification(app_, *st.launchArgs.notification);
  }

  // 15. In this order.
  app_.push().setListener([this](const engine::Notification& n) { onNotification(app_, n); });
  note("register onNotification");
  appListener_ =
      app_.input().addAppListener([this](engine::AppEvent e) { onSystemEvent(app_, e); });
  note("register onSystemEvent");
  keyListener_ = app_.input().addKeyListener(
      [this](const engine::KeyEvent& e) { return onKeyEvent(app_, e); });
  note("register onKeyEvent");
}

void EntryScript::startApp() {
  if (gate_ != Gate::NotStarted) return;
  gate_ = Gate::Checking;
  note("startApp");
  AppState& st = app_.state();
  engine::Stage& stage = app_.stage();

  // 1.
  if (auto bg = stage.newImage(nullptr, "start_bg.png")) {
    bg->name = "start_bg";
    bg->x = 512;
    bg->y = 342;
    st.appState.appBg = bg;
  }

  // Settings without the keys the records and the sign-in need: say so, on stderr and,
  // where the records are off and the app could go no further, on screen.
  const std::vector<std::string> missing = missingStartKeys(app_.settings());
  if (!missing.empty()) engine::logLine(firstRunParagraph(missing, app_.settings().source()));

  // 2.
  st.gAppGlobalData = st.parseHandler->loadAppGlobalData();
  note("loadAppGlobalData");
  if (!st.gAppGlobalData) {
    if (!app_.settings().has("activationfilekey"))
      showSettingsNeeded(missing);
    else
      showCriticalError();
    return;
  }

  // 3.
  st.usersessiondata = st.parseHandler->init(st.gAppGlobalData->lastloggedinuser());
  note("init");

  // 4.
  st.databaseHandler->init();
  note("DatabaseHandler.init");

  // 5.
  if (!st.usersessiondata->isLoggedIn()) {
    gate_ = Gate::SigningIn;
    st.userRegistration->showUserSignupPage();
    note("showUserSignupPage");
    return;
  }
  onLoginComplete();
}

void EntryScript::showCriticalError() {
  gate_ = Gate::Failed;
  engine::Stage& stage = app_.stage();
  engine::TextStyle style;
  style.fontSize = 24;
  // Wrapped inside the content area, on a dark panel: white text alone vanishes on the light
  // sky of the start background.
  style.wrapWidth = 900;
  criticalError_ = stage.newText(nullptr, kCriticalError, 500, 300, style);
  criticalError_->name = "criticalError";
  criticalError_->color = engine::Color{1, 1, 1, 1};
  const engine::Size size = criticalError_->measured();
  criticalErrorPanel_ =
      stage.newRoundedRect(nullptr, 500, 300, size.width + 40, size.height + 30, 12);
  criticalErrorPanel_->name = "criticalErrorPanel";
  criticalErrorPanel_->fill = engine::Paint::solid({0.08f, 0.1f, 0.16f, 0.92f});
  criticalError_->toFront();
  note("criticalError");
}

void EntryScript::showSettingsNeeded(const std::vector<std::string>& missing) {
  gate_ = Gate::Failed;
  settingsNeeded_ = showFirstRunHelp(app_, missing);
  note("settingsNeeded");
}

void EntryScript::onLoginComplete() {
  if (gate_ == Gate::SignedIn || gate_ == Gate::Failed) return;
  gate_ = Gate::SignedIn;
  note("onLoginComplete");
  AppState& st = app_.state();

  // 1.
  if (st.appState.appBg) {
    st.appState.appBg->removeSelf();
    st.appState.appBg.reset();
  }
  // 2.
  st.databaseHandler->closeDb();
  note("DatabaseHandler.closeDb");
  // 3. No interstitial is preloaded on Apple or in the simulator.
  if (st.deviceName != "Apple" && !st.isSimulator) {
    loadInterstitial(app_);
    note("loadInterstitial");
  }
  createMainMenu(app_);
  note("createMainMenu");
}

}  // namespace shell
