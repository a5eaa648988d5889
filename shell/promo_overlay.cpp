#include "shell/promo_overlay.h"

#include "engine/core/log.h"
#include "engine/display/stage.h"
#include "shell/app.h"
#include "shell/release_button.h"

namespace shell {

void PromoOverlay::show(const std::string& cachesName, const std::string& clickUrl) {
  engine::Stage& stage = app_.stage();
  engine::Group* layer = stage.overlayLayer().get();
  engine::ImagePtr image = stage.newImage(layer, cachesName, engine::BaseDir::Caches);
  if (!image) return;  // no image: nothing is shown, an earlier promo stays
  remove();

  veil_ =
      stage.newRect(layer, 512, 342, engine::Stage::kContentWidth, engine::Stage::kContentHeight);
  veil_->name = "promoVeil";
  veil_->fill = engine::Paint::solid({0, 0, 0, 1});
  veil_->alpha = 0.7;
  veil_->onTouch = [](engine::TouchEvent&) { return true; };
  veil_->onTap = [](engine::TapEvent&) { return true; };

  image_ = std::move(image);
  image_->name = "promoImage";
  image_->x = 512;
  image_->y = 342;
  image_->toFront();
  clickUrl_ = clickUrl;
  if (!clickUrl_.empty()) image_->onTouch = [this](engine::TouchEvent& t) { return imageTouch(t); };

  close_ = stage.newImage(layer, "close.png");
  if (close_) {
    close_->name = "promoClose";
    close_->x = image_->x + image_->width() / 2 - 5;
    close_->y = image_->y - image_->height() / 2 + 5;
    close_->onTouch = [this](engine::TouchEvent& t) { return closeTouch(t); };
  }
}

void PromoOverlay::remove() {
  for (engine::ImagePtr* o : {&image_, &close_}) {
    if (*o) (*o)->removeSelf();
    o->reset();
  }
  if (veil_) veil_->removeSelf();
  veil_.reset();
}

bool PromoOverlay::imageTouch(engine::TouchEvent& touch) {
  if (!releasedWithFocus(app_.input(), touch)) return true;
  if (auto opened = app_.engine().urlOpener().open(clickUrl_); !opened)
    engine::logLine("promo link: " + opened.error());
  return true;  // the image stays
}

bool PromoOverlay::closeTouch(engine::TouchEvent& touch) {
  if (releasedWithFocus(app_.input(), touch)) remove();
  return true;
}

}  // namespace shell
