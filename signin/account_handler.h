#pragma once
// The account handler as the app holds it: the stored records (ParseHandler), the back-end
// client over the table service, and the phone-number sign-in, made once per App from its
// settings. The records' `init` starts the back-end client with the table-service keys.
//
//   signin::AccountHandler& account = app.module<signin::AccountHandler>();
//   state.parseHandler = &account.parseHandler();
//   account.signIn().signInUserUsingPhoneNumberStart(name, code);
//
// Settings read: activationfilekey (the records' file key), appId, apiKey,
// awsddbAccessKeyId, awsddbSecret, awsddbRegion ("ap-southeast-1" when absent),
// tableServiceEndpoint (absent: the region's public endpoint), serverTimeUrl.
// Without the key pair the sign-in is off: it says so once and every request fails.

#include <memory>

#include "dynamodb/client.h"
#include "engine/services/settings.h"
#include "parse/backend_client.h"
#include "parse/globals_poll.h"
#include "parse/parse_handler.h"
#include "signin/sign_in.h"

namespace shell {
class App;
}

namespace signin {

// The values init hands to the back-end client, read from the settings.
parse::BackendSettings backendSettingsFrom(const engine::Settings& settings);

class AccountHandler {
 public:
  explicit AccountHandler(shell::App& app);
  ~AccountHandler();
  AccountHandler(const AccountHandler&) = delete;
  AccountHandler& operator=(const AccountHandler&) = delete;

  parse::ParseHandler& parseHandler() { return *records_; }
  SignIn& signIn() { return *signIn_; }
  parse::BackendClient& backend() { return *backend_; }
  parse::GlobalsPoll& globalsPoll() { return *poll_; }

  // Where Start and Finish report; at first the entry script's stopProgressDialog.
  void setStatusReport(StatusReport report) { report_ = std::move(report); }

 private:
  shell::App& app_;
  StatusReport report_;
  std::unique_ptr<dynamodb::Client> tables_;
  std::unique_ptr<parse::BackendClient> backend_;
  std::unique_ptr<parse::GlobalsPoll> poll_;
  std::unique_ptr<parse::ParseHandler> records_;
  std::unique_ptr<SignIn> signIn_;
};

}  // namespace signin
