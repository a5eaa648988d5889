#include "engine/services/ads.h"

#include <cstdint>

#include "engine/core/log.h"

namespace engine {

Ads::~Ads() {
  // No events from a service that is going away. A stage that is already gone has taken
  // the interstitial with it (its objects then carry no stage).
  if (interstitial_ && interstitial_->stage()) interstitial_->removeSelf();
}

void Ads::init(const std::string& unit, Listener listener) {
  listener_ = std::move(listener);
  unit_ = unit;
  loaded_ = false;
  if (unit_.empty()) logLine("ads: no ad unit; ads are off");
}

void Ads::load(const std::string& unit, bool testMode) {
  if (!isInitialized()) return emit("failed", unit, "ads are not initialised");
  if (unit.empty()) return emit("failed", unit, "no ad unit");
  if (!request(unit, "load", testMode)) return;
  loaded_ = true;
  emit("loaded", unit);
}

void Ads::show(const std::string& unit) {
  if (!isInitialized()) return emit("failed", unit, "ads are not initialised");
  if (unit.empty()) return emit("failed", unit, "no ad unit");
  if (isShowing()) return emit("failed", unit, "an ad is already showing");
  if (!loaded_ && !request(unit, "show", false)) return;
  loaded_ = false;
  shownUnit_ = unit;
  draw();
  emit("shown", unit);
}

void Ads::close() {
  if (!isShowing()) return;
  takeDown();
  emit("closed", shownUnit_);
}

bool Ads::request(const std::string& unit, const char* kind, bool testMode) {
  requests_.push_back({unit, kind, true, testMode});
  if (noFill_) {
    emit("failed", unit, "no ad available");
    return false;
  }
  return true;
}

void Ads::emit(const std::string& phase, const std::string& unit, const std::string& why) {
  if (listener_) listener_({phase, unit, !why.empty(), why});
}

void Ads::draw() {
  Bounds area = stage_.visibleArea();
  const double cx = (area.xMin + area.xMax) / 2, cy = (area.yMin + area.yMax) / 2;
  interstitial_ = stage_.newGroup(stage_.overlayLayer().get());
  interstitial_->name = "adInterstitial";
  veil_ = stage_.newRect(interstitial_.get(), cx, cy, area.width(), area.height());
  veil_->name = "adVeil";
  veil_->fill = Paint::solid(Color{0.12f, 0.12f, 0.16f, 1});
  // Down and moves are swallowed; the lift of a touch that began on the card closes it, so
  // the lift never reaches a button under it, and the lift of the tap that brought the ad up
  // never takes it down. Nothing captured is used after close() removes the listener.
  veil_->onTouch = [this, pressed = std::make_shared<std::int64_t>(0)](TouchEvent& e) {
    if (e.phase == TouchPhase::Began) *pressed = e.id;
    if (e.phase == TouchPhase::Ended && e.id == *pressed) close();
    return true;
  };
  veil_->onTap = [](TapEvent&) { return true; };
  TextStyle style;
  style.fontSize = 36;
  auto caption = stage_.newText(interstitial_.get(), "Advertisement - tap to close", cx, cy, style);
  caption->name = "adCaption";
  caption->color = Color{1, 1, 1, 1};
}

void Ads::takeDown() {
  auto group = std::move(interstitial_);
  veil_.reset();
  if (group && group->stage()) group->removeSelf();
}

}  // namespace engine
