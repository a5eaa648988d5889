#pragma once
// Text layout and drawing with Pango on cairo. The app's font (Andika) is the system font;
// a Devanagari font backs it up for scripts it lacks. Sizes are in content units; layout
// is done without hinting, so a text measures the same at every device scale.

#include <cairo.h>

#include <memory>
#include <string>

#include "engine/display/text.h"
#include "engine/display/types.h"

namespace engine {

class TextEngine {
 public:
  TextEngine();
  ~TextEngine();
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  // Family list used for TextStyle::font "" (the system font), fallbacks included.
  static const char* systemFontFamilies();
  // Whether the system font was found by fontconfig (else another font stands in).
  bool hasSystemFont() const;

  // Size of the text's box in content units. With a wrap width the box is that wide.
  Size measure(const std::string& text, const TextStyle& style) const;
  // A measurer for Stage::setTextMeasurer; this engine must outlive the stage's texts.
  TextMeasurer measurer() const;
  // Number of lines after wrapping.
  int lineCount(const std::string& text, const TextStyle& style) const;

  // Draws the text with its box's top-left corner at cr's origin, in content units.
  void draw(cairo_t* cr, const std::string& text, const TextStyle& style, Color color) const;
  // The text rasterised at `scale` pixels per unit into a new ARGB32 surface (premultiplied)
  // of ceil(box × scale) pixels; the caller destroys it.
  cairo_surface_t* rasterise(const std::string& text, const TextStyle& style, Color color,
                             double scale) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
