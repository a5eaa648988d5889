/*
 * Checks the blur, Sobel, emboss and applyFilter functions against small pictures built in memory.
 * One helper makes a flat colour and the other paints half of a flat black picture white, which
 * gives filters either no gradient at all or exactly one. Pixels are premultiplied RGBA bytes, and
 * at(x, y) points at the four channels of one pixel.
 */
#include "engine/render/filters.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

Pixels solid(int w, int h, int r, int g, int b, int a = 255) {
  Pixels px(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = px.at(x, y);
      // Integer division truncates: 255 at alpha 128 is 255 * 128 / 255 = 128, and 200 at alpha
      // 255 stays 200.
      p[0] = static_cast<std::uint8_t>(r * a / 255);
      p[1] = static_cast<std::uint8_t>(g * a / 255);
      p[2] = static_cast<std::uint8_t>(b * a / 255);
      p[3] = static_cast<std::uint8_t>(a);
    }
  return px;
}

// Left half black, right half white.
Pixels step(int w, int h) {
  Pixels px = solid(w, h, 0, 0, 0);
  for (int y = 0; y < h; ++y)
    for (int x = w / 2; x < w; ++x) {
      std::uint8_t* p = px.at(x, y);
      // Alpha is already 255 from solid(), so only colour changes. With w = 10 the first white
      // column is 5.
      p[0] = p[1] = p[2] = 255;
    }
  return px;
}

TEST(Filters, FlatPicturesGiveTheFlatAnswer) {
  const Pixels flat = solid(8, 6, 200, 100, 50);
  const Pixels blurred = blurPixels(flat, 3);
  const Pixels edges = sobelPixels(flat);
  const Pixels relief = embossPixels(flat, 0.2);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(blurred.at(x, y)[0], 200);
      EXPECT_EQ(blurred.at(x, y)[3], 255);
      EXPECT_EQ(edges.at(x, y)[0], 0);  // no gradient: black
      EXPECT_EQ(edges.at(x, y)[3], 255);
      EXPECT_EQ(relief.at(x, y)[1], 128);  // mid grey
    }
}

TEST(Filters, EdgesOfAStep) {
  const Pixels s = step(10, 4);
  const Pixels edges = sobelPixels(s);
  EXPECT_EQ(edges.at(1, 2)[0], 0);
  EXPECT_EQ(edges.at(4, 2)[0], 255);  // next to the step, |gx| = 4 saturates
  EXPECT_EQ(edges.at(5, 2)[0], 255);
  EXPECT_EQ(edges.at(8, 2)[0], 0);

  // Emboss at 0.2: a black-to-white step across the diagonal pair is 0.5 + 0.8.
  const Pixels relief = embossPixels(s, 0.2);
  EXPECT_EQ(relief.at(4, 2)[0], 255);
  EXPECT_EQ(relief.at(1, 2)[0], 128);
  // Flat black gives the same mid grey as the flat colour above, so emboss answers to differences
  // and not to brightness.
  const Pixels soft = embossPixels(solid(3, 3, 0, 0, 0), 0.2);
  EXPECT_EQ(soft.at(1, 1)[0], 128);
}

TEST(Filters, BlurSpreadsAStepMonotonically) {
  const Pixels s = step(40, 3);
  const Pixels b = blurPixels(s, 8);
  // Starting below the smallest byte value lets column 0 pass whatever it holds.
  int prev = -1;
  for (int x = 0; x < 40; ++x) {
    const int v = b.at(x, 1)[0];
    EXPECT_GE(v, prev) << x;
    prev = v;
  }
  EXPECT_LT(b.at(0, 1)[0], 10);
  EXPECT_GT(b.at(39, 1)[0], 245);
  // The step lies between columns 19 and 20, so what one gains the other loses.
  EXPECT_NEAR(b.at(19, 1)[0] + b.at(20, 1)[0], 255, 12);  // symmetric around the step
  EXPECT_GT(b.at(17, 1)[0], 20);                          // and really spread
}

TEST(Filters, KeepAlphaAndPremultiplication) {
  const Pixels half = solid(5, 5, 255, 255, 255, 128);
  const Pixels relief = embossPixels(half, 1);
  EXPECT_EQ(relief.at(2, 2)[3], 128);
  // 128 * 128 / 255 is 64.25, stored as 64.
  EXPECT_EQ(relief.at(2, 2)[0], 64);  // mid grey, premultiplied by 0.5
  const Pixels blurred = blurPixels(half, 4);
  EXPECT_EQ(blurred.at(2, 2)[3], 128);
  EXPECT_EQ(blurred.at(2, 2)[0], 128);
}

TEST(Filters, BlurRadiusOfAnImageFilterIsInContentUnits) {
  const Pixels s = step(40, 3);
  const Pixels one = applyFilter(s, Filter::blur(4), 2);  // 2 pixels per unit
  const Pixels direct = blurPixels(s, 8);
  EXPECT_EQ(one.rgba, direct.rgba);
}

}  // namespace
}  // namespace engine
