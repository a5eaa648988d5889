/*
 * Passes two menu requests on to the overlays that carry them out, the rate page and the shared
 * toast.
 */
#include "shell/menu_actions.h"

#include "shell/app.h"
#include "shell/rate_page.h"
#include "shell/toast.h"

namespace shell {

void closeRatePage(App& app) {
  removeRatePage(app);
}

void showDeletedRecordingsToast(App& app) {
  app.module<Toast>().create("Recorded audio files deleted successfully.", 2000);
}

}  // namespace shell
