#pragma once
// The settings poll's promotion image over the screen: a black veil at 0.7 that swallows
// every touch, the image centred on the content area, and "close.png" at its top-right
// corner. It lies on the overlay layer, so it stays when scenes change, until closed.
//
//   app.module<PromoOverlay>().show("glbpromoimg.png", clickUrl);   // in the caches folder

#include <memory>
#include <string>

#include "engine/display/events.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"

namespace shell {

class App;

class PromoOverlay {
 public:
  explicit PromoOverlay(App& app) : app_(app) {}
  ~PromoOverlay() { remove(); }
  PromoOverlay(const PromoOverlay&) = delete;
  PromoOverlay& operator=(const PromoOverlay&) = delete;

  // `cachesName` names the image in the caches folder; one that does not decode shows
  // nothing. With a click link the image opens it on release (web addresses only). A
  // promo already up is replaced.
  void show(const std::string& cachesName, const std::string& clickUrl);
  void remove();
  bool isUp() const { return static_cast<bool>(veil_); }
  const std::string& clickUrl() const { return clickUrl_; }

 private:
  bool imageTouch(engine::TouchEvent& touch);
  bool closeTouch(engine::TouchEvent& touch);

  App& app_;
  std::string clickUrl_;
  std::shared_ptr<engine::Rect> veil_;
  engine::ImagePtr image_, close_;
};

}  // namespace shell
