#pragma once
// `userRegistration`: the sign-in pages. Until the real pages are built this is a stand-in
// with their interface: each page is a plain labelled panel over the start background, and
// every call is noted.

#include <memory>
#include <string>
#include <vector>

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

  bool isSignupPageUp() const { return static_cast<bool>(signup_); }
  bool isVerifyOtpPageUp() const { return static_cast<bool>(verify_); }
  // Every call in order ("showVerifyOtpPage true", ...).
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  engine::GroupPtr makePage(const std::string& name, const std::string& title,
                            const std::string& line);

  App& app_;
  engine::GroupPtr signup_, verify_;
  std::vector<std::string> calls_;
};

}  // namespace shell
