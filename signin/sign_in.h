#pragma once
// Phone-number sign-in, the account handler's two back-end steps. The screens make the
// one-time code and compare it on the device; Start finds or creates the user record in
// "Users" and stores the code there, Finish (after the right code was typed) reads the
// record back, adds this app to its app list, clears the stored code and saves the session
// and app-global records. Each ends by reporting one status word or message text.
//
//   SignIn signIn(records, backend, {.appname = ..., .deviceName = "Android"}, report);
//   signIn.signInUserUsingPhoneNumberStart("+919876543210", 4321);   // "RegistrationInProgress"
//   signIn.signInUserUsingPhoneNumberFinish("+919876543210", true);  // "RegistrationSuccess"
//
// The code is never logged. Nothing here checks who asks: the table is reached with keys the
// app holds, and the code is compared on the device (see the README's limits).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parse/backend_client.h"
#include "parse/records.h"

namespace parse {
class ParseHandler;
}  // namespace parse

namespace signin {

// The entry script's stopProgressDialog: a status word or a message to show.
using StatusReport = std::function<void(const std::string& status)>;

inline constexpr const char* kSignInFailed = "ERROR - Failed to sign-in. Please try again.";

struct SignInSettings {
  std::string appname;            // this app's package identifier
  std::string deviceName;         // "Android", "Amazon" or "Apple"
  int maxPhoneNumberLength = 24;  // longer user names are refused
  bool backendConfigured = true;  // false: no table-service keys, every call fails at once
};

// What a finished sign-in left: the session record it built and whether both records
// reached the disk. When they did not (a full or read-only disk) the record is all there is
// of the sign-in, and the next launch asks again.
struct FinishedSignIn {
  parse::SessionRecord session;
  bool stored = false;
};

// The pieces of an app list: each text that ends in ";;" (text after the last ";;" is none).
std::vector<std::string> appListPieces(const std::string& list);

class SignIn {
 public:
  SignIn(parse::ParseHandler& records, parse::BackendClient& backend, SignInSettings settings,
         StatusReport report);
  ~SignIn();
  SignIn(const SignIn&) = delete;
  SignIn& operator=(const SignIn&) = delete;

  // `code` missing (or userName "") only logs. `age` and `role` go into a new record when
  // given; the screens give neither.
  void signInUserUsingPhoneNumberStart(const std::string& userName,
                                       std::optional<std::int64_t> code,
                                       std::optional<parse::Json> age = std::nullopt,
                                       std::optional<std::string> role = std::nullopt);
  void signInUserUsingPhoneNumberFinish(const std::string& userName, bool isNewUser);

  // "ERROR: Phone number should be less than 24 characters." (for the configured length).
  std::string lengthMessage() const;
  // This app added to an existing user's list, unless one of its pieces already names it.
  // Logs each piece it looks at.
  std::string mergeAppList(const std::string& list) const;

  const SignInSettings& settings() const { return settings_; }
  // Set just before each success word goes out.
  const std::optional<FinishedSignIn>& finished() const { return finished_; }

 private:
  void finishNewUser(const std::string& userName, const parse::Json& user);
  void finishExistingUser(const std::string& userName, const parse::Json& user);
  void report(const std::string& status);
  bool saveSession(const parse::SessionRecord& session);
  // Callbacks hold this; it is reset when the object goes, so late answers do nothing.
  std::function<bool()> aliveCheck() const;

  parse::ParseHandler& records_;
  parse::BackendClient& backend_;
  SignInSettings settings_;
  StatusReport report_;
  std::optional<FinishedSignIn> finished_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace signin
