#pragma once
// The system events the app answers: resume after the video listing sent an entry to the
// browser shows an ad; exit closes the app database.

#include "engine/input/input.h"

namespace shell {

class App;

void onSystemEvent(App& app, engine::AppEvent event);

}  // namespace shell
