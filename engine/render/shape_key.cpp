/*
 * Works out the area an object paints and the key that tells whether two shapes or texts look
 * alike. drawBounds() goes down through groups, while shapeKey() lists the numbers and strings of
 * one object and adds nothing but the box for other kinds. A property that changes the pixels must
 * go into the key, or a stale raster would be reused.
 */
#include "engine/render/shape_key.h"

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/render/cairo_painter.h"

namespace engine {

Bounds drawBounds(const DisplayObject& o) {
  if (CairoPainter::isShape(o.kind())) return CairoPainter::shapeBounds(o);
  if (o.kind() == Kind::Container) return o.localBox();
  if (const auto* g = dynamic_cast<const Group*>(&o)) {
    // Hidden children count too, as isVisible is not looked at. A group without children gives a
    // default Bounds.
    Bounds b;
    for (const auto& c : g->children()) b.add(c->localTransform().applyToBox(drawBounds(*c)));
    return b;
  }
  return o.localBox();
}

void shapeKey(const DisplayObject& o, std::vector<double>& k, std::string& s) {
  k.clear();
  s.clear();
  const Bounds box = o.localBox();
  k.insert(k.end(), {box.xMin, box.yMin, box.xMax, box.yMax});
  // A paint always adds ten numbers, so a new color2 or direction changes the key even when the
  // fill is no gradient.
  auto paint = [&k](const Paint& p) {
    k.insert(k.end(),
             {p.color.r, p.color.g, p.color.b, p.color.a, p.isGradient ? 1.0 : 0.0, p.color2.r,
              p.color2.g, p.color2.b, p.color2.a, static_cast<double>(p.direction)});
  };
  auto color = [&k](const Color& c) { k.insert(k.end(), {c.r, c.g, c.b, c.a}); };
  switch (o.kind()) {
    case Kind::Rect:
    case Kind::RoundedRect: {
      const auto& r = static_cast<const Rect&>(o);
      k.push_back(r.cornerRadius);
      paint(r.fill);
      color(r.strokeColor);
      k.push_back(r.strokeWidth);
      break;
    }
    case Kind::Circle: {
      const auto& c = static_cast<const Circle&>(o);
      k.push_back(c.radius);
      paint(c.fill);
      color(c.strokeColor);
      k.push_back(c.strokeWidth);
      break;
    }
    case Kind::Line: {
      const auto& l = static_cast<const Line&>(o);
      color(l.color);
      k.push_back(l.strokeWidth);
      for (Point p : l.points()) k.insert(k.end(), {p.x, p.y});
      break;
    }
    case Kind::Text: {
      const auto& t = static_cast<const Text&>(o);
      const TextStyle& st = t.style;
      k.insert(k.end(),
               {st.fontSize, st.wrapWidth, static_cast<double>(st.align), st.bold ? 1.0 : 0.0});
      s = t.text.get();
      // The zero byte keeps text and font apart: without it, "ab" with font "c" and "a" with font
      // "bc" would give the same string.
      s.push_back('\0');
      s += st.font;
      break;
    }
    default:
      break;
  }
}

}  // namespace engine
