/*
 * Checks how windows of several shapes map onto a fixed content area of 1024 by 684. fillAndCrop
 * builds a viewport from the window's width and height, and its scale, offsets and visible content
 * range are compared with worked values. Points are then sent from window to content and back,
 * which holds the two directions to be inverses of each other.
 */
#include "engine/render/viewport.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The scale is the larger of w / 1024 and h / 684. For 1920 by 1080 that is 1.875, not 1.579, so
// the content becomes 1282.5 high; offsetY is (1080 - 1282.5) / 2 = -101.25, and 101.25 / 1.875 =
// 54 content units are lost at the top and at the bottom.
struct FillCase {
  const char* name;
  double w, h;
  double scale, offsetX, offsetY;
  Bounds visible;
};

TEST(Viewport, FillsTheWindowAndCropsTheOverflow) {
  const FillCase cases[] = {
      {"exact", 1024, 684, 1, 0, 0, {0, 0, 1024, 684}},
      {"scale 2", 2048, 1368, 2, 0, 0, {0, 0, 1024, 684}},
      // 16:9 is wider than the content: width fits, top and bottom are cropped.
      {"16:9", 1920, 1080, 1.875, 0, -101.25, {0, 54, 1024, 630}},
      {"16:9 small", 1280, 720, 1.25, 0, -67.5, {0, 54, 1024, 630}},
      // 4:3 is narrower: height fits, the sides are cropped.
      {"4:3",
       1024,
       768,
       768.0 / 684,
       (1024 - 1024 * 768.0 / 684) / 2,
       0,
       {(1024 - 1024 * 684.0 / 768) / 2, 0, 1024 - (1024 - 1024 * 684.0 / 768) / 2, 684}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Viewport v = Viewport::fillAndCrop(c.w, c.h);
    EXPECT_DOUBLE_EQ(v.scale, c.scale);
    EXPECT_NEAR(v.offsetX, c.offsetX, 1e-9);
    EXPECT_NEAR(v.offsetY, c.offsetY, 1e-9);
    const Bounds b = v.visibleContent();
    EXPECT_NEAR(b.xMin, c.visible.xMin, 1e-9);
    EXPECT_NEAR(b.yMin, c.visible.yMin, 1e-9);
    EXPECT_NEAR(b.xMax, c.visible.xMax, 1e-9);
    EXPECT_NEAR(b.yMax, c.visible.yMax, 1e-9);
  }
}

TEST(Viewport, MapsWindowPointsToContentAndBack) {
  struct MapCase {
    double w, h;
    Point window, content;
  };
  const MapCase cases[] = {
      {1920, 1080, {960, 540}, {512, 342}},  // centre stays the centre
      {1920, 1080, {0, 0}, {0, 54}},         // top-left of a 16:9 window
      {1920, 1080, {1920, 1080}, {1024, 630}},
      {1024, 768, {512, 384}, {512, 342}},
      {1024, 768, {0, 768}, {(1024 - 1024 * 684.0 / 768) / 2, 684}},
  };
  for (const auto& c : cases) {
    const Viewport v = Viewport::fillAndCrop(c.w, c.h);
    const Point p = v.windowToContent(c.window);
    EXPECT_NEAR(p.x, c.content.x, 1e-9) << c.w << "x" << c.h;
    EXPECT_NEAR(p.y, c.content.y, 1e-9) << c.w << "x" << c.h;
    const Point back = v.contentToWindow(p);
    EXPECT_NEAR(back.x, c.window.x, 1e-9);
    EXPECT_NEAR(back.y, c.window.y, 1e-9);
    const Point m = v.matrix().apply(p);
    EXPECT_NEAR(m.x, c.window.x, 1e-9);
  }
}

TEST(Viewport, DegenerateWindowKeepsUnitScale) {
  // Both size ratios are 0 here, and a scale of 0 could not be inverted to map window points to
  // content.
  const Viewport v = Viewport::fillAndCrop(0, 0);
  EXPECT_EQ(v.scale, 1);
}

}  // namespace
}  // namespace engine
