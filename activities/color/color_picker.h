#pragma once
// colorPicker: a modal hue / saturation-value picker over a darkened, blurred capture of
// the screen.
//
//   app.module<activities::ColorPicker>().show(
//       [](double r, double g, double b, double a) { ... }, r, g, b, a);
//
// The square runs from white (left) to the hue (right), shaded to black downwards; the bar
// beside it holds the hues. OK (a tap) hands the colour back at once and slides the dialog
// away; there is no cancel. Everything below the dialog is swallowed while it is up. One
// picker is open at a time; it belongs to no scene.

#include <functional>
#include <memory>
#include <optional>

#include "activities/color/rgba.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"

namespace shell {
class App;
}

namespace activities {

// Where the markers sit for a colour: p is the hue's place down the bar (0 to 1), u the
// saturation (0 white to 1 full), w the darkness (0 to 1).
struct PickerPlace {
  double p = 0, u = 0, w = 0;
};
PickerPlace pickerPlaceOf(double r, double g, double b);

// The hue at `depth` below the bar's top edge on a bar `size` long; nothing at the very
// bottom (the hue stays).
std::optional<Rgba> hueAtDepth(double depth, double size);

class ColorPicker {
 public:
  using Done = std::function<void(double r, double g, double b, double a)>;

  static constexpr double kMarkerMargin = 0.015;  // barNode stays this far (× S) from the ends

  explicit ColorPicker(shell::App& app);
  ~ColorPicker();
  ColorPicker(const ColorPicker&) = delete;
  ColorPicker& operator=(const ColorPicker&) = delete;

  // Opens on the given colour (absent parts give opaque red). False, and nothing done,
  // while it is already open; a dialog still sliding away is taken down at once.
  bool show(Done onDone, std::optional<double> r = {}, std::optional<double> g = {},
            std::optional<double> b = {}, std::optional<double> a = {});

  bool isOpen() const { return open_; }
  bool isShowing() const { return static_cast<bool>(dialog_); }
  const Rgba& current() const { return current_; }
  const Rgba& hue() const { return hue_; }
  // The dialog's size unit: 0.4 of the shorter side of what the screen shows.
  double unit() const { return s_; }
  // Where the dialog rests and where it slides in from and away to (content units).
  engine::Point restPlace() const;
  double hiddenY() const;

  // For tests: the parts of the dialog.
  const engine::GroupPtr& dialog() const { return dialog_; }
  const std::shared_ptr<engine::Rect>& square() const { return square_; }
  const std::shared_ptr<engine::Circle>& squareMarker() const { return marker_; }
  const std::shared_ptr<engine::Rect>& barNode() const { return barNode_; }
  const std::shared_ptr<engine::Circle>& preview() const { return preview_; }
  const engine::ImagePtr& backdrop() const { return backdrop_; }

 private:
  void setPickerFromColour(double r, double g, double b);
  void setHue(const Rgba& hue);
  void hueAtBarMarker();
  void colourAtMarker();
  bool onSquareTouch(engine::TouchEvent& touch);
  bool onHueBarTouch(engine::TouchEvent& touch);
  bool onPickerOk();
  void refillPreview();
  void removeObjects();

  shell::App& app_;
  Rgba current_;
  Rgba hue_{1, 0, 0, 1};
  Done onDone_;
  bool open_ = false;
  bool squareTouch_ = false, barTouch_ = false;  // touchBegan of the square and of the bar
  double s_ = 0;
  engine::Point visibleSize_;

  engine::ImagePtr backdrop_;
  std::shared_ptr<engine::Rect> veil_;
  engine::GroupPtr dialog_;
  std::shared_ptr<engine::Rect> square_, shade_, barNode_;
  std::shared_ptr<engine::Circle> marker_, preview_;
};

}  // namespace activities
