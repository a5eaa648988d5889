#pragma once
// Vector shapes. The renderer rasterises them (anti-aliased) and re-rasterises only when
// one of their drawing properties changes.

#include <memory>
#include <vector>

#include "engine/display/display_object.h"

namespace engine {

// A rectangle, optionally with rounded corners (cornerRadius > 0).
class Rect : public DisplayObject {
 public:
  static std::shared_ptr<Rect> make(double w, double h, double cornerRadius = 0) {
    auto r = std::shared_ptr<Rect>(new Rect(cornerRadius > 0 ? Kind::RoundedRect : Kind::Rect));
    r->boxWidth = w;
    r->boxHeight = h;
    r->cornerRadius = cornerRadius;
    return r;
  }
  Prop<double> boxWidth, boxHeight, cornerRadius;
  Prop<Paint> fill{Paint::solid({1, 1, 1, 1})};
  Prop<Color> strokeColor{Color{0, 0, 0, 0}};
  Prop<double> strokeWidth{0};

  double width() const override { return boxWidth; }
  double height() const override { return boxHeight; }

 private:
  explicit Rect(Kind k) : DisplayObject(k) {}
};

// A filled disc, or a ring when the fill is transparent and a stroke is set. The stroke is
// centred on the circle's edge.
class Circle : public DisplayObject {
 public:
  static std::shared_ptr<Circle> make(double radius) {
    auto c = std::shared_ptr<Circle>(new Circle());
    c->radius = radius;
    return c;
  }
  Prop<double> radius;
  Prop<Paint> fill{Paint::solid({1, 1, 1, 1})};
  Prop<Color> strokeColor{Color{0, 0, 0, 0}};
  Prop<double> strokeWidth{0};

  double width() const override { return 2 * radius; }
  double height() const override { return 2 * radius; }

 private:
  Circle() : DisplayObject(Kind::Circle) {}
};

// A polyline. Its points are relative to the object's origin, which is its first point;
// anchors do not apply. Joints are round, ends are butt (finger ink adds a circle per
// sample for round ends).
class Line : public DisplayObject {
 public:
  static std::shared_ptr<Line> make(Point from, Point to) {
    auto l = std::shared_ptr<Line>(new Line());
    l->points_ = {{0, 0}, {to.x - from.x, to.y - from.y}};
    l->x = from.x;
    l->y = from.y;
    return l;
  }
  Prop<Color> color{Color{0, 0, 0, 1}};
  Prop<double> strokeWidth{1};

  // Adds a point given in the parent's space.
  void append(Point parentPoint);
  const std::vector<Point>& points() const { return points_; }

  double width() const override { return box().width(); }
  double height() const override { return box().height(); }
  Bounds localBox() const override;

 private:
  Line() : DisplayObject(Kind::Line) {}
  Bounds box() const;
  std::vector<Point> points_;
};

}  // namespace engine
