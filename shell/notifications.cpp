/*
 * Walks the custom key and value pairs of a push notification and acts on the two keys it knows,
 * whatever their letter case.
 */
#include "shell/notifications.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/platform/url_opener.h"
#include "shell/app.h"

namespace shell {

namespace {

// Only `key` is lowered, so `lowerWord` must already be lower case. The cast is needed because
// tolower is undefined for negative char values.
bool sameWord(std::string_view key, std::string_view lowerWord) {
  return std::ranges::equal(key, lowerWord, [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

}  // namespace

void onNotification(App& app, const engine::Notification& notification) {
  for (const auto& [key, value] : notification.custom) {
    if (sameWord(key, "url") && !value.empty()) {
      // Only web addresses: anything else could start a program on the device.
      if (engine::isWebUrl(value)) {
        if (auto opened = app.engine().urlOpener().open(value); !opened)
          engine::logLine("notification: " + opened.error());
      } else {
        engine::logLine("notification: a link that is not a web address is ignored");
      }
      // The first non-empty link ends the walk, opened or not; pairs after it are not read.
      return;
    }
    if (sameWord(key, "queryglobals")) app.state().appState.doQuerryGlobals = true;
  }
}

}  // namespace shell
