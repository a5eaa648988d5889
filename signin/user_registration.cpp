#include "signin/user_registration.h"

#include "engine/core/log.h"
#include "engine/crypto/secure_random.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/input/release_button.h"
#include "engine/native/keyboard.h"
#include "shell/app.h"
#include "shell/first_run.h"
#include "shell/messages.h"
#include "shell/progress.h"
#include "signin/account_handler.h"
#include "signin/sign_in.h"

namespace signin {

namespace {

constexpr const char* kSignupBackground = "assets/registration/signup_signin_page.png";
constexpr const char* kGetOtpButton = "assets/registration/get_otp_btn.png";
constexpr const char* kVerifyBackground = "assets/registration/verify_otp_page.png";
constexpr const char* kResendButton = "assets/registration/resend_otp_btn.png";
constexpr const char* kVerifyButton = "assets/registration/verify_otp_btn.png";
constexpr const char* kCloseButton = "assets/close_btn.png";

constexpr const char* kConnecting = "Connecting to the server please wait...";
constexpr const char* kVerifying = "Verifying OTP please wait...";
constexpr const char* kNoNumber = "Please enter the mobile number.";
constexpr const char* kBadNumber = "Please enter a valid 10 digit mobile number.";
constexpr const char* kNoCode = "Enter OTP to verify.";
constexpr const char* kTooManyResends =
    "You have exceeded the number of trial, please try again after 24 hrs.";

const CountryCode kIndia{"India", "+91", "IN"};

bool swallowTouch(engine::TouchEvent&) {
  return true;
}
bool swallowTap(engine::TapEvent&) {
  return true;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

engine::ImagePtr placeImage(engine::Stage& stage, engine::Group* parent, const char* path, double x,
                            double y) {
  auto image = stage.newImage(parent, path);
  if (!image) {
    engine::logLine(std::string("sign-in pages: cannot show ") + path);
    return nullptr;
  }
  image->x = x;
  image->y = y;
  return image;
}

}  // namespace

bool isMobileNumber(const std::string& text) {
  if (text.size() != 10 || text[0] == '0') return false;
  for (char c : text)
    if (!isDigit(c)) return false;
  return true;
}

bool codeMatches(const std::string& typed, std::int64_t code) {
  return code > 0 && typed == std::to_string(code);
}

UserRegistration::UserRegistration(shell::App& app)
    : app_(app), countryCodesList_{kIndia}, chosen_(kIndia) {}

UserRegistration::~UserRegistration() {
  removeUserSignupPage();
  removeVerifyOtpPage();
}

SignIn& UserRegistration::signIn() {
  return signIn_ ? *signIn_ : app_.module<AccountHandler>().signIn();
}

std::string UserRegistration::countryLabelText() const {
  return chosen_.shortName + " " + chosen_.code;
}

bool UserRegistration::press(engine::TouchEvent& e, Action action) {
  if (engine::releasedOnButton(app_.input(), e, engine::LiftArea::OverButton))
    action(*this, *e.target);
  return true;
}

// ---- sign-in page ----

void UserRegistration::showUserSignupPage() {
  if (signupPage_) removeUserSignupPage();
  shell::removeMsg(app_);  // a message belongs to the page it was shown on
  countryCodeSelected_ = 1;
  chosen_ = countryCodesList_.empty() ? kIndia : countryCodesList_.front();

  engine::Stage& stage = app_.stage();
  signupPage_ = stage.newGroup(stage.sceneLayer().get());
  signupPage_->name = "signupPage";
  engine::Group* page = signupPage_.get();

  if (auto bg = placeImage(stage, page, kSignupBackground, 512, 342)) {
    bg->onTouch = swallowTouch;
    bg->onTap = swallowTap;
  }

  mobileField_ = engine::TextField::make(app_.keyboard(), page, 602, 262, 240, 60);
  mobileField_->view()->name = "mobileNumber";
  mobileField_->setFontSize(30);
  mobileField_->setPlaceholder("Mobile Number");
  mobileField_->setKeyboard(engine::KeyboardKind::Phone);
  // The user name (calling code and number) is at most 24 characters.
  mobileField_->setMaxLength(24 - std::min<std::size_t>(23, chosen_.code.size()));

  auto selector = stage.newRect(page, 372, 262, 165, 65);
  selector->name = "SelectCountry";
  selector->alpha = 0.001;  // not seen, still touchable
  selector->onTouch = [this](engine::TouchEvent& e) {
    return press(e, [](UserRegistration& self, engine::DisplayObject& t) {
      self.UserSignupPageListener(t);
    });
  };

  engine::TextStyle labelStyle;
  labelStyle.fontSize = 30;
  countryLabel_ = stage.newText(page, countryLabelText(), 372, 262, labelStyle);
  countryLabel_->name = "countryLabel";
  countryLabel_->color = engine::Color{1, 1, 1, 1};

  if (auto button = placeImage(stage, page, kGetOtpButton, 642, 472)) {
    button->name = "signin";
    button->onTouch = [this](engine::TouchEvent& e) {
      return press(e, [](UserRegistration& self, engine::DisplayObject& t) {
        self.UserSignupPageListener(t);
      });
    };
  }

  showSettingsNotice(page);
}

void UserRegistration::showSettingsNotice(engine::Group* page) {
  // Without the key pair every request fails; the page says why, in the free band between the
  // number field and the button, and stays usable.
  const std::vector<std::string> missing = shell::missingStartKeys(app_.settings());
  if (missing.empty()) return;
  engine::Stage& stage = app_.stage();
  engine::TextStyle style;
  style.fontSize = 18;
  style.wrapWidth = 560;
  auto text = stage.newText(page, shell::signInNoticeText(missing), 512, 364, style);
  text->name = "settingsNotice";
  text->color = engine::Color{1, 1, 1, 1};
  const engine::Size size = text->measured();
  auto panel = stage.newRoundedRect(page, 512, 364, size.width + 32, size.height + 20, 10);
  panel->name = "settingsNoticePanel";
  panel->fill = engine::Paint::solid({0.08f, 0.1f, 0.16f, 0.92f});
  text->toFront();
}

void UserRegistration::removeUserSignupPage() {
  removeCountryCodeDropDownItems();
  if (mobileField_) mobileField_->removeSelf();
  mobileField_.reset();
  countryLabel_.reset();
  if (signupPage_) signupPage_->removeSelf();
  signupPage_.reset();
}

void UserRegistration::UserSignupPageListener(engine::DisplayObject& target) {
  const std::string& name = target.name;
  if (name == "SelectCountry") {
    CreateCountryCodeDropdon();
    return;
  }
  if (name != "signin" || !mobileField_) return;
  const std::string number = mobileField_->text();
  if (number.empty()) {
    shell::showMsg(app_, kNoNumber);
    return;
  }
  // Only ten digits ever make a user name, which names a record and a file.
  if (!isMobileNumber(number)) {
    shell::showMsg(app_, kBadNumber);
    return;
  }
  mobileNumber_ = chosen_.code + number;
  requestCode();
}

std::optional<std::int64_t> UserRegistration::generateOTPFnc() {
  auto code = engine::secureRandomRange(kLowestCode, kHighestCode);
  if (!code) {
    engine::logLine("sign-in: no one-time code could be made: " + code.error());
    return std::nullopt;
  }
  return *code;
}

void UserRegistration::requestCode() {
  auto code = generateOTPFnc();
  if (!code) {
    shell::showMsg(app_, kSignInFailed);
    return;
  }
  generatedOTP_ = *code;
  shell::removeMsg(app_);  // the answer to this request is what counts now
  shell::startProgressDialog(app_, kConnecting);
  signIn().signInUserUsingPhoneNumberStart(mobileNumber_, generatedOTP_);
}

// ---- country-code drop-down ----

void UserRegistration::CreateCountryCodeDropdon() {
  shell::startProgressDialog(app_, "Loading list please wait...");
  removeCountryCodeDropDownItems();
  dropdownTimer_ = app_.timers().performWithDelay(kDropdownDelayMs, [this] { buildDropdown(); });
}

void UserRegistration::buildDropdown() {
  // The field would otherwise float over the list.
  if (mobileField_) mobileField_->setVisible(false);
  engine::Stage& stage = app_.stage();
  engine::Group* layer = stage.sceneLayer().get();

  dropdown_.group = stage.newGroup(layer);
  dropdown_.group->name = "countryDropdown";
  auto backdrop = stage.newRect(dropdown_.group.get(), 512, 342, 1024 - 20, 684 - 20);
  backdrop->name = "countryBackdrop";
  backdrop->fill = engine::Paint::solid(engine::Color::rgb255(64, 64, 64));
  backdrop->onTouch = swallowTouch;
  backdrop->onTap = swallowTap;

  engine::TextStyle headingStyle;
  headingStyle.fontSize = 35;
  headingStyle.bold = true;
  auto heading = stage.newText(dropdown_.group.get(), "Country Codes list", 512, 20, headingStyle);
  heading->name = "countryHeading";
  heading->anchorY = 0;
  heading->color = engine::Color{1, 1, 1, 1};

  dropdown_.scroll = engine::ScrollView::make(stage, app_.input(), layer, 20, 80, 984, 584);
  dropdown_.scroll->view()->name = "countryList";

  countryCodesList_ = app_.module<DatabaseHandler>().getCountryCodesList();
  shell::stopProgressDialog(app_, "Loading successfully. Scroll Up for more.");

  engine::TextStyle entryStyle;
  entryStyle.fontSize = 25;
  engine::Group* rows = dropdown_.scroll->content().get();
  for (std::size_t i = 0; i < countryCodesList_.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    const bool left = index % 2 == 1;
    const double y = 10 + 35.0 * static_cast<double>(i / 2);
    const CountryCode& entry = countryCodesList_[i];
    const std::pair<const std::string*, double> parts[] = {{&entry.name, left ? 10 : 512},
                                                           {&entry.code, left ? 310 : 862}};
    for (const auto& [text, x] : parts) {
      auto t = stage.newText(rows, *text, x, y, entryStyle);
      t->name = (text == &entry.name ? "countryName" : "countryCode") + std::to_string(index);
      t->anchorX = 0;
      t->anchorY = 0;
      t->color = engine::Color{0, 0, 0, 1};
      t->onTouch = [this, index](engine::TouchEvent& e) { return chooseCountryCode(e, index); };
    }
  }

  dropdown_.close = placeImage(stage, layer, kCloseButton, 984, 45);
  if (dropdown_.close) {
    dropdown_.close->name = "close";
    dropdown_.close->xScale = 0.7;
    dropdown_.close->yScale = 0.7;
    dropdown_.close->onTouch = [this](engine::TouchEvent& e) {
      return press(e, [](UserRegistration& self, engine::DisplayObject&) {
        self.removeCountryCodeDropDownItems();
      });
    };
  }
}

bool UserRegistration::chooseCountryCode(engine::TouchEvent& e, int index) {
  // Moves past the hand-over distance go to the scroll view, which cancels the row.
  if (!engine::releasedOnButton(app_.input(), e, engine::LiftArea::OverButton)) return true;
  if (index < 1 || index > static_cast<int>(countryCodesList_.size())) return true;
  // The entry itself is kept, so the label and the user name always agree.
  chosen_ = countryCodesList_[static_cast<std::size_t>(index - 1)];
  countryCodeSelected_ = index;
  if (countryLabel_) countryLabel_->text = countryLabelText();
  // Not from inside the scroll view's own delivery of this touch.
  closeTimer_ = app_.timers().performWithDelay(0, [this] { removeCountryCodeDropDownItems(); });
  return true;
}

void UserRegistration::removeCountryCodeDropDownItems() {
  app_.timers().cancel(dropdownTimer_);
  app_.timers().cancel(closeTimer_);
  if (dropdown_.close) dropdown_.close->removeSelf();
  if (dropdown_.scroll) dropdown_.scroll->removeSelf();
  if (dropdown_.group) dropdown_.group->removeSelf();
  dropdown_ = Dropdown{};
  if (mobileField_) mobileField_->setVisible(true);
}

// ---- code page ----

void UserRegistration::showVerifyOtpPage(bool isNewUser) {
  if (verifyPage_) removeVerifyOtpPageObjects();
  shell::removeMsg(app_);  // a message belongs to the page it was shown on
  otpVerifyStatus_ = isNewUser;

  engine::Stage& stage = app_.stage();
  verifyPage_ = stage.newGroup(stage.sceneLayer().get());
  verifyPage_->name = "verifyOtpPage";
  engine::Group* page = verifyPage_.get();

  if (auto bg = placeImage(stage, page, kVerifyBackground, 512, 342)) {
    bg->onTouch = swallowTouch;
    bg->onTap = swallowTap;
  }

  engine::TextStyle noticeStyle;
  noticeStyle.fontSize = 30;
  auto notice =
      stage.newText(page,
                    "    OTP has been sent to \n(\u0913\u091F\u0940\u092A\u093F \u0907\u0938 "
                    "\u092E\u094B\u092C\u093E\u0907\u0932 \u092A\u0930 \u092D\u0947\u091C\u093E "
                    "\u0917\u092F\u093E \u0939\u0948) \n         " +
                        mobileNumber_,
                    512, 220, noticeStyle);
  notice->name = "otpNotice";
  notice->color = engine::Color{0, 0, 0, 1};

  otpField_ = engine::TextField::make(app_.keyboard(), page, 512, 320, 240, 60);
  otpField_->view()->name = "otpField";
  otpField_->setFontSize(30);
  otpField_->setPlaceholder("Enter OTP");
  otpField_->setKeyboard(engine::KeyboardKind::Phone);
  otpField_->setMaxLength(4);  // codes run from 1001 to 9998

  auto listener = [this](engine::TouchEvent& e) {
    return press(
        e, [](UserRegistration& self, engine::DisplayObject& t) { self.VerifyOtpListener(t); });
  };
  if (auto resend = placeImage(stage, page, kResendButton, 372, 462)) {
    resend->name = "resendOtpBtn";
    resend->onTouch = listener;
  }
  if (auto verify = placeImage(stage, page, kVerifyButton, 632, 462)) {
    verify->name = "verifyOtp";
    verify->onTouch = listener;
  }
}

void UserRegistration::removeVerifyOtpPageObjects() {
  app_.timers().cancel(verifyTimer_);
  if (otpField_) otpField_->removeSelf();
  otpField_.reset();
  if (verifyPage_) verifyPage_->removeSelf();
  verifyPage_.reset();
}

void UserRegistration::removeVerifyOtpPage() {
  removeVerifyOtpPageObjects();
  // The entry script removes the code page once the sign-in has succeeded: the code has
  // done its work.
  generatedOTP_ = 0;
}

void UserRegistration::VerifyOtpListener(engine::DisplayObject& target) {
  const std::string& name = target.name;
  if (name == "verifyOtp" && otpField_) {
    const std::string typed = otpField_->text();
    if (typed.empty()) {
      shell::showMsg(app_, kNoCode);
      return;
    }
    const Outcome outcome = codeMatches(typed, generatedOTP_) ? Outcome::Success : Outcome::Failed;
    shell::removeMsg(app_);  // an earlier "Invalid OTP." is not this try's outcome
    shell::startProgressDialog(app_, kVerifying);
    verifyTimer_ = app_.timers().performWithDelay(
        kVerifyDelayMs, [this, outcome] { showOTPVerificationStatus(outcome); });
  } else if (name == "resendOtpBtn") {
    if (resendOtpTrials_ >= kMaxResends) {
      shell::showMsg(app_, kTooManyResends);
      return;
    }
    ++resendOtpTrials_;
    requestCode();
  }
}

void UserRegistration::showOTPVerificationStatus(Outcome outcome) {
  if (outcome == Outcome::Failed) {
    shell::stopProgressDialog(app_, "Error: Invalid OTP.");
    return;
  }
  shell::stopProgressDialog(app_, "");
  shell::startProgressDialog(app_, kVerifying);
  signIn().signInUserUsingPhoneNumberFinish(mobileNumber_, otpVerifyStatus_.value_or(false));
}

}  // namespace signin
