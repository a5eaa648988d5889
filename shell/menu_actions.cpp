#include "shell/menu_actions.h"

#include "engine/core/log.h"
#include "shell/app.h"

namespace shell {

void closeRatePage(App&) {}

void showDeletedRecordingsToast(App&) {
  engine::logLine("Recorded audio files deleted successfully.");
}

}  // namespace shell
