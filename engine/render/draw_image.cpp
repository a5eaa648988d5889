#include "engine/render/renderer_impl.h"

namespace engine {

void Renderer::Impl::drawImage(const Image& img, const Matrix& m, double a) {
  const auto q = imageQuad(img, m, a);
  if (!q) return;
  q->tex->lastUsed = frame;
  quad(q->tex->tex.get(), m, q->box, q->u0, q->v0, q->u1, q->v1, q->color,
       q->replace ? SDL_BLENDMODE_NONE : blends.of(img.blendMode), q->snap);
}

std::optional<Renderer::Impl::ImageQuad> Renderer::Impl::imageQuad(const Image& img,
                                                                   const Matrix& m, double a) {
  ImageQuad q;
  q.box = img.localBox();
  if (q.box.empty() || offTarget(m, q.box)) return std::nullopt;
  q.tex = imageTextureOf(img, cacheOf(img));
  if (!q.tex) return std::nullopt;
  const float tw = static_cast<float>(q.tex->tex.width());
  const float th = static_cast<float>(q.tex->tex.height());
  double srcW = tw, srcH = th;
  if (img.srcW > 0 && img.srcH > 0) {
    q.u0 = static_cast<float>(img.srcX / tw), q.v0 = static_cast<float>(img.srcY / th);
    q.u1 = static_cast<float>((img.srcX + img.srcW) / tw);
    q.v1 = static_cast<float>((img.srcY + img.srcH) / th);
    srcW = img.srcW, srcH = img.srcH;
  }
  const Color t = img.tint;
  const double al = a * t.a;
  q.color = SDL_Color{byte(t.r * al), byte(t.g * al), byte(t.b * al), byte(al)};
  // Pictures shown pixel for pixel land on whole pixels, so they stay sharp.
  q.snap = axisAligned(m) && std::fabs(m.a * q.box.width() - srcW) < 1e-3 &&
           std::fabs(m.d * q.box.height() - srcH) < 1e-3;
  // Opaque pictures drawn opaquely need no blending (backgrounds: a fill-rate saving).
  q.replace = q.tex->opaque && q.color.a == 255 && img.blendMode.get() == BlendMode::normal();
  return q;
}

std::shared_ptr<ImageTexture> Renderer::Impl::imageTextureOf(const Image& img, ObjectCache& c) {
  if (c.image && c.filter == img.filter.get()) return c.image;
  if (c.imageFailed) return nullptr;
  c.image = imageTextures.texture(img.path(), img.filter);
  c.filter = img.filter;
  if (!c.image) c.imageFailed = true;
  return c.image;
}

cairo_surface_t* Renderer::Impl::cairoImage(const DisplayObject& o) {
  if (o.kind() != Kind::Image) return nullptr;
  auto tex = imageTextureOf(static_cast<const Image&>(o), cacheOf(o));
  if (!tex) return nullptr;
  tex->lastUsed = frame;
  if (!tex->cairo) {
    auto px = imageTextures.pixels(tex->path, tex->filter);
    if (!px) return nullptr;
    tex->cairo = cairoSurfaceFromPixels(*px);
  }
  return tex->cairo.get();
}

}  // namespace engine
