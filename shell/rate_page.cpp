/*
 * Builds and removes the rate page on the overlay layer and handles its three buttons. One shared
 * RatePage owns the objects, and the free functions reach it through the app. The buttons share
 * one handler, ratePageTouch(), which tells them apart by the display name given in show().
 */
#include "shell/rate_page.h"

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/display/stage.h"
#include "shell/app.h"
#include "shell/release_button.h"

namespace shell {

namespace {

// The five objects, present together or not at all.
class RatePage {
 public:
  explicit RatePage(App& app) : app_(app) {}
  ~RatePage() { remove(); }

  void show() {
    remove();
    engine::Stage& stage = app_.stage();
    engine::Group* layer = stage.overlayLayer().get();
    auto swallowTouch = [](engine::TouchEvent&) { return true; };
    auto swallowTap = [](engine::TapEvent&) { return true; };

    // Centred at 512, 342 and 1024 high, the veil spans y from -170 to 854. Its handlers answer
    // true, so touches and taps do not pass to the scene below.
    veil_ = stage.newRect(layer, 512, 342, 1024, 1024);
    veil_->name = "rateVeil";
    veil_->fill = engine::Paint::solid({0, 0, 0, 1});
    veil_->alpha = 0.8;
    veil_->onTouch = swallowTouch;
    veil_->onTap = swallowTap;

    panel_ = stage.newImage(layer, "exit.png");
    // The buttons are placed from the panel's size; without its picture both sizes count as 0 and
    // they gather around the centre.
    const double panelW = panel_ ? panel_->width() : 0;
    const double panelH = panel_ ? panel_->height() : 0;
    if (panel_) {
      panel_->name = "ratePanel";
      panel_->x = 512;
      panel_->y = 342;
      panel_->onTouch = swallowTouch;
      panel_->onTap = swallowTap;
    }

    auto handler = [this](engine::TouchEvent& t) { return ratePageTouch(app_, t); };
    rate_ = stage.newImage(layer, "rate_button.png");
    // This value serves the exit button when the rate picture is missing.
    double rateY = 352 + panelH / 2;
    if (rate_) {
      rate_->name = "rate";
      // With a 600 by 400 panel and a 150 by 60 button, x is 512 - 300 + 150 = 362 and y is 352 +
      // 200 - 60 = 492. The exit button takes the same y.
      rate_->x = 512 - panelW / 2 + rate_->width();
      rateY = 352 + panelH / 2 - rate_->height();
      rate_->y = rateY;
      rate_->onTouch = handler;
    }
    exit_ = stage.newImage(layer, "app_exit_btn.png");
    if (exit_) {
      exit_->name = "exit";
      exit_->x = 662;
      exit_->y = rateY;
      exit_->onTouch = handler;
    }
    close_ = stage.newImage(layer, "close.png");
    if (close_) {
      close_->name = "cancel";
      close_->xScale = 1.2;
      close_->yScale = 1.2;
      // For the same panel this gives 762, 192: 50 inside the top right corner.
      close_->x = 512 + panelW / 2 - 50;
      close_->y = 342 - panelH / 2 + 50;
      close_->onTouch = handler;
    }
  }

  // The pointers are cleared as well, so show(), the destructor and repeated calls can all come
  // through here.
  void remove() {
    if (veil_) veil_->removeSelf();
    for (engine::ImagePtr* o : {&panel_, &rate_, &exit_, &close_}) {
      if (*o) (*o)->removeSelf();
      o->reset();
    }
    veil_.reset();
  }

  // The veil stands for the whole page, since the pictures may be null even while it is up.
  bool isUp() const { return static_cast<bool>(veil_); }

 private:
  App& app_;
  std::shared_ptr<engine::Rect> veil_;
  engine::ImagePtr panel_, rate_, exit_, close_;
};

}  // namespace

void showRatePage(App& app) {
  app.module<RatePage>().show();
}

void removeRatePage(App& app) {
  app.module<RatePage>().remove();
}

bool isRatePageUp(App& app) {
  return app.module<RatePage>().isUp();
}

void openStoreLink(App& app) {
  const std::string& device = app.state().deviceName;
  std::optional<std::string> link;
  if (device == "Android")
    link = app.settings().text("storeLinkAndroid");
  else if (device == "Amazon")
    link = app.settings().text("storeLinkAmazon");
  else if (device == "Apple")
    link = app.settings().text("storeLinkApple");
  // Reached without a link when the device name is none of the three or its setting is absent;
  // then nothing opens.
  if (!link) return;
  if (auto opened = app.engine().urlOpener().open(*link); !opened)
    engine::logLine("store link: " + opened.error());
}

bool ratePageTouch(App& app, engine::TouchEvent& touch) {
  if (!releasedWithFocus(app.input(), touch)) return true;
  // Copied, because the exit and cancel branches remove the button that the touch points to.
  const std::string name = touch.target ? touch.target->name : "";
  if (name == "rate") {
    openStoreLink(app);  // the page stays up
  } else if (name == "exit") {
    app.engine().requestExit(0);
    removeRatePage(app);
  } else if (name == "cancel") {
    removeRatePage(app);
  }
  app.input().setFocus(nullptr);
  return true;
}

}  // namespace shell
