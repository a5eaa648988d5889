#pragma once
// Value types shared by display objects, the renderer and input.

#include <cmath>
#include <string>

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  static Color rgb255(int r, int g, int b, int a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
};

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

// Axis-aligned box in some coordinate space; empty when width or height is negative.
struct Bounds {
  double xMin = 0, yMin = 0, xMax = -1, yMax = -1;
  bool empty() const { return xMax < xMin || yMax < yMin; }
  double width() const { return empty() ? 0 : xMax - xMin; }
  double height() const { return empty() ? 0 : yMax - yMin; }
  bool contains(double x, double y) const {
    return !empty() && x >= xMin && x <= xMax && y >= yMin && y <= yMax;
  }
  void add(double x, double y) {
    if (empty()) {
      xMin = xMax = x;
      yMin = yMax = y;
      return;
    }
    xMin = std::fmin(xMin, x);
    xMax = std::fmax(xMax, x);
    yMin = std::fmin(yMin, y);
    yMax = std::fmax(yMax, y);
  }
  void add(const Bounds& o) {
    if (o.empty()) return;
    add(o.xMin, o.yMin);
    add(o.xMax, o.yMax);
  }
  bool operator==(const Bounds&) const = default;
};

// 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Matrix scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Matrix rotateDegrees(double deg) {
    const double r = deg * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
  // this * o: apply o first, then this.
  Matrix operator*(const Matrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  double determinant() const { return a * d - b * c; }
  bool invertible() const { return std::fabs(determinant()) > 1e-12; }
  Matrix inverse() const {
    const double det = determinant();
    if (std::fabs(det) < 1e-12) return {0, 0, 0, 0, 0, 0};
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  Bounds applyToBox(const Bounds& box) const {
    Bounds out;
    if (box.empty()) return out;
    for (Point p : {Point{box.xMin, box.yMin}, Point{box.xMax, box.yMin}, Point{box.xMin, box.yMax},
                    Point{box.xMax, box.yMax}}) {
      const Point q = apply(p);
      out.add(q.x, q.y);
    }
    return out;
  }
};

enum class BlendFactor {
  Zero,
  One,
  SrcColor,
  OneMinusSrcColor,
  SrcAlpha,
  OneMinusSrcAlpha,
  DstColor,
  OneMinusDstColor,
  DstAlpha,
  OneMinusDstAlpha,
};

struct BlendMode {
  enum class Kind { Normal, Multiply, Add, Screen, Custom };
  Kind kind = Kind::Normal;
  // Used when kind is Custom: colour and alpha both use this pair.
  BlendFactor src = BlendFactor::One;
  BlendFactor dst = BlendFactor::OneMinusSrcAlpha;

  static BlendMode normal() { return {}; }
  static BlendMode multiply() { return {Kind::Multiply}; }
  static BlendMode add() { return {Kind::Add}; }
  static BlendMode custom(BlendFactor s, BlendFactor d) { return {Kind::Custom, s, d}; }
  bool operator==(const BlendMode&) const = default;
};

// A solid colour or a two-stop linear gradient across the object's box.
struct Paint {
  enum class Direction { Down, Up, Right, Left };
  Color color{1, 1, 1, 1};
  bool isGradient = false;
  Color color2{1, 1, 1, 1};  // the gradient's end colour
  Direction direction = Direction::Down;

  static Paint solid(Color c) { return {c}; }
  static Paint gradient(Color from, Color to, Direction dir = Direction::Down) {
    return {from, true, to, dir};
  }
  bool operator==(const Paint&) const = default;
};

// Image filters, computed on the CPU from the decoded image.
struct Filter {
  enum class Kind { None, Blur, Sobel, Emboss };
  Kind kind = Kind::None;
  double intensity = 1;  // emboss strength; blur radius in pixels for Blur
  static Filter none() { return {}; }
  static Filter blur(double radius) { return {Kind::Blur, radius}; }
  static Filter sobel() { return {Kind::Sobel, 1}; }
  static Filter emboss(double intensity) { return {Kind::Emboss, intensity}; }
  bool operator==(const Filter&) const = default;
};

// Properties a transition can animate.
enum class Property { X, Y, XScale, YScale, Alpha, Rotation, MaskX, MaskY, MaskScaleX, MaskScaleY };

}  // namespace engine
