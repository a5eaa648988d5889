/*
 * Checks measuring, wrapping and drawing of text through a TextEngine that each test builds for
 * itself. Exact glyph sizes depend on the font in use, so most expectations compare one
 * measurement with another instead of fixing numbers. Sizes are in layout units; the device scale
 * enters only when text is rasterised to a cairo surface.
 */
#include <gtest/gtest.h>

#include "engine/text/text_engine.h"

namespace engine {
namespace {

TEST(TextEngine, FindsTheAppFont) {
  TextEngine text;
  EXPECT_TRUE(text.hasSystemFont());
}

TEST(TextEngine, WrapsAtTheWrapWidth) {
  TextEngine text;
  const std::string words = "the quick brown fox jumps over the lazy dog again and again";
  TextStyle one;
  one.fontSize = 20;
  // With no wrap width set the words stay on one line, which gives the width and line height the
  // wrapped cases are checked against.
  const Size line = text.measure(words, one);
  EXPECT_EQ(text.lineCount(words, one), 1);
  EXPECT_GT(line.width, 300);

  struct Case {
    double wrap;
  };
  for (double wrap : {300.0, 150.0, 80.0}) {
    TextStyle st = one;
    st.wrapWidth = wrap;
    const Size s = text.measure(words, st);
    const int lines = text.lineCount(words, st);
    EXPECT_GT(lines, 1) << wrap;
    // The cast rounds down: a 500-unit line wrapped at 150 needs at least 3 lines.
    EXPECT_GE(lines, static_cast<int>(line.width / wrap)) << wrap;
    EXPECT_DOUBLE_EQ(s.width, wrap);  // the box of a wrapped text is the wrap width
    // The tolerance grows by one unit per line, to allow for small differences in each line's
    // height.
    EXPECT_NEAR(s.height, lines * line.height, lines * 1.0) << wrap;
  }
  // Short text does not wrap.
  TextStyle narrow = one;
  narrow.wrapWidth = 300;
  EXPECT_EQ(text.lineCount("dog", narrow), 1);
}

TEST(TextEngine, BoldIsWider) {
  TextEngine text;
  TextStyle regular;
  regular.fontSize = 35;
  TextStyle bold = regular;
  bold.bold = true;
  EXPECT_GT(text.measure("Sign in with your mobile", bold).width,
            text.measure("Sign in with your mobile", regular).width);
}

TEST(TextEngine, SizeScalesWithFontSizeAndNotWithDeviceScale) {
  TextEngine text;
  TextStyle small;
  small.fontSize = 20;
  TextStyle big = small;
  big.fontSize = 40;
  const Size a = text.measure("Hello", small), b = text.measure("Hello", big);
  EXPECT_NEAR(b.width, 2 * a.width, 0.5);
  EXPECT_NEAR(b.height, 2 * a.height, 0.5);

  for (double scale : {1.0, 2.0, 3.0}) {
    cairo_surface_t* s = text.rasterise("Hello", small, {1, 1, 1, 1}, scale);
    // Sizes round up to whole pixels, so a width of 45.2 at scale 2 needs 91.
    EXPECT_EQ(cairo_image_surface_get_width(s), static_cast<int>(std::ceil(a.width * scale)));
    EXPECT_EQ(cairo_image_surface_get_height(s), static_cast<int>(std::ceil(a.height * scale)));
    // The caller owns the returned surface and must destroy it on each pass.
    cairo_surface_destroy(s);
  }
}

// Ink coverage of a rasterised text: the share of pixels with any alpha.
double coverage(cairo_surface_t* s) {
  // Cairo must finish pending drawing before the pixels are read directly.
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  // The stride is in bytes and can exceed the row's pixels, so rows are stepped in bytes and only
  // then read as 32-bit pixels.
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* d = cairo_image_surface_get_data(s);
  int inked = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (reinterpret_cast<const std::uint32_t*>(d + y * stride)[x] >> 24) ++inked;
  // Without the cast, integer division would give 0 for partly inked text.
  return static_cast<double>(inked) / (w * h);
}

TEST(TextEngine, DrawsLatinAndDevanagari) {
  TextEngine text;
  TextStyle st;
  st.fontSize = 30;
  for (const char* s :
       {"Fennick", "\xe0\xa4\xa8\xe0\xa4\xae\xe0\xa4\xb8\xe0\xa5\x8d\xe0\xa4\xa4\xe0\xa5\x87"}) {
    cairo_surface_t* surf = text.rasterise(s, st, {1, 1, 1, 1}, 1);
    EXPECT_GT(coverage(surf), 0.05) << s;
    cairo_surface_destroy(surf);
  }
}

TEST(TextEngine, MeasurerFeedsTextObjects) {
  TextEngine text;
  TextStyle st;
  st.wrapWidth = 120;
  // The label is declared after the engine whose measurer it was given, so it is destroyed first.
  auto label = Text::make("one two three four five six", st, text.measurer());
  EXPECT_DOUBLE_EQ(label->width(), 120);
  EXPECT_GT(label->height(), 2 * 20);
}

}  // namespace
}  // namespace engine
