#pragma once
// `userRegistration`: the sign-in pages. Until the real pages are built this is a stand-in
// with their interface: each page is a plain labelled panel over the start background, and
// every call is noted. The sign-in page's one button ("standInSignIn") signs in a stand-in
// user the way the real sign-in will end: it stores the records, then sends "LoginSuccess"
// through stopProgressDialog, so a desktop run can get past the gate.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/timers.h"
#include "engine/display/group.h"

namespace shell {

class App;

class UserRegistration {
 public:
  explicit UserRegistration(App& app) : app_(app) {}
  ~UserRegistration();
  UserRegistration(const UserRegistration&) = delete;
  UserRegistration& operator=(const UserRegistration&) = delete;

  void showUserSignupPage();
  void removeUserSignupPage();
  // isNewUser: the code was sent for a registration (true) or a sign-in (false).
  void showVerifyOtpPage(bool isNewUser);
  void removeVerifyOtpPage();

  // What the button does; the stand-in user is kStandInUser.
  void signInStandInUser();
  static constexpr const char* kStandInUser = "+10000000000";

  bool isSignupPageUp() const { return static_cast<bool>(signup_); }
  bool isVerifyOtpPageUp() const { return static_cast<bool>(verify_); }
  // Every call in order ("showVerifyOtpPage true", ...).
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  void finishStandInSignIn();
  engine::GroupPtr makePage(const std::string& name, const std::string& title,
                            const std::string& line);

  App& app_;
  engine::GroupPtr signup_, verify_;
  engine::TimerHandle signInTimer_;
  std::vector<std::string> calls_;
};

}  // namespace shell
