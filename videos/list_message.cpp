/*
 * Puts a text in a coloured box on the overlay layer, grows both from half size and takes them
 * down on a timer. One message is up at a time: show starts with remove, which also serves the
 * timer and the destructor.
 */
#include "videos/list_message.h"

#include "engine/display/stage.h"
#include "shell/app.h"

namespace videos {

namespace {
constexpr double kFontSize = 25;
constexpr double kWrapWidth = 900;
constexpr double kY = 604;
constexpr double kGrowMs = 200;
}  // namespace

void ListMessage::show(const std::string& text, double durationMs) {
  remove();
  engine::Stage& stage = app_.stage();
  engine::Group* layer = stage.overlayLayer().get();
  engine::TextStyle style;
  style.fontSize = kFontSize;
  auto label = stage.newText(layer, text, 512, kY, style);
  // Only text wider than 900 is made again with wrapping, so a short one keeps its own width and
  // the box fits it.
  if (label->width() > kWrapWidth) {
    label->removeSelf();
    style.wrapWidth = kWrapWidth;
    label = stage.newText(layer, text, 512, kY, style);
  }
  label->name = "listMsgText";
  label->color = engine::Color{0, 0, 0, 1};
  auto box = stage.newRoundedRect(layer, 512, kY, label->width() + 20, label->height() + 10, 10);
  box->name = "listMsgBox";
  box->fill = engine::Paint::solid(engine::Color::rgb255(90, 200, 90));
  box->strokeColor = engine::Color::rgb255(220, 30, 30);
  box->strokeWidth = 3;
  label->toFront();
  for (const engine::DisplayPtr& o : {engine::DisplayPtr(box), engine::DisplayPtr(label)}) {
    o->xScale = 0.5;
    o->yScale = 0.5;
    app_.transitions().to(o, {.time = kGrowMs, .xScale = 1.0, .yScale = 1.0});
  }
  text_ = label;
  box_ = box;
  timer_ = app_.timers().performWithDelay(durationMs + 200, [this] { remove(); });
}

void ListMessage::remove() {
  // Without this the old message's timer would take down its successor early.
  app_.timers().cancel(timer_);
  for (const engine::DisplayPtr& o : {engine::DisplayPtr(text_), engine::DisplayPtr(box_)})
    if (o) {
      app_.transitions().cancelFor(*o);
      o->removeSelf();
    }
  text_.reset();
  box_.reset();
}

}  // namespace videos
