#pragma once
// `userRegistration`: the two pages through which a user who is not signed in gets in.
// The sign-in page takes a country code (from a drop-down of the country database) and a
// ten-digit mobile number and asks for a one-time code; the code page takes the code, asks
// for it again (three times a run) or has it verified. The code is made here from the
// cryptographic random source and compared here; the back-end steps are the sign-in's.
// The entry script shows and removes the pages as the sign-in's status words arrive.
//
//   auto& pages = app.module<signin::UserRegistration>();
//   pages.showUserSignupPage();          // "IN +91", the number field, "Get OTP"
//   ... "RegistrationInProgress"  ->  pages.removeUserSignupPage(); pages.showVerifyOtpPage(true);
//   ... "RegistrationSuccess"     ->  pages.removeVerifyOtpPage();
//
// The pages lie on the scene layer over the start background; messages and the busy overlay
// (shell/messages.h, shell/progress.h) are drawn above them. The code is never logged or
// shown, and it is forgotten once the code page goes after a success.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/timers.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/native/text_field.h"
#include "engine/widget/scroll_view.h"
#include "signin/database_handler.h"

namespace shell {
class App;
}

namespace signin {

class SignIn;

// Whether `text` is a mobile number the sign-in takes: exactly ten ASCII digits, the first
// not "0".
bool isMobileNumber(const std::string& text);
// Whether the typed code is exactly the decimal digits of `code` (no blanks, signs,
// fractions, other bases or leading zeros).
bool codeMatches(const std::string& typed, std::int64_t code);

class UserRegistration {
 public:
  static constexpr std::int64_t kLowestCode = 1001;
  static constexpr std::int64_t kHighestCode = 9998;
  static constexpr int kMaxResends = 3;
  static constexpr double kDropdownDelayMs = 10;
  static constexpr double kVerifyDelayMs = 1000;

  explicit UserRegistration(shell::App& app);
  ~UserRegistration();
  UserRegistration(const UserRegistration&) = delete;
  UserRegistration& operator=(const UserRegistration&) = delete;

  void showUserSignupPage();
  void removeUserSignupPage();
  // isNewUser: the code was sent for a registration (true) or a sign-in (false).
  void showVerifyOtpPage(bool isNewUser);
  void removeVerifyOtpPage();

  // The sign-in the pages call; at first the App's account handler's.
  void setSignIn(SignIn* signIn) { signIn_ = signIn; }

  // State, for the entry script and tests.
  bool isSignupPageUp() const { return static_cast<bool>(signupPage_); }
  bool isVerifyOtpPageUp() const { return static_cast<bool>(verifyPage_); }
  bool isDropdownUp() const { return static_cast<bool>(dropdown_.scroll); }
  const std::vector<CountryCode>& countryCodesList() const { return countryCodesList_; }
  const CountryCode& chosenCountry() const { return chosen_; }
  int countryCodeSelected() const { return countryCodeSelected_; }
  std::int64_t generatedOTP() const { return generatedOTP_; }
  int resendOtpTrials() const { return resendOtpTrials_; }
  const std::string& mobileNumber() const { return mobileNumber_; }
  std::optional<bool> otpVerifyStatus() const { return otpVerifyStatus_; }
  const std::shared_ptr<engine::TextField>& mobileNumberField() const { return mobileField_; }
  const std::shared_ptr<engine::TextField>& otpField() const { return otpField_; }
  const std::shared_ptr<engine::Text>& countryLabel() const { return countryLabel_; }
  const std::shared_ptr<engine::ScrollView>& countryList() const { return dropdown_.scroll; }

 private:
  enum class Outcome { Success, Failed };
  struct Dropdown {
    engine::GroupPtr group;  // backdrop and heading
    std::shared_ptr<engine::ScrollView> scroll;
    engine::ImagePtr close;
  };

  // Touch handling shared by the buttons: focus on the way down, act on release over it.
  using Action = void (*)(UserRegistration&, engine::DisplayObject&);
  bool press(engine::TouchEvent& e, Action action);
  void UserSignupPageListener(engine::DisplayObject& target);
  void showSettingsNotice(engine::Group* page);
  void VerifyOtpListener(engine::DisplayObject& target);
  std::optional<std::int64_t> generateOTPFnc();
  void CreateCountryCodeDropdon();
  void buildDropdown();
  bool chooseCountryCode(engine::TouchEvent& e, int index);
  void removeCountryCodeDropDownItems();
  void removeVerifyOtpPageObjects();
  void showOTPVerificationStatus(Outcome outcome);
  void requestCode();
  SignIn& signIn();
  std::string countryLabelText() const;

  shell::App& app_;
  SignIn* signIn_ = nullptr;

  std::vector<CountryCode> countryCodesList_;
  CountryCode chosen_;  // what the label shows and the user name is made from
  int countryCodeSelected_ = 1;
  std::int64_t generatedOTP_ = 0;
  int resendOtpTrials_ = 0;
  std::string mobileNumber_;
  std::optional<bool> otpVerifyStatus_;

  engine::GroupPtr signupPage_, verifyPage_;
  std::shared_ptr<engine::TextField> mobileField_, otpField_;
  std::shared_ptr<engine::Text> countryLabel_;
  Dropdown dropdown_;
  engine::TimerHandle dropdownTimer_, closeTimer_, verifyTimer_;
};

}  // namespace signin
