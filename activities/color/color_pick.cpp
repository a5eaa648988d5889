/*
 * Builds the palette dialog on the stage, tracks the colour picked on it and hands that colour to
 * the caller's callback. show puts up a veil and a dialog group, then wires the swatches to
 * onSwatchTouch and OK to onPaletteOk. Swatches write current_, which both the preview tint and
 * the callback read. open_ ends at OK while the objects live on until the slide finishes, so show
 * may meet leftovers and clears them first.
 */
#include "activities/color/color_pick.h"

#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "shell/app.h"

namespace activities {

namespace {

constexpr engine::Point kCentre{512, 342};

// Drops the alpha: the preview is tinted opaque whatever c.a holds.
engine::Color toColor(const Rgba& c) {
  return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), 1};
}

}  // namespace

const std::vector<ColorPick::Swatch>& ColorPick::swatches() {
  static const std::vector<Swatch> kSwatches = {
      {"grey", {176, -38}, 170, 170, 170},     {"white", {60, -82}, 255, 255, 255},
      {"voilet", {-330, -35}, 154, 0, 220},    {"pink", {-246, -131}, 255, 0, 250},
      {"darkblue", {-138, -190}, 58, 0, 206},  {"blue", {-9, -208}, 0, 199, 255},
      {"lightgreen", {120, -189}, 0, 255, 34}, {"darkgreen", {235, -142}, 4, 122, 0},
      {"yellow", {-270, 90}, 255, 229, 0},     {"orange", {-190, -6}, 255, 148, 0},
      {"red", {-72, -78}, 255, 34, 0},         {"cream", {-113, 92}, 255, 192, 124},
      {"brown", {7, 36}, 109, 43, 0},
  };
  return kSwatches;
}

ColorPick::ColorPick(shell::App& app) : app_(app) {}

// The handlers on the stage objects hold this, so the objects must not outlast the chooser.
ColorPick::~ColorPick() {
  removeObjects();
}

bool ColorPick::show(Done onDone, std::optional<double> r, std::optional<double> g,
                     std::optional<double> b, std::optional<double> a) {
  if (open_) return false;
  removeObjects();  // a palette still sliding away
  open_ = true;
  onDone_ = std::move(onDone);
  // Each part defaults on its own: with only g given, as 0.5, the colour is (1, 0.5, 0, 1).
  current_ = {r.value_or(1), g.value_or(0), b.value_or(0), a.value_or(1)};

  auto& stage = app_.stage();
  dialog_ = stage.newGroup();
  dialog_->name = "paletteDialog";
  dialog_->y = kSlide;
  dialog_->alpha = 0;

  veil_ = stage.newRect(nullptr, kCentre.x, kCentre.y, engine::Stage::kContentWidth,
                        engine::Stage::kContentHeight);
  veil_->fill = engine::Paint::solid({0, 0, 0, 1});
  veil_->alpha = 0;
  veil_->onTouch = [](engine::TouchEvent&) { return true; };
  veil_->onTap = [](engine::TapEvent&) { return true; };

  auto place = [](const engine::ImagePtr& image, engine::Point at) {
    if (!image) return;
    image->x = at.x;
    image->y = at.y;
  };
  place(stage.newImage(dialog_.get(), "paint_pallete.png"), kCentre);
  preview_ = stage.newImage(dialog_.get(), "selected_color.png");
  place(preview_, {699, 469});
  tintPreview();
  for (const auto& swatch : swatches()) {
    auto circle = stage.newImage(dialog_.get(), "color_circle.png");
    if (!circle) continue;
    circle->name = swatch.name;
    // Offsets count from the centre: grey at {176, -38} lands at (688, 304).
    place(circle, {kCentre.x + swatch.offset.x, kCentre.y + swatch.offset.y});
    circle->tint = engine::Color::rgb255(swatch.r, swatch.g, swatch.b);
    // Holding swatch by reference works because swatches() returns a static list that is never
    // rebuilt.
    circle->onTouch = [this, &swatch](engine::TouchEvent& touch) {
      return onSwatchTouch(swatch, touch);
    };
  }
  auto ok = stage.newImage(dialog_.get(), "ok_button.png");
  if (ok) {
    ok->name = "ok";
    place(ok, {884, 544});
    ok->onTap = [this](engine::TapEvent&) { return onPaletteOk(); };
  }

  app_.transitions().to(veil_, {.alpha = kVeilAlpha});
  app_.transitions().to(dialog_, {.y = 0, .alpha = 1});
  // The veil was made after the dialog and would otherwise lie over it.
  dialog_->toFront();
  return true;
}

// Only the start of a touch picks a colour; focus is held until the release. Alpha stays as show
// set it.
bool ColorPick::onSwatchTouch(const Swatch& swatch, engine::TouchEvent& touch) {
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      app_.input().setFocus(touch.target);
      current_.r = swatch.r / 255.0;
      current_.g = swatch.g / 255.0;
      current_.b = swatch.b / 255.0;
      tintPreview();
      break;
    case engine::TouchPhase::Moved:
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      app_.input().setFocus(nullptr);
      break;
  }
  return true;
}

bool ColorPick::onPaletteOk() {
  // Disarmed at the first tap: a second one during the slide must not answer again.
  if (!open_) return true;
  open_ = false;
  app_.transitions().to(veil_, {.alpha = 0});
  app_.transitions().to(dialog_,
                        {.y = kSlide, .alpha = 0, .onComplete = [this] { removeObjects(); }});
  // The caller may open another chooser from inside its callback.
  auto done = std::move(onDone_);
  // Cleared before the call, since a callback that calls show stores a new onDone_ that must
  // survive.
  onDone_ = nullptr;
  if (done) done(current_.r, current_.g, current_.b, current_.a);
  return true;
}

void ColorPick::tintPreview() {
  if (preview_) preview_->tint = toColor(current_);
}

// May run when nothing is up. The preview is a child of the dialog, so dropping its pointer is
// enough.
void ColorPick::removeObjects() {
  if (dialog_ && !dialog_->isRemoved()) dialog_->removeSelf();
  if (veil_ && !veil_->isRemoved()) veil_->removeSelf();
  dialog_.reset();
  veil_.reset();
  preview_.reset();
}

}  // namespace activities
