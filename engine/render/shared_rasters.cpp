/*
 * Finds or makes the cairo raster for a look at a scale. The map holds weak pointers only, so a
 * raster lives as long as some caller keeps the shared pointer get() returned, and sweep() later
 * drops the dead keys.
 */
#include "engine/render/shared_rasters.h"

#include <algorithm>
#include <cmath>

#include "engine/display/shapes.h"

namespace engine {

namespace {
// Pixels of margin around a rasterised shape for anti-aliasing.
constexpr int kRasterPad = 2;
}  // namespace

bool sameStyle(const DisplayObject& o, const RasterEntry& e) {
  return o.kind() != Kind::Text || static_cast<const Text&>(o).style.get() == e.style;
}

std::shared_ptr<RasterEntry> SharedRasters::get(const DisplayObject& o,
                                                const std::vector<double>& shape,
                                                const std::string& text, const Bounds& area,
                                                double sx, double sy, bool straightLine) {
  // The key is made of raw bytes, so scales that differ in the last bit get separate rasters. It
  // takes the scale asked for, before the cap below lowers it.
  std::string key(reinterpret_cast<const char*>(shape.data()), shape.size() * sizeof(double));
  key.push_back('\x01');
  key += text;
  key.append(reinterpret_cast<const char*>(&sx), sizeof sx);
  key.append(reinterpret_cast<const char*>(&sy), sizeof sy);
  auto& slot = byKey_[key];
  // On a style mismatch the new raster takes over the slot, and objects holding the old one keep
  // it.
  if (auto existing = slot.lock(); existing && sameStyle(o, *existing)) return existing;

  auto e = std::make_shared<RasterEntry>();
  e->wantSx = sx;
  e->wantSy = sy;
  // Whole pixels of margin, so a shape at a whole-pixel place keeps its edges there.
  double w = area.width() * sx + 2 * kRasterPad, h = area.height() * sy + 2 * kRasterPad;
  const double cap = textures_.maxRaster();
  if (w > cap) sx *= cap / w, w = cap;
  if (h > cap) sy *= cap / h, h = cap;
  // The small subtraction stops rounding noise from adding a pixel: 24.0000001 stays 24 instead of
  // becoming 25.
  const int pw = std::max(1, static_cast<int>(std::ceil(w - 1e-6)));
  const int ph = std::max(1, static_cast<int>(std::ceil(h - 1e-6)));
  CairoSurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph));
  cairo_t* cr = cairo_create(s.get());
  cairo_translate(cr, kRasterPad, kRasterPad);
  cairo_scale(cr, sx, sy);
  cairo_translate(cr, -area.xMin, -area.yMin);
  if (straightLine) {
    const Color col = static_cast<const Line&>(o).color;
    cairo_rectangle(cr, area.xMin, area.yMin, area.width(), area.height());
    cairo_set_source_rgba(cr, col.r, col.g, col.b, col.a);
    cairo_fill(cr);
  } else {
    painter_.paintShape(cr, o, true);
  }
  cairo_destroy(cr);
  e->tex = textures_.uploadCairo(s.get());
  // The slot stays expired after a failed upload, so the next call with this key tries again.
  if (!e->tex) return nullptr;
  e->sx = sx;
  e->sy = sy;
  // Maps the whole texture, margin included, back to shape units. An area 10 wide from 0 at scale
  // 2 makes 24 pixels, so local runs from -1 to 11.
  const double x0 = area.xMin - kRasterPad / sx, y0 = area.yMin - kRasterPad / sy;
  e->local = {x0, y0, x0 + pw / sx, y0 + ph / sy};
  if (o.kind() == Kind::Text) e->style = static_cast<const Text&>(o).style;
  ++made_;
  slot = e;
  return e;
}

void SharedRasters::sweep(std::uint64_t frame) {
  if (frame % 120 != 0) return;
  std::erase_if(byKey_, [](const auto& kv) { return kv.second.expired(); });
}

}  // namespace engine
