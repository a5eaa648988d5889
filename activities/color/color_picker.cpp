/*
 * Builds the hue and shade dialog, turns touches on it into a colour and hands that colour to the
 * caller's callback. show first places the bar node and the marker from the given colour, then
 * derives hue_ from the node. Afterwards data flows the other way: the bar sets hue_, the square
 * moves the marker, and colourAtMarker combines the two into current_ and the preview. The panel,
 * square and bar are sized from s_, which show must set before building them.
 */
#include "activities/color/color_picker.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "shell/app.h"

namespace activities {

namespace {

constexpr engine::Point kCentre{512, 342};
constexpr double kOne = 0.001;  // "equals 1" allows this much
// The backdrop's blur, in content units: a Gaussian of standard deviation 8.
constexpr double kBlurRadius = 16;
constexpr float kBackdropShade = 0.4f;
constexpr double kOkGap = 100;  // content units right of the panel

// Neighbouring stops differ in one channel, so each of the six segments fades a single channel.
// pickerPlaceOf has this order built into its formulas, so the two must change together.
const std::array<Rgba, 7> kHueStops = {{{1, 0, 0, 1},
                                        {1, 0, 1, 1},
                                        {0, 0, 1, 1},
                                        {0, 1, 1, 1},
                                        {0, 1, 0, 1},
                                        {1, 1, 0, 1},
                                        {1, 0, 0, 1}}};

engine::Color colorOf(const Rgba& c, double alpha = 1) {
  return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
          static_cast<float>(alpha)};
}

bool isOne(double v) {
  return std::fabs(v - 1) <= kOne;
}

}  // namespace

// Finds the hue by stretching the channels until the largest is 1 and the smallest 0. For (0.2,
// 0.4, 0.8): u = 0.6 / 0.8 = 0.75, w = 0.2, the stretched colour is (0, 0.333, 1) and p = (2 +
// 0.333) / 6 = 0.389, between blue and cyan.
PickerPlace pickerPlaceOf(double r, double g, double b) {
  // Greys have no hue, so they go to the top of the bar.
  if (r == g && g == b) return {0, 0, 1 - r};
  const std::array<double, 3> c = {r, g, b};
  std::array<int, 3> order = {0, 1, 2};
  // Largest first; ties go to the first of r, g, b.
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return c[x] > c[y]; });
  const double max = c[order[0]], min = c[order[2]];
  PickerPlace place;
  place.u = max > 0 ? (max - min) / max : 0;
  place.w = 1 - max;
  std::array<double, 3> n{};
  n[order[0]] = 1;
  n[order[2]] = 0;
  n[order[1]] = max > min ? (c[order[1]] - min) / (max - min) : 0;
  const double nr = n[0], ng = n[1], nb = n[2];
  // Each branch is one sixth of the bar, told by which channel is full and which other one is
  // present. Pure red gives p = 0, the top, although the bar also ends in red.
  if (isOne(nr) && ng > 0)
    place.p = (5 + (1 - ng)) / 6;
  else if (isOne(nr))
    place.p = nb / 6;
  else if (isOne(ng) && nb > 0)
    place.p = (3 + (1 - nb)) / 6;
  else if (isOne(ng))
    place.p = (4 + nr) / 6;
  else if (nr > 0)
    place.p = (1 + (1 - nr)) / 6;
  else
    place.p = (2 + ng) / 6;
  return place;
}

// With size 300 and depth 75 a segment is 50 long, so k = 1 and t = 0.5: halfway from magenta to
// blue, (0.5, 0, 1).
std::optional<Rgba> hueAtDepth(double depth, double size) {
  if (size <= 0) return std::nullopt;
  const double d = std::clamp(depth, 0.0, size);
  const double l = size / 6;
  const int k = static_cast<int>(std::floor(d / l));
  // Depth equal to size gives k = 6, which has no following stop to blend with.
  if (k >= 6) return std::nullopt;
  const double t = (d - k * l) / l;
  const Rgba& a = kHueStops[static_cast<std::size_t>(k)];
  const Rgba& b = kHueStops[static_cast<std::size_t>(k + 1)];
  return Rgba{(1 - t) * a.r + t * b.r, (1 - t) * a.g + t * b.g, (1 - t) * a.b + t * b.b, 1};
}

ColorPicker::ColorPicker(shell::App& app) : app_(app) {}

ColorPicker::~ColorPicker() {
  removeObjects();
}

// The panel's centre lies 0.075 s right of and below the dialog's origin, so this offset puts the
// panel's centre on kCentre.
engine::Point ColorPicker::restPlace() const {
  return {kCentre.x - 0.075 * s_, kCentre.y - 0.075 * s_};
}

// Reads visibleSize_, so it is meaningful only after show has set it.
double ColorPicker::hiddenY() const {
  return kCentre.y + visibleSize_.y;
}

bool ColorPicker::show(Done onDone, std::optional<double> r, std::optional<double> g,
                       std::optional<double> b, std::optional<double> a) {
  if (open_) return false;
  removeObjects();  // a dialog still sliding away
  open_ = true;
  squareTouch_ = barTouch_ = false;
  onDone_ = std::move(onDone);
  current_ = {r.value_or(1), g.value_or(0), b.value_or(0), a.value_or(1)};

  auto& stage = app_.stage();
  const engine::Bounds visible = stage.visibleArea();
  visibleSize_ = {visible.width(), visible.height()};
  const engine::Point visibleCentre{(visible.xMin + visible.xMax) / 2,
                                    (visible.yMin + visible.yMax) / 2};

  // The backdrop: what the screen showed, darkened and blurred (when there is a screen).
  if (auto* renderer = app_.engine().renderer()) {
    // Captured before the veil and the dialog exist, so neither shows in it.
    backdrop_ = renderer->captureScreenImage();
    if (backdrop_) {
      backdrop_->tint = engine::Color{kBackdropShade, kBackdropShade, kBackdropShade, 1};
      backdrop_->filter = engine::Filter::blur(kBlurRadius);
      backdrop_->alpha = 0;
    }
  }
  // Swallows whatever the dialog does not take.
  veil_ = stage.newRect(nullptr, visibleCentre.x, visibleCentre.y, visibleSize_.x, visibleSize_.y);
  // Never faded in: the darkening comes from the backdrop's tint.
  veil_->alpha = 0;
  veil_->onTouch = [](engine::TouchEvent&) { return true; };
  veil_->onTap = [](engine::TapEvent&) { return true; };

  s_ = 0.4 * std::min(visibleSize_.x, visibleSize_.y);
  const double s = s_;
  dialog_ = stage.newGroup();
  dialog_->name = "pickerDialog";
  dialog_->x = restPlace().x;
  dialog_->y = hiddenY();
  dialog_->alpha = 0;

  // Spans -0.8 s to 0.95 s across and -0.75 s to 0.9 s down, which takes in the square, the bar
  // and the preview; OK sits outside, to the right.
  auto panel =
      stage.newRoundedRect(dialog_.get(), 0.075 * s, 0.075 * s, 1.75 * s, 1.65 * s, 0.2 * s);
  panel->fill = engine::Paint::solid({0.85f, 0.85f, 0.85f, 1});
  panel->strokeColor = engine::Color{0, 0, 0, 0.6f};
  panel->strokeWidth = 0.04 * s;
  panel->onTouch = [](engine::TouchEvent&) { return true; };
  panel->onTap = [](engine::TapEvent&) { return true; };

  if (auto ok = stage.newImage(dialog_.get(), "ok_button.png")) {
    ok->name = "ok";
    ok->x = 0.95 * s + kOkGap;
    ok->y = 0.075 * s;
    ok->onTap = [this](engine::TapEvent&) { return onPickerOk(); };
  }

  // Centred on the dialog's origin, so marker coordinates run from -s/2 to s/2. The fill comes
  // from setHue at the end of show.
  square_ = stage.newRect(dialog_.get(), 0, 0, s, s);
  square_->name = "pickerSquare";
  square_->onTouch = [this](engine::TouchEvent& t) { return onSquareTouch(t); };
  square_->onTap = [](engine::TapEvent&) { return true; };
  shade_ = stage.newRect(dialog_.get(), 0, 0, s, s);
  shade_->fill =
      engine::Paint::gradient({1, 1, 1, 1}, {0, 0, 0, 1}, engine::Paint::Direction::Down);
  // Multiplying by white keeps the square's colour and by black removes it; this is the factor v
  // in colourAtMarker.
  shade_->blendMode = engine::BlendMode::multiply();
  marker_ = stage.newCircle(dialog_.get(), 0, 0, s / 30);
  marker_->fill = engine::Paint::solid({0, 0, 0, 0});
  marker_->strokeColor = engine::Color{0.85f, 0.85f, 0.85f, 1};
  marker_->strokeWidth = s / 80;

  auto bar = stage.newGroup(dialog_.get());
  bar->name = "hueBar";
  for (std::size_t i = 0; i < 6; ++i) {
    auto segment = stage.newRect(
        bar.get(), 0.65 * s, -0.5 * s + (static_cast<double>(i) + 0.5) * s / 6, 0.15 * s, s / 6);
    segment->fill = engine::Paint::gradient(colorOf(kHueStops[i]), colorOf(kHueStops[i + 1]),
                                            engine::Paint::Direction::Down);
  }
  bar->onTouch = [this](engine::TouchEvent& t) { return onHueBarTouch(t); };
  bar->onTap = [](engine::TapEvent&) { return true; };
  barNode_ = stage.newRect(dialog_.get(), 0.65 * s, 0, 0.16 * s, 0.03 * s);
  barNode_->name = "barNode";
  barNode_->fill = engine::Paint::solid({1, 1, 1, 0.5f});
  barNode_->strokeColor = engine::Color{1, 1, 1, 1};
  barNode_->strokeWidth = s / 80;

  preview_ = stage.newCircle(dialog_.get(), 0.65 * s, 0.65 * s, s / 12);
  preview_->name = "pickerPreview";
  refillPreview();

  setPickerFromColour(current_.r, current_.g, current_.b);
  if (backdrop_) app_.transitions().to(backdrop_, {.alpha = 1});
  app_.transitions().to(dialog_, {.x = restPlace().x, .y = restPlace().y, .alpha = 1});
  // Reads the node placed by setPickerFromColour, so it must follow it. current_ is left alone, so
  // OK without a touch returns exactly the colour passed in.
  hueAtBarMarker();
  return true;
}

// For (1, 0.5, 0) and s_ = 300, p is 5.5 / 6, so the node goes to -150 + 275 = 125 and the marker
// to the top right corner, (150, -150). The margin is half the node's height, which keeps the node
// within the bar.
void ColorPicker::setPickerFromColour(double r, double g, double b) {
  const PickerPlace place = pickerPlaceOf(r, g, b);
  const double half = s_ / 2, margin = kMarkerMargin * s_;
  barNode_->y = std::clamp(-half + place.p * s_, -half + margin, half - margin);
  marker_->x = -half + place.u * s_;
  marker_->y = -half + place.w * s_;
}

// Keeps hue_ and the square's fill in step; current_ changes only when colourAtMarker follows.
void ColorPicker::setHue(const Rgba& hue) {
  hue_ = hue;
  square_->fill =
      engine::Paint::gradient({1, 1, 1, 1}, colorOf(hue_), engine::Paint::Direction::Right);
}

void ColorPicker::hueAtBarMarker() {
  if (auto hue = hueAtDepth(barNode_->y + s_ / 2, s_)) setHue(*hue);
}

// Across, white is mixed with the hue by u; down, the result is scaled by v. With a blue hue and
// the marker in the middle, u = v = 0.5 gives (0.25, 0.25, 0.5). Alpha stays as given to show.
void ColorPicker::colourAtMarker() {
  const double dx = std::clamp(marker_->x + s_ / 2, 0.0, s_);
  const double dy = std::clamp(marker_->y + s_ / 2, 0.0, s_);
  const double u = dx / s_, v = 1 - dy / s_;
  current_.r = v * ((1 - u) + u * hue_.r);
  current_.g = v * ((1 - u) + u * hue_.g);
  current_.b = v * ((1 - u) + u * hue_.b);
  refillPreview();
}

bool ColorPicker::onSquareTouch(engine::TouchEvent& touch) {
  const double half = s_ / 2;
  const engine::Point local = square_->contentToLocal({touch.x, touch.y});
  // A drag past the edge slides the marker along it.
  const engine::Point at{std::clamp(local.x, -half, half), std::clamp(local.y, -half, half)};
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      squareTouch_ = true;
      app_.input().setFocus(touch.target);
      marker_->x = at.x;
      marker_->y = at.y;
      colourAtMarker();
      break;
    case engine::TouchPhase::Moved:
      if (!squareTouch_) break;
      marker_->x = at.x;
      marker_->y = at.y;
      colourAtMarker();
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      squareTouch_ = false;
      app_.input().setFocus(nullptr);
      colourAtMarker();
      break;
  }
  return true;
}

bool ColorPicker::onHueBarTouch(engine::TouchEvent& touch) {
  const double half = s_ / 2, margin = kMarkerMargin * s_;
  const engine::Point local = dialog_->contentToLocal({touch.x, touch.y});
  // The depth may reach the very ends while the node stops at its margin, so pure red at the top
  // can still be chosen.
  const double depth = std::clamp(local.y + half, 0.0, s_);
  const double nodeY = std::clamp(local.y, -half + margin, half - margin);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      barTouch_ = true;
      app_.input().setFocus(touch.target);
      [[fallthrough]];
    case engine::TouchPhase::Moved:
      if (!barTouch_) break;
      barNode_->y = nodeY;
      if (auto hue = hueAtDepth(depth, s_)) setHue(*hue);
      colourAtMarker();
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      // The marker follows the finger; the hue and colour stay as the last move left them.
      barNode_->y = nodeY;
      barTouch_ = false;
      app_.input().setFocus(nullptr);
      break;
  }
  return true;
}

bool ColorPicker::onPickerOk() {
  // Disarmed at the first tap: a second one during the slide must not answer again.
  if (!open_) return true;
  open_ = false;
  if (backdrop_) app_.transitions().to(backdrop_, {.alpha = 0});
  // The veil is not faded; it stays in place until removeObjects runs.
  app_.transitions().to(dialog_,
                        {.y = hiddenY(), .alpha = 0, .onComplete = [this] { removeObjects(); }});
  auto done = std::move(onDone_);
  onDone_ = nullptr;
  // The state is settled before the call because the callback may open the picker again.
  if (done) done(current_.r, current_.g, current_.b, current_.a);
  return true;
}

void ColorPicker::refillPreview() {
  if (preview_) preview_->fill = engine::Paint::solid(colorOf(current_, current_.a));
}

void ColorPicker::removeObjects() {
  for (engine::DisplayPtr object :
       {engine::DisplayPtr(dialog_), engine::DisplayPtr(veil_), engine::DisplayPtr(backdrop_)})
    if (object && !object->isRemoved()) object->removeSelf();
  dialog_.reset();
  veil_.reset();
  backdrop_.reset();
  // The parts inside the dialog leave the stage with it, so only their pointers are dropped.
  square_.reset();
  shade_.reset();
  barNode_.reset();
  marker_.reset();
  preview_.reset();
}

}  // namespace activities
