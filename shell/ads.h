#pragma once
// Interstitial ads, every request marked as directed at children.

#include <optional>
#include <string>

#include "engine/services/ads.h"

namespace shell {

class App;

// Shows an interstitial; mode "load" (the default) also preloads the next one 1000 ms later.
// Does nothing in the simulator.
void showAd(App& app, const std::string& mode = "load");
// Preloads an interstitial.
void loadInterstitial(App& app);

// The ad unit of this build's platform from the settings ("adUnitAndroid" for Android and
// Amazon, "adUnitApple" for Apple); nothing for another platform or a missing setting.
std::optional<std::string> adUnit(App& app);
// Start-up: the ads service with the platform's unit and adListener; without a unit no ads.
void initAds(App& app);
// What the ads service reports (loaded, shown, failed, closed); nothing follows from it.
void adListener(App& app, const engine::AdEvent& event);

}  // namespace shell
