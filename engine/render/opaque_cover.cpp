#include "engine/render/renderer_impl.h"

namespace engine {

namespace {

// The whole pixels whose centres a box covers, or fewer.
IRect innerRect(const Bounds& b) {
  const int x0 = static_cast<int>(std::ceil(b.xMin)), y0 = static_cast<int>(std::ceil(b.yMin));
  return {x0, y0, static_cast<int>(std::floor(b.xMax)) - x0,
          static_cast<int>(std::floor(b.yMax)) - y0};
}

bool contains(const IRect& outer, const IRect& r) {
  return !outer.empty() && intersect(outer, r) == r;
}

}  // namespace

bool Renderer::Impl::mayCover(const Image& img, const Matrix& m, const IRect& rc) {
  return axisAligned(m) && contains(innerRect(m.applyToBox(img.localBox())), grown(rc, 1));
}

const DisplayObject* Renderer::Impl::opaqueCover(const DisplayObject& o, const Matrix& parent,
                                                 double parentAlpha, const IRect& rc) {
  if (!o.isVisible) return nullptr;
  const double a = parentAlpha * o.alpha;
  if (a <= 0) return nullptr;
  const Matrix m = parent * o.localTransform();
  if (const auto* g = dynamic_cast<const Group*>(&o)) {
    // Only plain groups draw their children straight onto the target.
    if (!g->maskPath.get().empty() || g->kind() == Kind::Container || g->growOnly) return nullptr;
    const DisplayObject* last = nullptr;
    for (const auto& child : g->children())
      if (const DisplayObject* c = opaqueCover(*child, m, a, rc)) last = c;
    return last;
  }
  if (o.kind() != Kind::Image) return nullptr;
  const auto& img = static_cast<const Image&>(o);
  // The place alone first, so pictures elsewhere are not loaded for nothing.
  if (!mayCover(img, m, rc)) return nullptr;
  const auto q = imageQuad(img, m, a);
  if (!q || !q->replace) return nullptr;
  Bounds dev = m.applyToBox(q->box);
  if (q->snap) {
    // Where quad() puts it.
    const double dx = std::round(dev.xMin) - dev.xMin, dy = std::round(dev.yMin) - dev.yMin;
    dev = {dev.xMin + dx, dev.yMin + dy, dev.xMax + dx, dev.yMax + dy};
  }
  return contains(innerRect(dev), rc) ? &o : nullptr;
}

}  // namespace engine
