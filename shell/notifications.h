#pragma once
// Push notifications: "url" opens a web address, "queryglobals" forces the settings poll.

#include "engine/services/push.h"

namespace shell {

class App;

void onNotification(App& app, const engine::Notification& notification);

}  // namespace shell
