/*
 * Draws a canvas by replaying its recorded objects into a texture kept in the object's cache, then
 * showing that texture as a single quad. A later frame adds just the records committed since the
 * last replay, on top of what the texture holds. Everything is replayed when the canvas asks for
 * it, when targetsEpoch has moved on, or when the texture is missing or its scale has drifted too
 * far. drawnCount, needsFullRedraw and canvasEpoch are updated together after a replay, because
 * together they say what the texture contains.
 */
#include "engine/render/renderer_impl.h"

namespace engine {

void Renderer::Impl::drawCanvas(const Canvas& cv, const Matrix& m, double a) {
  const Bounds box = cv.localBox();
  if (box.empty()) return;
  const double k = std::max(scaleX(m), scaleY(m));
  if (k <= 0) return;
  ObjectCache& c = cacheOf(cv);
  auto& canvas = const_cast<Canvas&>(cv);
  bool full = canvas.needsFullRedraw || c.canvasEpoch != targetsEpoch;
  if (!c.canvas || !within(c.canvasScale / k, kSurfaceKeepLow, kSurfaceKeepHigh)) {
    // Subtracting 1e-6 stops floating-point noise from adding a texel: 200.0000001 gives 200, not
    // 201.
    const int w =
        std::clamp(static_cast<int>(std::ceil(box.width() * k - 1e-6)), 1, textures.maxSide());
    const int h =
        std::clamp(static_cast<int>(std::ceil(box.height() * k - 1e-6)), 1, textures.maxSide());
    c.canvas = textures.make(SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    c.canvasScale = k;
    full = true;
  }
  if (!c.canvas) return;
  // Capped by the record's size, so the replay loop cannot index past its end.
  const std::size_t committed = std::min(cv.committedCount(), cv.record().size());
  if (full || cv.drawnCount < committed) {
    const std::size_t from = full ? 0 : cv.drawnCount;
    const Target saved = cur;
    if (full) {
      beginTarget(c.canvas.get(), c.canvas.width(), c.canvas.height(), {0, 0, 0, 0});
      ++self.stats_.canvasReplays;
    } else {
      // setTarget() and not beginTarget(), which takes a clear colour: the records drawn earlier
      // must stay.
      setTarget(Target{c.canvas.get(),
                       c.canvas.width(),
                       c.canvas.height(),
                       false,
                       {},
                       Bounds{0, 0, static_cast<double>(c.canvas.width()),
                              static_cast<double>(c.canvas.height())}});
    }
    // Canvas space: (0, 0) is the centre of its box.
    const Matrix inCanvas = Matrix::scale(c.canvasScale, c.canvasScale) *
                            Matrix::translate(box.width() / 2, box.height() / 2);
    for (std::size_t i = from; i < committed; ++i) drawObject(*cv.record()[i], inCanvas, 1.0);
    setTarget(saved);
    canvas.drawnCount = committed;
    canvas.needsFullRedraw = false;
    c.canvasEpoch = targetsEpoch;
  }
  const double ik = 1 / c.canvasScale;
  // Sized from the texture, not the box: a box 100.3 wide at scale 1 has 101 texels and is drawn
  // 101 wide, so texels are not squeezed.
  const Bounds local{box.xMin, box.yMin, box.xMin + c.canvas.width() * ik,
                     box.yMin + c.canvas.height() * ik};
  const bool snap = axisAligned(m) && std::fabs(c.canvasScale / scaleX(m) - 1) < 1e-6;
  quad(c.canvas.get(), m, local, 0, 0, 1, 1, {byte(a), byte(a), byte(a), byte(a)},
       blends.of(cv.blendMode), snap);
}

}  // namespace engine
