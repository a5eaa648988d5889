#pragma once
// The rate page the back key opens on the menus: a veil, the panel and three buttons
// ("rate", "exit", "cancel") over everything on screen. It sits on the overlay layer, so a
// scene change under it keeps it.

#include "engine/display/events.h"

namespace shell {

class App;

// Builds the page anew (a page that is up is removed first).
void showRatePage(App& app);
// Removes the page when it is up; otherwise does nothing.
void removeRatePage(App& app);
bool isRatePageUp(App& app);
// The buttons' handler: acts on release; answers every touch as handled.
bool ratePageTouch(App& app, engine::TouchEvent& touch);
// The store page of this build's platform ("storeLinkAndroid", "storeLinkAmazon",
// "storeLinkApple"), in the system browser.
void openStoreLink(App& app);

}  // namespace shell
