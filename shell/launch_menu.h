#pragma once
// The launch menu: the home menu the entry script builds once, when the sign-in gate ends.

namespace shell {

class App;

// Follows a launch link or builds the launch menu with its intro (and runs the data-version
// check and the settings-poll trigger).
void createMainMenu(App& app);

}  // namespace shell
