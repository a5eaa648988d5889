#pragma once
// The result channel of the account layer: the one busy overlay, and the status words that
// end it.

#include <string>

namespace shell {

class App;

// Shows the busy overlay with this caption, replacing the one that is up.
void startProgressDialog(App& app, const std::string& caption);
// Acts on a status word ("LoginSuccess", "RegistrationSuccess", "RegistrationInProgress",
// "LoginInProgress"), shows any other non-empty text as a message (an alert when asAlert),
// and removes the busy overlay last.
void stopProgressDialog(App& app, const std::string& status, bool asAlert = false);

}  // namespace shell
