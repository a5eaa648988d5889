#pragma once
// Makes the renderer's textures: empty ones and uploads of pixels and cairo surfaces, all
// ARGB8888 (the layout cairo draws in: one sampling path in the driver), linear filtering
// and normal blending to start with. Knows the driver's limit on a texture's side.
// Internal to the renderer.

#include <SDL2/SDL.h>
#include <cairo.h>

#include <memory>

#include "engine/render/failure_log.h"
#include "engine/render/gpu_texture.h"
#include "engine/render/pixels.h"

namespace engine {

class TextureFactory {
 public:
  TextureFactory(SDL_Renderer* renderer, SDL_BlendMode normal, FailureLog& failures);

  // An empty texture; null (and logged once per size) when the driver refuses it.
  GpuTexture make(Uint32 format, int access, int w, int h);
  // A static texture holding a copy of premultiplied RGBA pixels.
  GpuTexture upload(const Pixels& px);
  // A static texture holding a copy of an ARGB32 surface.
  GpuTexture uploadCairo(cairo_surface_t* s);

  // The driver's largest texture side.
  int maxSide() const { return maxSide_; }
  // The largest side of a shape or text raster: the driver's limit or 4096, whichever is less.
  int maxRaster() const { return maxRaster_; }
  // Shared with every texture made; marked dead when the SDL renderer goes.
  const std::shared_ptr<TextureOwner>& owner() const { return owner_; }

 private:
  SDL_Renderer* r_;
  SDL_BlendMode normal_;
  FailureLog& failures_;
  std::shared_ptr<TextureOwner> owner_;
  int maxSide_ = 4096;
  int maxRaster_ = 4096;
};

}  // namespace engine
