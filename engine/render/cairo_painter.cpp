/*
 * Draws display objects with cairo. paintTree walks a tree, stacking transforms and multiplying
 * alpha on the way down, and settles blending and opacity for each leaf; paintShape only draws one
 * shape or text in its own coordinates. Pictures come from the images_ callback and text from
 * text_, and whichever is not set is skipped. The two pixel functions convert between Pixels and
 * cairo's image surfaces.
 */
#include "engine/render/cairo_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/text/text_engine.h"

namespace engine {

// Packs R, G, B, A bytes into cairo's native-endian ARGB32 words: 80, 40, 00, ff in hex becomes
// ff804000. Cairo reads these as premultiplied and nothing is multiplied here, so the pixels must
// arrive premultiplied. An empty picture gives a blank 1 by 1 surface.
CairoSurfacePtr cairoSurfaceFromPixels(const Pixels& px) {
  CairoSurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, px.width),
                                               std::max(1, px.height)));
  cairo_surface_flush(s.get());
  unsigned char* data = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < px.height; ++y) {
    // Rows are found by the stride in bytes, which cairo may make longer than four times the
    // width.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < px.width; ++x) {
      const std::uint8_t* p = px.at(x, y);
      row[x] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
               (std::uint32_t{p[1]} << 8) | p[2];
    }
  }
  // Cairo has to be told that its memory was written directly, or it may go on using what it had
  // cached.
  cairo_surface_mark_dirty(s.get());
  return s;
}

// The reverse of cairoSurfaceFromPixels; colours stay premultiplied. The surface must be an image
// surface, as others have no data to read.
Pixels pixelsFromCairo(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  Pixels out(w, h);
  for (int y = 0; y < h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      std::uint8_t* q = out.at(x, y);
      q[0] = static_cast<std::uint8_t>(row[x] >> 16);
      q[1] = static_cast<std::uint8_t>(row[x] >> 8);
      q[2] = static_cast<std::uint8_t>(row[x]);
      q[3] = static_cast<std::uint8_t>(row[x] >> 24);
    }
  }
  return out;
}

namespace {

void setColor(cairo_t* cr, const Color& c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void setPaint(cairo_t* cr, const Paint& p, const Bounds& box) {
  if (!p.isGradient) {
    setColor(cr, p.color);
    return;
  }
  // Starts as a line down the left edge, which is the Down case; the others move its ends. Up
  // swaps them, so the first colour lies at the bottom.
  double x0 = box.xMin, y0 = box.yMin, x1 = box.xMin, y1 = box.yMax;
  switch (p.direction) {
    case Paint::Direction::Down:
      break;
    case Paint::Direction::Up:
      std::swap(y0, y1);
      break;
    case Paint::Direction::Right:
      x1 = box.xMax, y1 = box.yMin;
      break;
    case Paint::Direction::Left:
      x0 = box.xMax, x1 = box.xMin, y1 = box.yMin;
      break;
  }
  cairo_pattern_t* pat = cairo_pattern_create_linear(x0, y0, x1, y1);
  cairo_pattern_add_color_stop_rgba(pat, 0, p.color.r, p.color.g, p.color.b, p.color.a);
  cairo_pattern_add_color_stop_rgba(pat, 1, p.color2.r, p.color2.g, p.color2.b, p.color2.a);
  cairo_set_source(cr, pat);
  // The context took its own reference in cairo_set_source, so ours can go.
  cairo_pattern_destroy(pat);
}

// The radius is held to half the shorter side: 60 on a 280 by 96 box becomes 48. Cairo joins the
// four corner arcs with straight lines, which form the sides.
void roundedRectPath(cairo_t* cr, const Bounds& b, double radius) {
  const double r = std::clamp(radius, 0.0, std::min(b.width(), b.height()) / 2);
  if (r <= 0) {
    cairo_rectangle(cr, b.xMin, b.yMin, b.width(), b.height());
    return;
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, b.xMax - r, b.yMin + r, r, -M_PI / 2, 0);
  cairo_arc(cr, b.xMax - r, b.yMax - r, r, 0, M_PI / 2);
  cairo_arc(cr, b.xMin + r, b.yMax - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, b.xMin + r, b.yMin + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

bool hasStroke(const Color& c, double width) {
  return width > 0 && c.a > 0;
}

// Expects the path to be set on cr already and always leaves it cleared, so nothing leaks into the
// next shape. The stroke goes on last and covers the inner half of the fill's edge. A gradient is
// still filled when only its second colour shows.
void fillAndStroke(cairo_t* cr, const Paint& fill, const Bounds& box, const Color& stroke,
                   double strokeWidth) {
  if (fill.color.a > 0 || (fill.isGradient && fill.color2.a > 0)) {
    setPaint(cr, fill, box);
    cairo_fill_preserve(cr);
  }
  if (hasStroke(stroke, strokeWidth)) {
    setColor(cr, stroke);
    cairo_set_line_width(cr, strokeWidth);
    cairo_stroke_preserve(cr);
  }
  cairo_new_path(cr);
}

cairo_operator_t cairoOperator(const BlendMode& m) {
  switch (m.kind) {
    case BlendMode::Kind::Normal:
      return CAIRO_OPERATOR_OVER;
    case BlendMode::Kind::Multiply:
      return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::Kind::Add:
      return CAIRO_OPERATOR_ADD;
    case BlendMode::Kind::Screen:
      return CAIRO_OPERATOR_SCREEN;
    case BlendMode::Kind::Custom:
      // With a zero source factor only the destination is scaled. At a source alpha of 0.25,
      // DEST_OUT keeps 75% of what is there and DEST_IN keeps 25%. Factor pairs not listed here
      // fall back to OVER.
      if (m.src == BlendFactor::Zero && m.dst == BlendFactor::OneMinusSrcAlpha)
        return CAIRO_OPERATOR_DEST_OUT;
      if (m.src == BlendFactor::One && m.dst == BlendFactor::OneMinusSrcAlpha)
        return CAIRO_OPERATOR_OVER;
      if (m.src == BlendFactor::Zero && m.dst == BlendFactor::SrcAlpha)
        return CAIRO_OPERATOR_DEST_IN;
      return CAIRO_OPERATOR_OVER;
  }
  return CAIRO_OPERATOR_OVER;
}

// Multiplies onto the current matrix, so o's coordinates are mapped first and the parent's
// transform follows.
void applyMatrix(cairo_t* cr, const Matrix& m) {
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  cairo_transform(cr, &cm);
}

}  // namespace

// Cairo centres a stroke on the path, so half its width lies outside the box: a 280 by 96 box with
// a stroke of 4 needs 284 by 100.
Bounds CairoPainter::shapeBounds(const DisplayObject& o) {
  Bounds b = o.localBox();
  double grow = 0;
  switch (o.kind()) {
    case Kind::Rect:
    case Kind::RoundedRect: {
      const auto& r = static_cast<const Rect&>(o);
      if (hasStroke(r.strokeColor, r.strokeWidth)) grow = r.strokeWidth / 2;
      break;
    }
    case Kind::Circle: {
      const auto& c = static_cast<const Circle&>(o);
      if (hasStroke(c.strokeColor, c.strokeWidth)) grow = c.strokeWidth / 2;
      break;
    }
    default:
      break;  // lines include their width; text has its box
  }
  // An empty box must stay empty; growing it would give it an area.
  if (b.empty()) return b;
  return {b.xMin - grow, b.yMin - grow, b.xMax + grow, b.yMax + grow};
}

// Ignores visibility, alpha, blend mode and the object's transform, which the caller must handle.
// whiteText replaces the text's colour and changes no other kind.
void CairoPainter::paintShape(cairo_t* cr, const DisplayObject& o, bool whiteText) const {
  switch (o.kind()) {
    case Kind::Rect:
    case Kind::RoundedRect: {
      const auto& r = static_cast<const Rect&>(o);
      const Bounds box = r.localBox();
      roundedRectPath(cr, box, o.kind() == Kind::RoundedRect ? r.cornerRadius.get() : 0);
      fillAndStroke(cr, r.fill, box, r.strokeColor, r.strokeWidth);
      break;
    }
    case Kind::Circle: {
      const auto& c = static_cast<const Circle&>(o);
      const Bounds box = c.localBox();
      // Without a new sub-path, cairo would draw a line from any current point to the start of the
      // arc.
      cairo_new_sub_path(cr);
      cairo_arc(cr, (box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2, c.radius, 0, 2 * M_PI);
      fillAndStroke(cr, c.fill, box, c.strokeColor, c.strokeWidth);
      break;
    }
    case Kind::Line: {
      const auto& l = static_cast<const Line&>(o);
      const auto& pts = l.points();
      if (pts.size() < 2 || l.strokeWidth <= 0) break;
      cairo_move_to(cr, pts[0].x, pts[0].y);
      for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
      cairo_set_line_width(cr, l.strokeWidth);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      setColor(cr, l.color);
      cairo_stroke(cr);
      break;
    }
    case Kind::Text: {
      if (!text_) break;
      const auto& t = static_cast<const Text&>(o);
      const Bounds box = t.localBox();
      cairo_save(cr);
      // Moves the origin to the box's corner for the text engine; the save and restore keep the
      // shift from the caller.
      cairo_translate(cr, box.xMin, box.yMin);
      text_->draw(cr, t.text, t.style, whiteText ? Color{1, 1, 1, 1} : t.color.get());
      cairo_restore(cr);
      break;
    }
    default:
      break;
  }
}

void CairoPainter::paintTree(cairo_t* cr, const DisplayObject& o, double alpha) const {
  if (!o.isVisible) return;
  // Alpha multiplies down the tree: a child at 0.5 in a group at 0.5 is drawn at 0.25. Children
  // are blended one by one, so overlapping ones show through each other.
  const double a = alpha * o.alpha;
  if (a <= 0) return;
  cairo_save(cr);
  applyMatrix(cr, o.localTransform());
  const cairo_operator_t op = cairoOperator(o.blendMode);
  if (const auto* g = dynamic_cast<const Group*>(&o)) {
    // A container cuts its children to its own box; the restore at the end lifts the clip.
    if (o.kind() == Kind::Container) {
      const Bounds box = o.localBox();
      cairo_rectangle(cr, box.xMin, box.yMin, box.width(), box.height());
      cairo_clip(cr);
    }
    for (const auto& c : g->children()) paintTree(cr, *c, a);
  } else if (o.kind() == Kind::Image) {
    const auto& img = static_cast<const Image&>(o);
    cairo_surface_t* src = images_ ? images_(img) : nullptr;
    const Bounds box = img.localBox();
    if (src && !box.empty()) {
      const int sw = cairo_image_surface_get_width(src), sh = cairo_image_surface_get_height(src);
      double sx = 0, sy = 0, sWidth = sw, sHeight = sh;
      // A source rectangle counts only when both its sides are positive; otherwise the whole
      // picture is used.
      if (img.srcW > 0 && img.srcH > 0)
        sx = img.srcX, sy = img.srcY, sWidth = img.srcW, sHeight = img.srcH;
      // The whole surface is painted below, so this clip is what hides everything outside the
      // source rectangle.
      cairo_rectangle(cr, box.xMin, box.yMin, box.width(), box.height());
      cairo_clip(cr);
      // These apply to a point in reverse order. For a box 32 wide from -16 and a source 64 wide
      // at 128, the scale is 0.5: source x 128 lands on -16 and 192 on 16.
      cairo_translate(cr, box.xMin, box.yMin);
      cairo_scale(cr, box.width() / sWidth, box.height() / sHeight);
      cairo_translate(cr, -sx, -sy);
      const Color tint = img.tint;
      cairo_set_operator(cr, op);
      if (tint.r >= 1 && tint.g >= 1 && tint.b >= 1) {
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_paint_with_alpha(cr, a * tint.a);
      } else {
        // Tint multiplies the colours: paint the picture, multiply by the tint inside its
        // alpha, then composite the result.
        cairo_push_group(cr);
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
        cairo_set_source_rgb(cr, tint.r, tint.g, tint.b);
        // The picture is its own mask here, so the tint does not colour its transparent parts.
        cairo_mask_surface(cr, src, 0, 0);
        cairo_pop_group_to_source(cr);
        cairo_set_operator(cr, op);
        cairo_paint_with_alpha(cr, a * tint.a);
      }
    }
  } else if (isShape(o.kind())) {
    // An opaque shape with normal blending can be drawn directly. Otherwise fill and stroke are
    // first joined in a group and faded as one; faded separately, the fill would show through the
    // inner half of the stroke.
    if (a >= 1 && op == CAIRO_OPERATOR_OVER) {
      paintShape(cr, o, false);
    } else {
      cairo_push_group(cr);
      paintShape(cr, o, false);
      cairo_pop_group_to_source(cr);
      cairo_set_operator(cr, op);
      cairo_paint_with_alpha(cr, a);
    }
  }
  // Undoes the transform, clip and operator together, so the next sibling starts from the parent's
  // state.
  cairo_restore(cr);
}

}  // namespace engine
