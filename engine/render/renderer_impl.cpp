/*
 * Walks the display tree in child order, multiplying each object's transform and alpha onto its
 * parent's, and hands what can be seen to the drawing for its kind. drawContent() sends a group's
 * children back into the walk, or the whole group to drawLayer() when it is growOnly. What is kept
 * between draws hangs on the objects themselves through cacheOf(), marked with this renderer's id.
 */
#include "engine/render/renderer_impl.h"

namespace engine {

namespace {
// Ids count up from 1 and are not reused, so a cache left on an object by a destroyed renderer is
// not mistaken for a new one's, as could happen with addresses.
std::uint64_t nextRendererId() {
  static std::uint64_t next = 0;
  return ++next;
}
}  // namespace

// Members are initialised in the order the header declares them, whatever the order here: blends
// and failures must stay declared before textures, which takes both.
Renderer::Impl::Impl(Renderer& s, SDL_Renderer* renderer, const TextEngine* text)
    : id(nextRendererId()),
      self(s),
      r(renderer),
      textures(renderer, blends.normal, failures),
      painter(text, [this](const DisplayObject& o) { return cairoImage(o); }),
      imageTextures(s.images_, textures, failures),
      sharedRasters(painter, textures, s.stats_.rasterisations),
      targetPool(textures),
      presenter(renderer, textures.owner()) {
  // Looks at the cache without making one. The texture counts only if this renderer owns the cache
  // and the filter is still the one it was made with.
  damage.setPictureBox([this](const Image& img) {
    const auto* c = static_cast<const ObjectCache*>(img.renderCache.get());
    const bool known = c && c->owner == id && c->image && c->filter == img.filter.get();
    return drawnBox(img, known ? c->image.get() : nullptr);
  });
}

ObjectCache& Renderer::Impl::cacheOf(const DisplayObject& o) {
  auto& slot = const_cast<DisplayObject&>(o).renderCache;
  auto* c = static_cast<ObjectCache*>(slot.get());
  // An object has one slot, so a second renderer drawing the same tree replaces the first one's
  // cache.
  if (!c || c->owner != id) {
    auto fresh = std::make_shared<ObjectCache>();
    fresh->owner = id;
    c = fresh.get();
    slot = std::move(fresh);
  }
  return *c;
}

namespace {
bool holds(const DisplayObject& group, const DisplayObject& o) {
  for (const Group* p = o.parent(); p; p = p->parent())
    if (p == &group) return true;
  return false;
}
}  // namespace

void Renderer::Impl::drawObject(const DisplayObject& o, const Matrix& parent, double parentAlpha) {
  // Groups that hold drawFrom must still be entered to reach it. Meeting it clears the pointer, so
  // the rest of the walk draws normally.
  if (drawFrom) {
    if (&o == drawFrom)
      drawFrom = nullptr;
    else if (!holds(o, *drawFrom))
      return;
  }
  if (!o.isVisible) return;
  const double a = parentAlpha * o.alpha;
  if (a <= 0) return;
  const Matrix m = parent * o.localTransform();
  if (const auto* g = dynamic_cast<const Group*>(&o)) {
    drawGroup(*g, m, a);
  } else if (o.kind() == Kind::Image) {
    drawImage(static_cast<const Image&>(o), m, a);
  } else if (CairoPainter::isShape(o.kind())) {
    drawShape(o, m, a);
  } else if (o.kind() == Kind::Canvas) {
    drawCanvas(static_cast<const Canvas&>(o), m, a);
  }
}

void Renderer::Impl::drawChildren(const Group& g, const Matrix& m, double a) {
  for (const auto& child : g.children()) drawObject(*child, m, a);
}

void Renderer::Impl::drawContent(const Group& g, const Matrix& m, double a) {
  if (g.growOnly)
    drawLayer(g, m, a);
  else
    drawChildren(g, m, a);
}

void Renderer::Impl::quad(SDL_Texture* tex, const Matrix& m, const Bounds& local, float u0,
                          float v0, float u1, float v1, SDL_Color color, SDL_BlendMode blend,
                          bool snap) {
  Point p[4] = {m.apply({local.xMin, local.yMin}), m.apply({local.xMax, local.yMin}),
                m.apply({local.xMax, local.yMax}), m.apply({local.xMin, local.yMax})};
  // All corners move by the first one's rounding: a corner at (10.3, 20.6) shifts the quad by
  // (-0.3, +0.4), which keeps its size.
  if (snap) {
    const double dx = std::round(p[0].x) - p[0].x, dy = std::round(p[0].y) - p[0].y;
    for (auto& q : p) q.x += dx, q.y += dy;
  }
  SDL_Vertex v[4];
  const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  for (int i = 0; i < 4; ++i) {
    v[i].position = {static_cast<float>(p[i].x), static_cast<float>(p[i].y)};
    v[i].color = color;
    v[i].tex_coord = {uv[i][0], uv[i][1]};
  }
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  if (tex) {
    // These modes stay on the texture, and objects may share one, so they are set before each
    // draw.
    SDL_SetTextureBlendMode(tex, blend);
    // Drawn pixel for pixel, nearest sampling gives the same pixels for less work.
    SDL_SetTextureScaleMode(tex, snap ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  } else
    SDL_SetRenderDrawBlendMode(r, blend);
  SDL_RenderGeometry(r, tex, v, 4, indices, 6);
}

bool Renderer::Impl::offTarget(const Matrix& m, const Bounds& local) {
  return intersect(outerRect(m.applyToBox(local)), visibleRect()).empty();
}

}  // namespace engine
