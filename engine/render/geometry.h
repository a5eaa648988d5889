#pragma once
// Whole-pixel rectangles and the transform tests the renderer's files share. Internal to
// the renderer.

#include <algorithm>
#include <cmath>

#include "engine/display/types.h"

namespace engine {

// A rectangle of whole pixels; empty when either side is not positive.
struct IRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
  bool operator==(const IRect&) const = default;
};

inline IRect intersect(const IRect& a, const IRect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

inline IRect unite(const IRect& a, const IRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

inline IRect grown(const IRect& r, int by) {
  if (r.empty()) return r;
  return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

// The whole pixels a box touches; empty for boxes out of any sane range.
inline IRect outerRect(const Bounds& b) {
  if (b.empty()) return {};
  const double x0 = std::floor(b.xMin), y0 = std::floor(b.yMin);
  const double x1 = std::ceil(b.xMax), y1 = std::ceil(b.yMax);
  const double lim = 1e8;
  if (!(std::fabs(x0) < lim && std::fabs(y0) < lim && std::fabs(x1) < lim && std::fabs(y1) < lim))
    return {};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
          static_cast<int>(y1 - y0)};
}

inline bool axisAligned(const Matrix& m) {
  return std::fabs(m.b) < 1e-9 && std::fabs(m.c) < 1e-9 && m.a > 0 && m.d > 0;
}

inline double scaleX(const Matrix& m) {
  return std::hypot(m.a, m.b);
}
inline double scaleY(const Matrix& m) {
  return std::hypot(m.c, m.d);
}

inline bool within(double ratio, double lo, double hi) {
  return ratio >= lo && ratio <= hi;
}

// Where a clipping container clips in device pixels: edges rounded to the nearest pixel,
// as a filled rectangle would cover them.
inline IRect containerClip(const Matrix& m, const Bounds& box) {
  const Bounds dev = m.applyToBox(box);
  IRect clip{static_cast<int>(std::lround(dev.xMin)), static_cast<int>(std::lround(dev.yMin)), 0,
             0};
  clip.w = static_cast<int>(std::lround(dev.xMax)) - clip.x;
  clip.h = static_cast<int>(std::lround(dev.yMax)) - clip.y;
  return clip;
}

}  // namespace engine
