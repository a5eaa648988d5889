/*
 * Points the SDL renderer at a texture or the window and keeps cur, the record of the present
 * target, in step with it. drawToPixels() builds on this to draw off screen: it switches to a
 * temporary texture, runs the caller's drawing, reads the pixels back and restores the former
 * target.
 */
#include "engine/render/renderer_impl.h"

namespace engine {

IRect Renderer::Impl::visibleRect() const {
  IRect full{0, 0, cur.w, cur.h};
  return cur.hasClip ? intersect(full, cur.clip) : full;
}

void Renderer::Impl::applyClip() {
  if (cur.hasClip) {
    SDL_Rect rc{cur.clip.x, cur.clip.y, std::max(0, cur.clip.w), std::max(0, cur.clip.h)};
    SDL_RenderSetClipRect(r, &rc);
  } else {
    SDL_RenderSetClipRect(r, nullptr);
  }
}

void Renderer::Impl::setTarget(const Target& t) {
  cur = t;
  // The clip comes second, because SDL changes the clip along with the target.
  SDL_SetRenderTarget(r, t.tex);
  applyClip();
}

Renderer::Impl::Target Renderer::Impl::beginTarget(SDL_Texture* tex, int w, int h, Color clear,
                                                   const Bounds* world) {
  Target saved = cur;
  setTarget(Target{tex,
                   w,
                   h,
                   false,
                   {},
                   world ? *world : Bounds{0, 0, static_cast<double>(w), static_cast<double>(h)}});
  // The clear colour comes in straight but the target holds premultiplied pixels: red 1 at alpha
  // 0.5 is written as 0.5.
  SDL_SetRenderDrawColor(r, byte(clear.r * clear.a), byte(clear.g * clear.a),
                         byte(clear.b * clear.a), byte(clear.a));
  SDL_RenderClear(r);
  return saved;
}

Result<Pixels> Renderer::Impl::drawToPixels(int w, int h, Color clear, const Matrix& fromContent,
                                            const std::function<void()>& draw) {
  if (w <= 0 || h <= 0) return Error{"nothing to draw: empty area"};
  GpuTexture t = textures.make(SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return Error{std::string("cannot make a render target: ") + SDL_GetError()};
  const Size out = self.device_.outputSize();
  // The screen's box is taken back to content units by the inverse, then into this target's
  // pixels.
  const Bounds world =
      (fromContent * self.viewport().matrix().inverse()).applyToBox({0, 0, out.width, out.height});
  const Target saved = beginTarget(t.get(), w, h, clear, &world);
  draw();
  Pixels px(w, h);
  const int rc = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.rgba.data(), w * 4);
  // Restored before rc is checked, so a failed read also leaves the former target in place.
  setTarget(saved);
  if (rc != 0) return Error{std::string("cannot read pixels: ") + SDL_GetError()};
  return px;
}

}  // namespace engine
