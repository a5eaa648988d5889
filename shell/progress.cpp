#include "shell/progress.h"

#include "engine/core/log.h"
#include "parse/parse_handler.h"
#include "shell/activity_indicator.h"
#include "shell/app.h"
#include "shell/entry.h"
#include "shell/messages.h"
#include "signin/account_handler.h"
#include "signin/user_registration.h"

namespace shell {

namespace {

constexpr const char* kSignInNotStored =
    "You are signed in, but the sign-in could not be saved on this device (its storage may be "
    "full or read-only). You will be asked to sign in again at the next start.";

void removeBusyOverlay(App& app) {
  AppState& st = app.state();
  if (st.activityIndicator) {
    st.activityIndicator->destroy();
    st.activityIndicator.reset();
    app.module<EntryScript>().note("busy overlay removed");
  }
}

void signedIn(App& app) {
  AppState& st = app.state();
  EntryScript& entry = app.module<EntryScript>();
  // The gate ends once: a late or repeated success word changes nothing.
  if (entry.gate() != EntryScript::Gate::SigningIn || !st.parseHandler) {
    engine::logLine("sign-in: a success word after the gate has ended is ignored");
    return;
  }
  // 1. The sign-in has just stored the new lastloggedinuser; when that record cannot be
  // read now, the one held so far stays.
  if (auto global = st.parseHandler->loadAppGlobalData())
    st.gAppGlobalData = std::move(global);
  else
    engine::logLine("sign-in: the app-global record cannot be read; keeping the one held");
  if (!st.gAppGlobalData) return;
  // When the sign-in could not store its records, what it built is all there is of them:
  // kept for this run, and the user is told instead of being shown a success.
  const std::optional<signin::FinishedSignIn>& finished =
      app.module<signin::AccountHandler>().signIn().finished();
  const bool notStored = finished && !finished->stored;
  if (notStored) st.gAppGlobalData->setLastloggedinuser(finished->session.username());
  // 2.
  st.usersessiondata = st.parseHandler->init(st.gAppGlobalData->lastloggedinuser());
  if (notStored) st.usersessiondata = finished->session;
  // 3.
  if (st.userRegistration) st.userRegistration->removeVerifyOtpPage();
  // 4., 5.
  st.usersessiondata->setIsFreshApp(false);
  if (!st.parseHandler->saveUserSessionData(*st.usersessiondata))
    engine::logLine("sign-in: the session record could not be saved");
  // 6.
  entry.onLoginComplete();
  // 7.
  if (notStored)
    showMsg(app, kSignInNotStored, 6000);
  else
    showMsg(app, "OTP verification succesful", 3000);
  entry.note("showMsg");
}

}  // namespace

void startProgressDialog(App& app, const std::string& caption) {
  AppState& st = app.state();
  if (st.activityIndicator) {
    st.activityIndicator->destroy();
    st.activityIndicator.reset();
  }
  // A module set in the state takes precedence over the app's own indicator.
  ActivityIndicator& module =
      st.activityIndicatorModule ? *st.activityIndicatorModule : app.module<ActivityIndicator>();
  st.activityIndicator = module.create(caption);
}

void stopProgressDialog(App& app, const std::string& status, bool asAlert) {
  AppState& st = app.state();
  if (status == "LoginSuccess" || status == "RegistrationSuccess") {
    signedIn(app);
  } else if (status == "RegistrationInProgress" || status == "LoginInProgress") {
    // Like a late success word, a late or repeated step word after the gate has ended
    // never brings the code page back over the running app.
    if (app.module<EntryScript>().gate() == EntryScript::Gate::SignedIn) {
      engine::logLine("sign-in: a step word after the gate has ended is ignored");
    } else if (st.userRegistration) {
      st.userRegistration->removeUserSignupPage();
      st.userRegistration->showVerifyOtpPage(status == "RegistrationInProgress");
    }
  } else if (!status.empty()) {
    if (asAlert)
      showAlert(app, "Alert!", status);
    else
      showMsg(app, status, 6000);
  }
  // Last, whatever the status: the new page, menu or message is already up.
  removeBusyOverlay(app);
}

}  // namespace shell
