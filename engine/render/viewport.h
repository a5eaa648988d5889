#pragma once
// Fill-and-crop scaling of the 1024 × 684 content area onto a window: one uniform scale that
// covers the whole window, centred, with the overflow cropped. Pure math, shared by the
// renderer (in output pixels) and input (in window coordinates).

#include <algorithm>

#include "engine/display/types.h"

namespace engine {

struct Viewport {
  double scale = 1;                 // window units per content unit
  double offsetX = 0, offsetY = 0;  // where content (0, 0) lands in the window
  double windowWidth = 1024, windowHeight = 684;

  static Viewport fillAndCrop(double windowWidth, double windowHeight, double contentWidth = 1024,
                              double contentHeight = 684) {
    Viewport v;
    v.windowWidth = windowWidth;
    v.windowHeight = windowHeight;
    if (windowWidth <= 0 || windowHeight <= 0 || contentWidth <= 0 || contentHeight <= 0) return v;
    v.scale = std::max(windowWidth / contentWidth, windowHeight / contentHeight);
    v.offsetX = (windowWidth - contentWidth * v.scale) / 2;
    v.offsetY = (windowHeight - contentHeight * v.scale) / 2;
    return v;
  }

  Point windowToContent(Point p) const {
    return {(p.x - offsetX) / scale, (p.y - offsetY) / scale};
  }
  Point contentToWindow(Point p) const { return {p.x * scale + offsetX, p.y * scale + offsetY}; }

  // The part of the content area the window shows; the scale covers the window, so this
  // always lies inside the content area.
  Bounds visibleContent() const {
    const Point a = windowToContent({0, 0});
    const Point b = windowToContent({windowWidth, windowHeight});
    return {a.x, a.y, b.x, b.y};
  }

  // Window <- content, as a matrix.
  Matrix matrix() const { return {scale, 0, 0, scale, offsetX, offsetY}; }
};

}  // namespace engine
