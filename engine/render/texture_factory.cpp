/*
 * Creates textures through one path: both uploads call make(), which sets filtering and blending
 * and ties the result to the shared owner_, then fill the texture with pixels. A failed creation
 * is reported there and comes back as an empty texture, which the uploads pass on unfilled.
 */
#include "engine/render/texture_factory.h"

#include <algorithm>
#include <string>

namespace engine {

TextureFactory::TextureFactory(SDL_Renderer* renderer, SDL_BlendMode normal, FailureLog& failures)
    : r_(renderer),
      normal_(normal),
      failures_(failures),
      owner_(std::make_shared<TextureOwner>(TextureOwner{renderer, true})) {
  SDL_RendererInfo info;
  // If the query fails or reports no limit, maxSide_ keeps its default of 4096.
  if (SDL_GetRendererInfo(r_, &info) == 0 && info.max_texture_width > 0 &&
      info.max_texture_height > 0)
    maxSide_ = std::min(info.max_texture_width, info.max_texture_height);
  maxRaster_ = std::min(maxSide_, 4096);
}

GpuTexture TextureFactory::make(Uint32 format, int access, int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(r_, format, access, w, h);
  if (!t) {
    failures_.report("texture" + std::to_string(w) + "x" + std::to_string(h),
                     std::string("cannot make a texture: ") + SDL_GetError());
    return {};
  }
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(t, normal_);
  return GpuTexture(owner_, t, w, h);
}

GpuTexture TextureFactory::upload(const Pixels& px) {
  // The texture takes the bytes in their own order: GL reads RGBA as it is, so a picture
  // goes up without a converted copy.
  GpuTexture t = make(SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, px.width, px.height);
  // The last argument is the bytes in one row: four per pixel, so a width of 100 gives 400.
  if (t) SDL_UpdateTexture(t.get(), nullptr, px.rgba.data(), px.width * 4);
  return t;
}

GpuTexture TextureFactory::uploadCairo(cairo_surface_t* s) {
  // Cairo may still hold drawing back; the flush completes it before the bytes are read.
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  GpuTexture t = make(SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (t)
    SDL_UpdateTexture(t.get(), nullptr, cairo_image_surface_get_data(s),
                      cairo_image_surface_get_stride(s));
  return t;
}

}  // namespace engine
