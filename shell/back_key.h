#pragma once
// The hardware back key for the whole app, by `backButtonStatus`: the rate page on the
// menus, the exit alert in the activities.

#include "engine/input/input.h"

namespace shell {

class App;

// Acts on the back key going down; answers every key as handled, so no key has its
// system action while the app is in front.
bool onKeyEvent(App& app, const engine::KeyEvent& event);
// "EXIT" / "ARE YOU SURE?" with "NO" and "YES"; at most one is up.
void showExitAlert(App& app);
bool isExitAlertUp(App& app);

}  // namespace shell
