/*
 * Turns an image object into a textured quad: drawImage() submits what imageQuad() works out, and
 * imageQuad() gets its texture from imageTextureOf() and its trimmed box from drawnBox(). The
 * texture, or the fact that loading it failed, is remembered in the object's cache. cairoImage()
 * starts from the same cached texture but hands out a cairo surface of the picture instead.
 */
#include "engine/render/renderer_impl.h"

namespace engine {

void Renderer::Impl::drawImage(const Image& img, const Matrix& m, double a) {
  const auto q = imageQuad(img, m, a);
  if (!q) return;
  // Stamps the texture with the current frame, as cairoImage() does when it uses one.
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
  const bool part = img.srcW > 0 && img.srcH > 0;
  const double srcW = part ? img.srcW.get() : q.tex->tex.width();
  const double srcH = part ? img.srcH.get() : q.tex->tex.height();
  const Color t = img.tint;
  const double al = a * t.a;
  // Colour is premultiplied: a red of 0.5 at a total alpha of 0.5 is passed as 0.25.
  q.color = SDL_Color{byte(t.r * al), byte(t.g * al), byte(t.b * al), byte(al)};
  // Pictures shown pixel for pixel land on whole pixels, so they stay sharp. (Leaving out
  // clear margins moves the corner by whole texels, which are whole pixels then.)
  q.snap = axisAligned(m) && std::fabs(m.a * q.box.width() - srcW) < 1e-3 &&
           std::fabs(m.d * q.box.height() - srcH) < 1e-3;
  float uv[4];
  // Replaces the full box with the trimmed one, so it must come after the snap test, which
  // compares the full box with the full source size.
  q.box = drawnBox(img, q.tex.get(), uv);
  if (q.box.empty()) return std::nullopt;
  q.u0 = uv[0], q.v0 = uv[1], q.u1 = uv[2], q.v1 = uv[3];
  // Opaque pictures drawn opaquely need no blending (backgrounds: a fill-rate saving).
  q.replace = q.tex->opaque && q.color.a == 255 && img.blendMode.get() == BlendMode::normal();
  return q;
}

// Returns the part of the image's box that needs drawing and, if uv is given, the matching texture
// coordinates. Without a texture it returns the whole box and leaves uv unset.
Bounds Renderer::Impl::drawnBox(const Image& img, const ImageTexture* tex, float* uv) const {
  const Bounds box = img.localBox();
  if (!tex || !tex->tex) return box;
  const int tw = tex->tex.width(), th = tex->tex.height();
  // The texels shown, and those of them that hold anything.
  double sx0 = 0, sy0 = 0, sx1 = tw, sy1 = th;
  if (img.srcW > 0 && img.srcH > 0)
    sx0 = img.srcX, sy0 = img.srcY, sx1 = img.srcX + img.srcW, sy1 = img.srcY + img.srcH;
  double x0 = sx0, y0 = sy0, x1 = sx1, y1 = sy1;
  // Clear texels can be skipped just where the blend mode leaves what is beneath them alone;
  // otherwise they still have an effect and the full box is kept.
  if (trimClearMargins && clearLeavesBeneath(img.blendMode)) {
    const IRect& k = tex->ink;
    x0 = std::max(x0, static_cast<double>(k.x)), y0 = std::max(y0, static_cast<double>(k.y));
    x1 = std::min(x1, static_cast<double>(k.x + k.w));
    y1 = std::min(y1, static_cast<double>(k.y + k.h));
    // No ink in the shown part: the empty box makes imageQuad() draw nothing.
    if (k.empty() || x1 <= x0 || y1 <= y0) return {};
  }
  if (uv) {
    uv[0] = static_cast<float>(x0 / tw), uv[1] = static_cast<float>(y0 / th);
    uv[2] = static_cast<float>(x1 / tw), uv[3] = static_cast<float>(y1 / th);
  }
  if (x0 == sx0 && y0 == sy0 && x1 == sx1 && y1 == sy1) return box;
  // Units per texel. With a box from 0 to 100 over 50 texels, kx is 2, so ink from texel 10 to 30
  // gives a box from 20 to 60 and u from 0.2 to 0.6.
  const double kx = box.width() / (sx1 - sx0), ky = box.height() / (sy1 - sy0);
  return {box.xMin + (x0 - sx0) * kx, box.yMin + (y0 - sy0) * ky, box.xMin + (x1 - sx0) * kx,
          box.yMin + (y1 - sy0) * ky};
}

std::shared_ptr<ImageTexture> Renderer::Impl::imageTextureOf(const Image& img, ObjectCache& c) {
  if (c.image && c.filter == img.filter.get()) return c.image;
  // A failed load is not tried again on each draw.
  if (c.imageFailed) return nullptr;
  c.image = imageTextures.texture(img.path(), img.filter);
  c.filter = img.filter;
  if (!c.image) c.imageFailed = true;
  return c.image;
}

// The surface stays owned by the texture entry, so callers must not destroy it. It is built on
// first use and then reused by every object sharing that entry.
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
