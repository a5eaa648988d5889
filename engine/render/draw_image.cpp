#include "engine/render/renderer_impl.h"

namespace engine {

void Renderer::Impl::drawImage(const Image& img, const Matrix& m, double a) {
  const Bounds box = img.localBox();
  if (box.empty() || offTarget(m, box)) return;
  auto tex = imageTextureOf(img, cacheOf(img));
  if (!tex) return;
  tex->lastUsed = frame;
  const float tw = static_cast<float>(tex->tex.width()), th = static_cast<float>(tex->tex.height());
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  double srcW = tw, srcH = th;
  if (img.srcW > 0 && img.srcH > 0) {
    u0 = static_cast<float>(img.srcX / tw), v0 = static_cast<float>(img.srcY / th);
    u1 = static_cast<float>((img.srcX + img.srcW) / tw);
    v1 = static_cast<float>((img.srcY + img.srcH) / th);
    srcW = img.srcW, srcH = img.srcH;
  }
  const Color t = img.tint;
  const double al = a * t.a;
  const SDL_Color color{byte(t.r * al), byte(t.g * al), byte(t.b * al), byte(al)};
  // Pictures shown pixel for pixel land on whole pixels, so they stay sharp.
  const bool snap = axisAligned(m) && std::fabs(m.a * box.width() - srcW) < 1e-3 &&
                    std::fabs(m.d * box.height() - srcH) < 1e-3;
  // Opaque pictures drawn opaquely need no blending (backgrounds: a fill-rate saving).
  const bool replace = tex->opaque && color.a == 255 && img.blendMode.get() == BlendMode::normal();
  quad(tex->tex.get(), m, box, u0, v0, u1, v1, color,
       replace ? SDL_BLENDMODE_NONE : blends.of(img.blendMode), snap);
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
