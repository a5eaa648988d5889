#pragma once
// What the renderer keeps for one display object between frames, in
// DisplayObject::renderCache. Internal to the renderer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/types.h"
#include "engine/render/cairo_painter.h"
#include "engine/render/geometry.h"
#include "engine/render/gpu_texture.h"
#include "engine/render/picture_textures.h"
#include "engine/render/shared_rasters.h"

namespace engine {

struct ObjectCache {
  std::uint64_t owner = 0;  // the renderer that made it (an id, never reused)
  // Images
  std::shared_ptr<ImageTexture> image;
  Filter filter;
  bool imageFailed = false;
  // Group masks
  std::shared_ptr<ImageTexture> mask;
  std::string maskPath;
  Size maskNatural;
  // Rasterised shapes and text
  std::shared_ptr<RasterEntry> raster;
  std::vector<double> key;
  std::string textKey;
  double lastSx = -1, lastSy = -1;
  std::uint64_t rasterFrame = 0;  // the frame whose first draw chose the raster
  // Layers of groups that only grow
  CairoSurfacePtr layer;
  GpuTexture layerTex;
  Bounds layerLocal;
  double layerScale = 0;
  std::vector<const DisplayObject*> drawn;
  IRect ink;  // pixels of the layer that hold something
  // Canvases
  GpuTexture canvas;
  double canvasScale = 0;
  std::uint64_t canvasEpoch = 0;
};

}  // namespace engine
