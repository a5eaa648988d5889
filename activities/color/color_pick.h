#pragma once
// colorPick: a modal colour chooser shaped like a painter's palette.
//
//   app.module<activities::ColorPick>().show(
//       [](double r, double g, double b, double a) { ... }, r, g, b, a);
//
// A black veil dims the screen and swallows every touch while the palette is up. A touch on
// one of the 13 swatches sets the colour and tints the preview; OK (a tap) hands the colour
// back at once and slides the palette away. There is no cancel. The chooser belongs to no
// scene; one is open at a time.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "activities/color/rgba.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/types.h"

namespace shell {
class App;
}

namespace activities {

class ColorPick {
 public:
  using Done = std::function<void(double r, double g, double b, double a)>;

  struct Swatch {
    std::string name;
    engine::Point offset;  // from the screen centre
    int r, g, b;           // 0..255
  };
  // In draw and hit order: where two overlap, the later one takes the touch.
  static const std::vector<Swatch>& swatches();

  static constexpr double kSlide = 842;  // how far below its place the palette starts
  static constexpr double kVeilAlpha = 0.8;

  explicit ColorPick(shell::App& app);
  ~ColorPick();
  ColorPick(const ColorPick&) = delete;
  ColorPick& operator=(const ColorPick&) = delete;

  // Opens the chooser on the given colour (absent parts default to opaque red). Answers
  // false, and does nothing, while it is already open. A palette still sliding away is
  // taken down at once.
  bool show(Done onDone, std::optional<double> r = {}, std::optional<double> g = {},
            std::optional<double> b = {}, std::optional<double> a = {});

  // From show until OK.
  bool isOpen() const { return open_; }
  // Objects still on screen (open, or sliding away).
  bool isShowing() const { return static_cast<bool>(dialog_); }
  const Rgba& current() const { return current_; }

 private:
  bool onSwatchTouch(const Swatch& swatch, engine::TouchEvent& touch);
  bool onPaletteOk();
  void tintPreview();
  void removeObjects();

  shell::App& app_;
  Rgba current_;
  Done onDone_;
  bool open_ = false;
  engine::GroupPtr dialog_;
  std::shared_ptr<engine::Rect> veil_;
  engine::ImagePtr preview_;
};

}  // namespace activities
