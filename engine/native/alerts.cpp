/*
 * Puts up alert panels and reports which button closed each one. Open alerts sit in a map keyed by
 * id, and the button handlers hold that id and look it up on every event, so an alert that has
 * gone is simply not found. A touch goes through onButtonTouch, which either answers at once or
 * leaves tapPending for onButtonTap; both end in answer, which closes first and calls back last.
 * Views can also be removed from outside, so the public queries prune the map before they read it.
 */
#include "engine/native/alerts.h"

#include <algorithm>
#include <cmath>

#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/input/release_button.h"

namespace engine {

namespace {

const Color kVeil{0, 0, 0, 0.4f};
const Color kPanel{1, 1, 1, 1};
const Color kPanelBorder = Color::rgb255(210, 214, 225);
const Color kTitle = Color::rgb255(30, 32, 45);
const Color kMessage = Color::rgb255(70, 72, 85);
const Color kButton = Color::rgb255(52, 120, 246);
const Color kButtonPressed = Color::rgb255(28, 84, 190);
const Color kButtonText{1, 1, 1, 1};

constexpr double kPanelWidth = 480;
constexpr double kPadding = 28;
constexpr double kTitleSize = 30;
constexpr double kMessageSize = 24;
constexpr double kGap = 14;
constexpr double kButtonWidth = 150;
constexpr double kButtonHeight = 60;
constexpr double kButtonGap = 16;
constexpr double kButtonTextSize = 24;

TextStyle style(double size, double wrapWidth) {
  TextStyle s;
  s.fontSize = size;
  s.wrapWidth = wrapWidth;
  return s;
}

bool inside(const DisplayObject& o, const TouchEvent& e) {
  const Point local = o.contentToLocal({e.x, e.y});
  return o.localBox().contains(local.x, local.y);
}

}  // namespace

Alerts::Alerts(Stage& stage, Input& input) : stage_(stage), input_(input) {}

// The button handlers hold `this`, so the views that carry them are taken off the stage here; no
// callback runs.
Alerts::~Alerts() {
  cancelAll();
  if (layer_ && !layer_->isRemoved()) layer_->removeSelf();
}

Group& Alerts::layer() {
  if (!layer_ || layer_->isRemoved()) {
    layer_ = stage_.newGroup(stage_.overlayLayer().get());
    layer_->name = "alerts";
  }
  return *layer_;
}

void Alerts::prune() const {
  // Someone else may have removed an alert (or the whole overlay); it is no longer up.
  std::erase_if(open_, [](const auto& kv) { return kv.second.view->isRemoved(); });
}

Bounds Alerts::veilArea() const {
  Bounds b{0, 0, Stage::kContentWidth, Stage::kContentHeight};
  b.add(stage_.visibleArea());
  return b;
}

AlertHandle Alerts::show(const std::string& title, const std::string& message,
                         std::vector<std::string> buttons, Callback onButton) {
  // Without this, an alert whose view was removed elsewhere would still match below, and the
  // caller would get its handle instead of a new alert.
  prune();
  for (const auto& [id, a] : open_)
    if (a.title == title && a.message == message) return AlertHandle{id};
  if (buttons.empty()) buttons.push_back("OK");

  const std::uint64_t id = nextId_++;
  Alert a{title, message, std::move(onButton), nullptr, nullptr, {}, 0};
  Group& parent = layer();
  parent.toFront();
  a.view = stage_.newGroup(&parent);
  a.view->name = "alert";

  // The veil takes every touch and tap, so nothing under the alert can be used.
  const Bounds area = veilArea();
  a.veil = stage_.newRect(a.view.get(), area.xMin, area.yMin, area.width(), area.height());
  // With the anchor at the corner, x and y are the veil's minimum corner, which update relies on
  // when it writes xMin and yMin.
  a.veil->anchorX = 0;
  a.veil->anchorY = 0;
  a.veil->fill = Paint::solid(kVeil);
  a.veil->name = "alertVeil";
  a.veil->onTouch = [](TouchEvent&) { return true; };
  a.veil->onTap = [](TapEvent&) { return true; };

  const auto n = static_cast<double>(buttons.size());
  // Two buttons give a row of 2 * 150 + 16 = 316, which with 56 of padding fits the usual 480;
  // three give 482, so the panel widens to 538.
  const double rowWidth = n * kButtonWidth + (n - 1) * kButtonGap;
  const double panelWidth = std::max(kPanelWidth, rowWidth + 2 * kPadding);
  const double textWidth = panelWidth - 2 * kPadding;

  auto box = stage_.newGroup(a.view.get());
  const Bounds visible = stage_.visibleArea();
  box->x = (visible.xMin + visible.xMax) / 2;
  box->y = (visible.yMin + visible.yMax) / 2;

  auto panel = stage_.newRoundedRect(box.get(), 0, 0, panelWidth, 100, 18);
  panel->fill = Paint::solid(kPanel);
  panel->strokeColor = kPanelBorder;
  panel->strokeWidth = 2;
  panel->name = "alertPanel";

  // Lay out from the top, then centre the whole on the box's origin.
  double y = kPadding;
  // Tops are kept aside because the panel's height, and so the offset to its centre, is known only
  // after the texts are measured.
  std::vector<std::pair<DisplayPtr, double>> placed;  // object, top edge
  auto addText = [&](const std::string& s, double size, Color color, const char* name) {
    // An empty title or message takes no space, not even its gap.
    if (s.empty()) return;
    auto t = stage_.newText(box.get(), s, 0, 0, style(size, textWidth));
    t->color = color;
    t->anchorY = 0;
    t->name = name;
    placed.emplace_back(t, y);
    y += t->height() + kGap;
  };
  addText(title, kTitleSize, kTitle, "alertTitle");
  addText(message, kMessageSize, kMessage, "alertMessage");
  y += kGap;
  const double buttonsTop = y;
  y += kButtonHeight + kPadding;
  const double panelHeight = y;
  const double top = -panelHeight / 2;

  panel->boxHeight = panelHeight;
  for (auto& [object, objectTop] : placed) object->y = top + objectTop;

  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    // For two buttons the centres are -158 + 75 = -83 and -83 + 166 = 83, symmetric about the
    // box's origin.
    const double cx =
        -rowWidth / 2 + kButtonWidth / 2 + static_cast<double>(i) * (kButtonWidth + kButtonGap);
    const double cy = top + buttonsTop + kButtonHeight / 2;
    auto b = stage_.newRoundedRect(box.get(), cx, cy, kButtonWidth, kButtonHeight, 14);
    b->fill = Paint::solid(kButton);
    b->name = "alertButton" + std::to_string(index);
    b->onTouch = [this, id, index](TouchEvent& e) { return onButtonTouch(id, index, e); };
    b->onTap = [this, id, index](TapEvent&) { return onButtonTap(id, index); };
    auto label = stage_.newText(box.get(), buttons[i], cx, cy, style(kButtonTextSize, 0));
    label->color = kButtonText;
    label->name = "alertButtonText" + std::to_string(index);
    a.buttons.push_back(b);
  }

  open_.emplace(id, std::move(a));
  return AlertHandle{id};
}

bool Alerts::onButtonTouch(std::uint64_t id, int index, TouchEvent& e) {
  auto it = open_.find(id);
  if (it == open_.end()) return true;
  DisplayObject& button = *it->second.buttons[static_cast<std::size_t>(index - 1)];
  // Called for every phase, since the Began it sees here is what lets it recognise the lift later.
  const bool lifted = releasedOnButton(input_, e, LiftArea::OverButton);
  switch (e.phase) {
    case TouchPhase::Began:
      // Drops a release still waiting for its tap, so it cannot combine with this new press.
      it->second.tapPending = 0;
      setPressed(id, index, true);
      break;
    case TouchPhase::Moved:
      setPressed(id, index, inside(button, e));
      break;
    case TouchPhase::Ended: {
      setPressed(id, index, false);
      if (!lifted) break;
      // A release near where the finger went down is followed by a tap at the same point;
      // the alert must still be there to take it, or it would reach what lies beneath.
      const double moved = std::hypot(e.x - e.xStart, e.y - e.yStart);
      // answer erases the entry, so neither `it` nor `button` may be used after this choice.
      if (moved <= Input::kTapSlop)
        it->second.tapPending = index;
      else
        answer(id, index);
      break;
    }
    case TouchPhase::Cancelled:
      setPressed(id, index, false);
      break;
  }
  return true;
}

bool Alerts::onButtonTap(std::uint64_t id, int index) {
  auto it = open_.find(id);
  // Button numbers start at 1, so a tapPending of 0 matches none.
  if (it != open_.end() && it->second.tapPending == index) answer(id, index);
  return true;
}

void Alerts::setPressed(std::uint64_t id, int index, bool pressed) {
  auto it = open_.find(id);
  if (it == open_.end()) return;
  it->second.buttons[static_cast<std::size_t>(index - 1)]->fill =
      Paint::solid(pressed ? kButtonPressed : kButton);
}

void Alerts::answer(std::uint64_t id, int index) {
  auto it = open_.find(id);
  if (it == open_.end()) return;
  // Callback and view are taken out before the erase destroys the entry. With the entry gone
  // before the call, the callback may show the same title and message again and get a new alert.
  Callback cb = std::move(it->second.onButton);
  GroupPtr view = it->second.view;
  open_.erase(it);
  view->removeSelf();
  if (cb) cb(index);
}

bool Alerts::cancel(AlertHandle& handle) {
  prune();
  // Looked up before the handle is cleared. An empty handle has id 0, which is never in the map
  // because ids start at 1.
  auto it = open_.find(handle.id);
  handle = {};
  if (it == open_.end()) return false;
  GroupPtr view = it->second.view;
  open_.erase(it);
  view->removeSelf();
  return true;
}

void Alerts::cancelAll() {
  // The loop walks a local map, so a removal that leads back into this class finds nothing open
  // and cannot disturb the iteration.
  auto open = std::move(open_);
  open_.clear();
  for (auto& [id, a] : open)
    if (!a.view->isRemoved()) a.view->removeSelf();
}

bool Alerts::isOpen(const AlertHandle& handle) const {
  prune();
  return open_.contains(handle.id);
}

std::size_t Alerts::openCount() const {
  prune();
  return open_.size();
}

GroupPtr Alerts::viewOf(const AlertHandle& handle) const {
  prune();
  auto it = open_.find(handle.id);
  return it == open_.end() ? nullptr : it->second.view;
}

void Alerts::update() {
  prune();
  if (open_.empty() || !layer_ || layer_->isRemoved()) return;
  const auto& overlay = stage_.overlayLayer();
  // The last child is the front one; the group is moved only when something else has that place.
  if (!overlay->children().empty() && overlay->children().back() != layer_) layer_->toFront();
  const Bounds area = veilArea();
  for (auto& [id, a] : open_) {
    a.veil->x = area.xMin;
    a.veil->y = area.yMin;
    a.veil->boxWidth = area.width();
    a.veil->boxHeight = area.height();
  }
}

}  // namespace engine
