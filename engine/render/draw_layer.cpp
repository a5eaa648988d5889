/*
 * Draws a group whose children are painted by cairo into one cached surface, copied to a texture
 * and shown as a single quad. The surface persists between frames, and c.drawn lists the children
 * it already holds, so appended children are painted on top without repainting the rest. Two
 * rectangles steer the work: dirty is what must be uploaded now, while c.ink is all that has been
 * painted so far and the only part shown. A change of view that the layer no longer covers, or of
 * scale beyond the keep band, builds a new one.
 */
#include "engine/render/renderer_impl.h"
#include "engine/render/shape_key.h"

namespace engine {

void Renderer::Impl::drawLayer(const Group& g, const Matrix& m, double a) {
  // The visible area is mapped back into the group's space below, which needs an inverse.
  if (!m.invertible()) return;
  const double k = std::max(scaleX(m), scaleY(m));
  if (k <= 0) return;
  ObjectCache& c = cacheOf(g);
  const IRect vis = visibleRect();
  if (vis.empty()) return;
  // The part of the group's space the screen (and this target) shows.
  Bounds shown{static_cast<double>(vis.x), static_cast<double>(vis.y),
               static_cast<double>(vis.x + vis.w), static_cast<double>(vis.y + vis.h)};
  // Adds the target's whole world, so the layer is not limited to the rectangle visible at this
  // moment.
  shown.add(cur.world);
  const Bounds need = m.inverse().applyToBox(shown);
  const double eps = 1e-6;
  const bool covers = c.layer && need.xMin >= c.layerLocal.xMin - eps &&
                      need.yMin >= c.layerLocal.yMin - eps &&
                      need.xMax <= c.layerLocal.xMax + eps && need.yMax <= c.layerLocal.yMax + eps;
  IRect dirty;
  if (!covers || !within(c.layerScale / k, kSurfaceKeepLow, kSurfaceKeepHigh)) {
    int w = static_cast<int>(std::ceil(need.width() * k - 1e-6));
    int h = static_cast<int>(std::ceil(need.height() * k - 1e-6));
    w = std::clamp(w, 1, textures.maxSide());
    h = std::clamp(h, 1, textures.maxSide());
    c.layer.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    c.layerTex = textures.make(SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    c.layerScale = k;
    // The far edges follow from the rounded pixel size, keeping exactly k pixels per unit: 100.3
    // units at scale 1 become 101.
    c.layerLocal = {need.xMin, need.yMin, need.xMin + w / k, need.yMin + h / k};
    c.drawn.clear();
    ++self.stats_.layerRebuilds;
    // Only the ink rectangle is ever sampled, so a new layer uploads nothing but ink.
    c.ink = {};
  }
  if (!c.layerTex) return;
  const int lw = c.layerTex.width(), lh = c.layerTex.height();
  const auto& kids = g.children();
  // Only appends keep what was drawn; anything else starts the layer afresh.
  bool prefix = c.drawn.size() <= kids.size();
  // With A and B drawn, children A, B, C continue at C; children B, C or just A do not match and
  // force a repaint.
  for (std::size_t i = 0; prefix && i < c.drawn.size(); ++i) prefix = kids[i].get() == c.drawn[i];
  cairo_t* cr = nullptr;
  if (!prefix) {
    cr = cairo_create(c.layer.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The old ink must be uploaded too, or the texture would keep showing what was just cleared.
    // This has to happen before c.ink is reset.
    dirty = unite(dirty, c.ink);
    c.ink = {};
    c.drawn.clear();
    ++self.stats_.layerRebuilds;
  }
  // Group space to layer pixels: with xMin at -50 and scale 2, x = -50 falls on pixel 0 and x = 0
  // on pixel 100.
  const Matrix toLayer = Matrix::scale(c.layerScale, c.layerScale) *
                         Matrix::translate(-c.layerLocal.xMin, -c.layerLocal.yMin);
  if (c.drawn.size() < kids.size()) {
    if (!cr) cr = cairo_create(c.layer.get());
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, toLayer.a, toLayer.b, toLayer.c, toLayer.d, toLayer.tx, toLayer.ty);
    cairo_set_matrix(cr, &cm);
    for (std::size_t i = c.drawn.size(); i < kids.size(); ++i) {
      const DisplayObject& child = *kids[i];
      painter.paintTree(cr, child, 1.0);
      // Hidden children are listed as well, so that positions in c.drawn keep matching those in
      // the group; they just add no ink.
      c.drawn.push_back(&child);
      if (!child.isVisible || child.alpha <= 0) continue;
      IRect touched = outerRect((toLayer * child.localTransform()).applyToBox(drawBounds(child)));
      // One pixel more on each side takes in soft edges, then the surface bounds cut it: x 10,
      // width 5 becomes x 9, width 7.
      touched =
          intersect({touched.x - 1, touched.y - 1, touched.w + 2, touched.h + 2}, {0, 0, lw, lh});
      dirty = unite(dirty, touched);
      c.ink = unite(c.ink, touched);
    }
  }
  if (cr) cairo_destroy(cr);
  dirty = intersect(dirty, {0, 0, lw, lh});
  if (!dirty.empty()) {
    // Cairo requires a flush before its pixels are read directly.
    cairo_surface_flush(c.layer.get());
    const int stride = cairo_image_surface_get_stride(c.layer.get());
    const unsigned char* data = cairo_image_surface_get_data(c.layer.get());
    const SDL_Rect rc{dirty.x, dirty.y, dirty.w, dirty.h};
    // Points at the first dirty pixel, at 4 bytes each: dirty.x 10 and dirty.y 2 start at 2 *
    // stride + 40. The stride stays that of the whole surface, so rows outside the rectangle's
    // width are stepped over.
    SDL_UpdateTexture(c.layerTex.get(), &rc,
                      data + static_cast<std::size_t>(dirty.y) * stride + dirty.x * 4, stride);
    ++self.stats_.layerUploads;
  }
  if (c.ink.empty()) return;
  const double ik = 1 / c.layerScale;
  // The ink rectangle taken back from layer pixels to the group's space; the texture coordinates
  // below select the same rectangle.
  const Bounds local{c.layerLocal.xMin + c.ink.x * ik, c.layerLocal.yMin + c.ink.y * ik,
                     c.layerLocal.xMin + (c.ink.x + c.ink.w) * ik,
                     c.layerLocal.yMin + (c.ink.y + c.ink.h) * ik};
  const float u0 = static_cast<float>(c.ink.x) / lw, v0 = static_cast<float>(c.ink.y) / lh;
  const float u1 = static_cast<float>(c.ink.x + c.ink.w) / lw;
  const float v1 = static_cast<float>(c.ink.y + c.ink.h) / lh;
  const bool snap = axisAligned(m) && std::fabs(c.layerScale / scaleX(m) - 1) < 1e-6;
  quad(c.layerTex.get(), m, local, u0, v0, u1, v1, {byte(a), byte(a), byte(a), byte(a)},
       blends.of(g.blendMode), snap);
}
}  // namespace engine
