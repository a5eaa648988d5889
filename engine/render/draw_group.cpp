/*
 * Draws groups, choosing between a direct draw, a clip rectangle and two off-screen textures. A
 * group with a mask path goes through drawMasked(), which calls back into drawGroupBody() for the
 * content, so a masked container is still clipped to its own box. Both the picture mask and the
 * rotated container end in drawThroughMask(), which takes the body and the mask as callbacks and
 * combines them. These paths change the shared target state in cur and put it back before they
 * return.
 */
#include "engine/render/renderer_impl.h"

namespace engine {

void Renderer::Impl::drawGroup(const Group& g, const Matrix& m, double a) {
  if (!g.maskPath.get().empty()) {
    drawMasked(g, m, a);
    return;
  }
  drawGroupBody(g, m, a);
}

void Renderer::Impl::drawGroupBody(const Group& g, const Matrix& m, double a) {
  if (g.kind() == Kind::Container) {
    const Bounds box = g.localBox();
    if (box.empty()) return;
    if (axisAligned(m)) {
      const IRect clip = intersect(containerClip(m, box), visibleRect());
      if (clip.empty()) return;
      const Target saved = cur;
      cur.hasClip = true;
      // Already cut with visibleRect(), so a nested container can narrow the drawing area but not
      // widen it. applyClip() has to follow each change of cur, including the restore.
      cur.clip = clip;
      applyClip();
      drawContent(g, m, a);
      cur = saved;
      applyClip();
    } else {
      // Rotated or mirrored: draw off screen and keep what falls inside the box.
      const IRect region = intersect(outerRect(m.applyToBox(box)), visibleRect());
      drawThroughMask(
          region, g.blendMode, [&](const Matrix& off) { drawContent(g, off * m, a); },
          [&](const Matrix& off) {
            // The mask is the box itself, filled with opaque white under the same rotation as the
            // content.
            quad(nullptr, off * m, box, 0, 0, 1, 1, {255, 255, 255, 255}, blends.normal, false);
          });
    }
    return;
  }
  drawContent(g, m, a);
}

void Renderer::Impl::drawMasked(const Group& g, const Matrix& m, double a) {
  ObjectCache& c = cacheOf(g);
  // The texture and natural size are looked up again when the path changes, or while no mask
  // texture is held.
  if (!c.mask || c.maskPath != g.maskPath.get()) {
    c.maskPath = g.maskPath;
    c.mask = imageTextures.texture(c.maskPath, Filter::none());
    auto entry = self.images_.get(c.maskPath);
    c.maskNatural = entry ? entry->natural : Size{};
  }
  // A mask that cannot be read hides the group rather than showing what it should clip.
  if (!c.mask) return;
  c.mask->lastUsed = frame;
  // Scale applies first, then the offset: with maskScaleX 2 and maskX 10, a mask point at x = 5
  // lands at 20 in the group's space.
  const Matrix mm =
      m * Matrix::translate(g.maskX, g.maskY) * Matrix::scale(g.maskScaleX, g.maskScaleY);
  const Bounds maskBox{-c.maskNatural.width / 2, -c.maskNatural.height / 2, c.maskNatural.width / 2,
                       c.maskNatural.height / 2};
  // Nothing shows outside the mask, so its visible part bounds the off-screen textures, however
  // large the group is.
  const IRect region = intersect(outerRect(mm.applyToBox(maskBox)), visibleRect());
  SDL_Texture* maskTex = c.mask->tex.get();
  drawThroughMask(
      region, g.blendMode, [&](const Matrix& off) { drawGroupBody(g, off * m, a); },
      [&](const Matrix& off) {
        quad(maskTex, off * mm, maskBox, 0, 0, 1, 1, {255, 255, 255, 255}, blends.normal, false);
      });
}

// Three passes: the body into one texture, the mask into another, then the mask over the body with
// blends.maskIn. The result goes to the saved target.
void Renderer::Impl::drawThroughMask(const IRect& region, const BlendMode& blend,
                                     const std::function<void(const Matrix&)>& body,
                                     const std::function<void(const Matrix&)>& mask) {
  if (region.empty()) return;
  GpuTexture content = targetPool.acquire(region.w, region.h);
  GpuTexture alpha = targetPool.acquire(region.w, region.h);
  if (!content || !alpha) return;
  // Moves the region's corner to (0, 0): for a region at x = 300, a point at 310 is drawn at 10.
  // Both callbacks must put this matrix in front of their own.
  const Matrix off = Matrix::translate(-region.x, -region.y);
  const Bounds world = off.applyToBox(cur.world);
  const Target saved = beginTarget(content.get(), region.w, region.h, {0, 0, 0, 0}, &world);
  body(off);
  beginTarget(alpha.get(), region.w, region.h, {0, 0, 0, 0}, &world);
  mask(off);
  // Back to the content texture without clearing it, since the body is already there.
  setTarget(Target{content.get(), region.w, region.h, false, {}, world});
  const Bounds used{0, 0, static_cast<double>(region.w), static_cast<double>(region.h)};
  // The texture may be larger than the region, so just the used share is sampled: 100 pixels of a
  // texture 128 wide give 0.78125.
  const float au = static_cast<float>(region.w) / alpha.width();
  const float av = static_cast<float>(region.h) / alpha.height();
  quad(alpha.get(), Matrix{}, used, 0, 0, au, av, {255, 255, 255, 255}, blends.maskIn, true);
  setTarget(saved);
  const Bounds dest{static_cast<double>(region.x), static_cast<double>(region.y),
                    static_cast<double>(region.x + region.w),
                    static_cast<double>(region.y + region.h)};
  const float cu = static_cast<float>(region.w) / content.width();
  const float cv = static_cast<float>(region.h) / content.height();
  // The group's blend mode is applied here, once, to the finished result.
  quad(content.get(), Matrix{}, dest, 0, 0, cu, cv, {255, 255, 255, 255}, blends.of(blend), true);
  targetPool.release(std::move(content));
  targetPool.release(std::move(alpha));
}

}  // namespace engine
