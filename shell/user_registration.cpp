#include "shell/user_registration.h"

#include "engine/core/log.h"
#include "engine/display/stage.h"
#include "parse/parse_handler.h"
#include "shell/app.h"
#include "shell/progress.h"

namespace shell {

UserRegistration::~UserRegistration() {
  // The pending callback holds `this`, so it is cancelled before the object goes.
  app_.timers().cancel(signInTimer_);
  if (signup_) signup_->removeSelf();
  if (verify_) verify_->removeSelf();
}

// The panel spans y 212 to 472, which leaves room for the sign-up button at 412 to 468. The caller
// keeps the group and removes it.
engine::GroupPtr UserRegistration::makePage(const std::string& name, const std::string& title,
                                            const std::string& line) {
  engine::Stage& stage = app_.stage();
  auto page = stage.newGroup(stage.sceneLayer().get());
  page->name = name;
  auto panel = stage.newRoundedRect(page.get(), 512, 342, 640, 260, 20);
  panel->fill = engine::Paint::solid(engine::Color::rgb255(255, 255, 255, 230));
  panel->strokeColor = engine::Color::rgb255(70, 110, 170);
  panel->strokeWidth = 4;
  engine::TextStyle big;
  big.fontSize = 34;
  auto head = stage.newText(page.get(), title, 512, 300, big);
  head->color = engine::Color::rgb255(30, 50, 90);
  engine::TextStyle small;
  small.fontSize = 22;
  small.wrapWidth = 580;
  auto body = stage.newText(page.get(), line, 512, 380, small);
  body->color = engine::Color::rgb255(30, 50, 90);
  return page;
}

void UserRegistration::showUserSignupPage() {
  calls_.push_back("showUserSignupPage");
  // A page already up is kept, so a repeated call does not stack a second one.
  if (signup_) return;
  signup_ = makePage("signupPage", "Sign-in page (stand-in)",
                     "Phone-number sign-in is not built yet. Continue signs in a stand-in user "
                     "on this device.");
  engine::Stage& stage = app_.stage();
  auto button = stage.newRoundedRect(signup_.get(), 512, 440, 220, 56, 16);
  button->name = "standInSignIn";
  button->fill = engine::Paint::solid(engine::Color::rgb255(70, 110, 170));
  button->onTap = [this](engine::TapEvent&) {
    signInStandInUser();
    return true;
  };
  engine::TextStyle style;
  style.fontSize = 24;
  stage.newText(signup_.get(), "Continue", 512, 440, style);
}

void UserRegistration::signInStandInUser() {
  calls_.push_back("signInStandInUser");
  // The second wait is stored in the same handle as the first, so this one test ignores taps
  // during both.
  if (app_.timers().isPending(signInTimer_)) return;
  // The real sign-in's course: code sent, code page, code checked, records stored.
  startProgressDialog(app_, "Sending code");
  signInTimer_ = app_.timers().performWithDelay(300, [this] {
    // The first dialog is closed with an in-progress word before the next opens, since the sign-in
    // is not finished yet.
    stopProgressDialog(app_, "LoginInProgress");
    startProgressDialog(app_, "Verifying");
    signInTimer_ = app_.timers().performWithDelay(300, [this] { finishStandInSignIn(); });
  });
}

void UserRegistration::finishStandInSignIn() {
  AppState& st = app_.state();
  parse::ParseHandler* handler = st.parseHandler;
  std::optional<parse::AppGlobalRecord> global;
  // Without a handler `global` stays empty, and the `!global` test below then stops before the
  // handler is used.
  if (handler) global = handler->loadAppGlobalData();
  parse::SessionRecord session = parse::SessionRecord::fresh();
  session.setUsername(kStandInUser);
  session.setIsLoggedIn(true);
  if (global) global->setLastloggedinuser(kStandInUser);
  // The tests run left to right: if the app-global record cannot be saved, the session is not
  // written.
  if (!global || !handler->saveAppGlobalData(*global) || !handler->saveUserSessionData(session)) {
    // The sign-up page stays up and no timer is pending, so Continue can be tapped again.
    stopProgressDialog(app_, "The records cannot be written on this device.");
    return;
  }
  stopProgressDialog(app_, "LoginSuccess");
}

void UserRegistration::removeUserSignupPage() {
  calls_.push_back("removeUserSignupPage");
  if (signup_) signup_->removeSelf();
  // The reset lets showUserSignupPage build the page again.
  signup_.reset();
}

void UserRegistration::showVerifyOtpPage(bool isNewUser) {
  calls_.push_back(std::string("showVerifyOtpPage ") + (isNewUser ? "true" : "false"));
  // Unlike the sign-up page, an open code page is replaced, because its line depends on
  // `isNewUser`.
  if (verify_) verify_->removeSelf();
  verify_ = makePage("verifyOtpPage", "Code page (stand-in)",
                     isNewUser ? "A new user would type the one-time code here."
                               : "A known user would type the one-time code here.");
}

void UserRegistration::removeVerifyOtpPage() {
  calls_.push_back("removeVerifyOtpPage");
  if (verify_) verify_->removeSelf();
  verify_.reset();
}

}  // namespace shell
