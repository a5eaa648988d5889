/*
 * Stores a polyline's points relative to its origin and derives its boxes from them.
 */
#include "engine/display/shapes.h"

namespace engine {

void Line::append(Point p) {
  points_.push_back({p.x - x.get(), p.y - y.get()});
  markDisplayChanged();
}

Bounds Line::box() const {
  Bounds b;
  for (Point p : points_) b.add(p.x, p.y);
  return b;
}

Bounds Line::localBox() const {
  Bounds b = box();
  if (b.empty()) return b;
  // Half the stroke lies on each side: width 4 grows the box by 2 every way.
  const double h = strokeWidth / 2;
  return {b.xMin - h, b.yMin - h, b.xMax + h, b.yMax + h};
}

}  // namespace engine
