#pragma once
// What the menus ask of the app-wide overlays.

namespace shell {

class App;

// Closes the rate page when it is open.
void closeRatePage(App& app);
// The Trace menu's toast after the recordings went: 2000 ms.
void showDeletedRecordingsToast(App& app);

}  // namespace shell
