#pragma once
// Shapes and text rasterised by cairo into textures, one for each look and scale, shared by
// the objects that look the same (ink dots, stars, equal labels) while any of them holds
// it. Internal to the renderer.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/display/text.h"
#include "engine/render/cairo_painter.h"
#include "engine/render/gpu_texture.h"
#include "engine/render/texture_factory.h"

namespace engine {

// A shape or text rasterised at one scale.
struct RasterEntry {
  GpuTexture tex;
  double wantSx = 0, wantSy = 0;  // the scale asked for
  double sx = 0, sy = 0;          // the scale drawn at (less when the size is capped)
  Bounds local;                   // the area covered, in the shape's (drawing) space
  TextStyle style;                // for text: compared whole, whatever fields it grows
};

// Whether a raster made for an object of the same key fits `o` (text: the same style).
bool sameStyle(const DisplayObject& o, const RasterEntry& e);

class SharedRasters {
 public:
  // `made` counts the rasters made.
  SharedRasters(const CairoPainter& painter, TextureFactory& textures, std::uint64_t& made)
      : painter_(painter), textures_(textures), made_(made) {}

  // The raster of what `shape` and `text` describe (see shapeKey) covering `area` of the
  // shape's space, at this scale; a straight line is a filled rectangle of `area`.
  std::shared_ptr<RasterEntry> get(const DisplayObject& o, const std::vector<double>& shape,
                                   const std::string& text, const Bounds& area, double sx,
                                   double sy, bool straightLine);
  // Forgets the rasters nothing holds any more, now and then. `frame` counts the frames.
  void sweep(std::uint64_t frame);
  void clear() { byKey_.clear(); }

 private:
  const CairoPainter& painter_;
  TextureFactory& textures_;
  std::uint64_t& made_;
  std::unordered_map<std::string, std::weak_ptr<RasterEntry>> byKey_;
};

}  // namespace engine
