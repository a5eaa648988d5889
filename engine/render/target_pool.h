#pragma once
// Render targets lent out for drawing off screen (masks, rotated clipping), each at least
// the size asked for (its top-left part is used), so regions that change size every frame
// (a swelling mask) do not make a texture each time. Internal to the renderer.

#include <vector>

#include "engine/render/gpu_texture.h"
#include "engine/render/texture_factory.h"

namespace engine {

class TargetPool {
 public:
  explicit TargetPool(TextureFactory& textures) : textures_(textures) {}

  // The smallest pooled target of at least w × h, or a new one.
  GpuTexture acquire(int w, int h);
  // Back into the pool, which keeps the last few.
  void release(GpuTexture t);
  // Forgets every target (they were lost with the driver's targets).
  void clear() { pool_.clear(); }

 private:
  TextureFactory& textures_;
  std::vector<GpuTexture> pool_;
};

}  // namespace engine
