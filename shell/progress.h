#pragma once
// The result channel of the account layer: the one busy overlay, and the status words that
// end it.

#include <concepts>
#include <string>
#include <type_traits>

namespace shell {

class App;

// Shows the busy overlay with this caption, replacing the one that is up.
void startProgressDialog(App& app, const std::string& caption);
// Acts on a status word ("LoginSuccess", "RegistrationSuccess", "RegistrationInProgress",
// "LoginInProgress"), shows any other non-empty text as a message (an alert when asAlert),
// and removes the busy overlay last.
void stopProgressDialog(App& app, const std::string& status, bool asAlert = false);
// Only the boolean true selects the alert: any other second argument (a number such as
// 3000, a text) gives the bottom message.
template <class T>
requires(!std::same_as<std::remove_cvref_t<T>, bool>) void stopProgressDialog(
    App& app, const std::string& status, const T&) {
  stopProgressDialog(app, status, false);
}

}  // namespace shell
