#include "engine/render/renderer_impl.h"
#include "engine/render/shape_key.h"

namespace engine {

namespace {
// A raster is reused while its scale stays within this band around the wanted one: a bit
// of upscaling, more downscaling (linear filtering copes with that well).
constexpr double kRasterKeepLow = 0.9, kRasterKeepHigh = 1.6;
}  // namespace

void Renderer::Impl::drawShape(const DisplayObject& o, const Matrix& m, double a) {
  if (o.kind() == Kind::Text && !self.text_) return;
  // A two-point line is a rotated rectangle: it is rasterised lying along the x axis, so
  // lines of one length and width share a texture whatever their direction.
  Matrix dm = m;
  Bounds area;
  bool straightLine = false;
  if (o.kind() == Kind::Line && static_cast<const Line&>(o).points().size() == 2) {
    const auto& l = static_cast<const Line&>(o);
    const Point p0 = l.points()[0], p1 = l.points()[1];
    const double len = std::hypot(p1.x - p0.x, p1.y - p0.y), w = l.strokeWidth;
    if (len <= 0 || w <= 0) return;
    const double cs = (p1.x - p0.x) / len, sn = (p1.y - p0.y) / len;
    dm = m * Matrix{cs, sn, -sn, cs, p0.x, p0.y};
    // Lengths are kept to a quarter of a device pixel, so nearly equal strokes share.
    const double along = std::round(scaleX(dm) * 1e9) / 1e9;
    const double qlen = along > 0 ? std::max(0.25, std::round(len * along * 4)) / (4 * along) : len;
    area = {0, -w / 2, qlen, w / 2};
    straightLine = true;
    const Color c = l.color;
    scratchKey.assign({-1, area.xMax, w, c.r, c.g, c.b, c.a});
    scratchText.clear();
  } else {
    area = CairoPainter::shapeBounds(o);
    if (area.empty()) return;
    shapeKey(o, scratchKey, scratchText);
  }
  // Rounded, so rotations that differ only in floating-point noise share a raster.
  const double sx = std::round(scaleX(dm) * 1e9) / 1e9, sy = std::round(scaleY(dm) * 1e9) / 1e9;
  if (sx * area.width() < 0.05 || sy * area.height() < 0.05) return;
  if (offTarget(dm, area)) return;

  ObjectCache& c = cacheOf(o);
  const bool sameLook =
      c.raster && c.key == scratchKey && c.textKey == scratchText && sameStyle(o, *c.raster);
  auto isExact = [&](const RasterEntry& e) {
    return std::fabs(e.wantSx / sx - 1) < 1e-6 && std::fabs(e.wantSy / sy - 1) < 1e-6;
  };
  const bool exact = sameLook && isExact(*c.raster);
  bool reuse = exact;
  if (sameLook && c.rasterFrame == frame) {
    // Drawn again in the same frame (another damaged rectangle, a capture): the same
    // texture, so every part of the frame matches.
    reuse = true;
  } else {
    const bool steady = sx == c.lastSx && sy == c.lastSy;
    if (!exact && sameLook && !steady)  // still changing size: keep it while it is close
      reuse = within(c.raster->wantSx / sx, kRasterKeepLow, kRasterKeepHigh) &&
              within(c.raster->wantSy / sy, kRasterKeepLow, kRasterKeepHigh);
    c.lastSx = sx;
    c.lastSy = sy;
  }
  c.rasterFrame = frame;
  if (!reuse) {
    c.raster = sharedRasters.get(o, scratchKey, scratchText, area, sx, sy, straightLine);
    c.key = scratchKey;
    c.textKey = scratchText;
    if (!c.raster) return;
  }
  const RasterEntry& e = *c.raster;
  if (!isExact(e)) {
    inexactDrawn = true;
    damage.markUnsettled(o);
  }

  SDL_Color color{byte(a), byte(a), byte(a), byte(a)};
  if (o.kind() == Kind::Text) {
    const Color tc = static_cast<const Text&>(o).color;
    const double al = a * tc.a;
    color = {byte(tc.r * al), byte(tc.g * al), byte(tc.b * al), byte(al)};
  }
  const bool snap =
      axisAligned(dm) && std::fabs(e.sx / sx - 1) < 1e-6 && std::fabs(e.sy / sy - 1) < 1e-6;
  quad(e.tex.get(), dm, e.local, 0, 0, 1, 1, color, blends.of(o.blendMode), snap);
}

}  // namespace engine
