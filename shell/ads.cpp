#include "shell/ads.h"

#include "shell/app.h"

namespace shell {

namespace {
constexpr double kPreloadDelayMs = 1000;
}

std::optional<std::string> adUnit(App& app) {
  const std::string& device = app.state().deviceName;
  if (device == "Android" || device == "Amazon") return app.settings().text("adUnitAndroid");
  if (device == "Apple") return app.settings().text("adUnitApple");
  return std::nullopt;
}

void initAds(App& app) {
  // A missing unit is reported once by the settings; ads then stay off for the run.
  auto unit = adUnit(app);
  if (!unit) return;
  app.ads().init(*unit, [&app](const engine::AdEvent& e) { adListener(app, e); });
}

void adListener(App&, const engine::AdEvent&) {
  // An ad that cannot be loaded or shown is nobody's concern, and nothing waits for one.
}

void showAd(App& app, const std::string& mode) {
  if (app.state().isSimulator) return;
  // The service marks every request, this one included, as directed at children.
  if (auto unit = adUnit(app); unit && app.ads().isInitialized()) app.ads().show(*unit);
  if (mode == "load")
    app.timers().performWithDelay(kPreloadDelayMs, [&app] { loadInterstitial(app); });
}

void loadInterstitial(App& app) {
  if (auto unit = adUnit(app); unit && app.ads().isInitialized())
    app.ads().load(*unit, /*testMode=*/false);
}

}  // namespace shell
