#pragma once
// Interstitial ads, every request marked as directed at children.

#include <string>

namespace shell {

class App;

// Shows an interstitial; mode "load" (the default) also preloads the next one 1000 ms later.
// Does nothing in the simulator.
void showAd(App& app, const std::string& mode = "load");
// Preloads an interstitial.
void loadInterstitial(App& app);

}  // namespace shell
