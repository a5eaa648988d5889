/*
 * Draws the page of links on the stage's overlay layer and opens them through the engine's URL
 * opener. create() fills objects_ from back to front, and toFront() and remove() run over that
 * same list, which also decides isUp(). Touches on the veil, the links and the close button all
 * end in subscribeTouch(), which tells them apart by object name.
 */
#include "videos/subscribe_page.h"

#include "engine/core/log.h"
#include "engine/display/stage.h"
#include "shell/app.h"
#include "shell/release_button.h"

namespace videos {

namespace {

struct Link {
  const char* name;
  const char* image;
  double x;
  const char* setting;
};

// The name is also the key: create() gives it to the image, and subscribeTouch() finds the setting
// by it.
constexpr Link kLinks[] = {
    {"channel", "videos/yt_page.png", 362, "videoChannelLink"},
    {"social", "videos/fb_page.png", 512, "socialPageLink"},
    {"web", "videos/web_page.png", 662, "makerLink"},
};

}  // namespace

void SubscribePage::create() {
  // The old objects go first, so a second call does not stack two pages.
  remove();
  engine::Stage& stage = app_.stage();
  engine::Group* layer = stage.overlayLayer().get();
  auto touch = [this](engine::TouchEvent& t) { return subscribeTouch(t); };

  auto veil = stage.newRect(layer, 512, 342, 1024, 684);
  veil->name = "subscribeVeil";
  veil->fill = engine::Paint::solid({0, 0, 0, 1});
  veil->alpha = 0.7;
  veil->onTouch = touch;
  veil->onTap = [](engine::TapEvent&) { return true; };
  objects_.push_back(veil);

  auto panel = stage.newImage(layer, "error_page.png");
  if (panel) {
    panel->name = "subscribePanel";
    panel->x = 512;
    panel->y = 342;
    objects_.push_back(panel);
  }
  if (auto text = stage.newImage(layer, "videos/subscribe_text.png")) {
    text->name = "subscribeText";
    text->x = 512;
    text->y = 242;
    objects_.push_back(text);
  }
  for (const Link& l : kLinks) {
    if (auto b = stage.newImage(layer, l.image)) {
      b->name = l.name;
      b->x = l.x;
      b->y = 372;
      b->onTouch = touch;
      objects_.push_back(b);
    }
  }
  if (auto close = stage.newImage(layer, "close.png")) {
    close->name = "close";
    // 40 units in from the panel's top right corner.
    const double right = panel ? panel->x + panel->width() / 2 : 1024;
    // Without a panel image the screen corner is used: right 1024 and top 0 put the button at
    // (984, 40).
    const double top = panel ? panel->y - panel->height() / 2 : 0;
    close->x = right - 40;
    close->y = top + 40;
    close->onTouch = touch;
    objects_.push_back(close);
  }
}

void SubscribePage::remove() {
  for (const engine::DisplayPtr& o : objects_) o->removeSelf();
  objects_.clear();
}

void SubscribePage::toFront() {
  for (const engine::DisplayPtr& o : objects_) o->toFront();
}

bool SubscribePage::subscribeTouch(engine::TouchEvent& touch) {
  // Touches that are no completed release are taken as well, so they do not pass through the page.
  if (!shell::releasedWithFocus(app_.input(), touch)) return true;
  const std::string name = touch.target ? touch.target->name : "";
  for (const Link& l : kLinks)
    if (name == l.name) open(l.setting);  // the page stays up
  if (name == "close") remove();
  return true;
}

void SubscribePage::open(const char* setting) {
  auto link = app_.settings().text(setting);
  // A link whose setting is absent does nothing when pressed.
  if (!link) return;
  if (auto opened = app_.engine().urlOpener().open(*link); !opened)
    engine::logLine(std::string("subscribe page: ") + opened.error());
}

}  // namespace videos
