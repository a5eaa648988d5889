#pragma once
// The pictures of files (decoded, filtered) as textures, one for each file and filter,
// shared by every object that shows it. Only the textures are kept: the decoded pixels
// stay in the image cache's small budget. Pictures nothing shows any more are freed.
// Internal to the renderer.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/result.h"
#include "engine/display/types.h"
#include "engine/render/cairo_painter.h"
#include "engine/render/failure_log.h"
#include "engine/render/geometry.h"
#include "engine/render/gpu_texture.h"
#include "engine/render/image_cache.h"
#include "engine/render/texture_factory.h"

namespace engine {

struct ImageTexture {
  GpuTexture tex;
  std::string path;  // what the texture holds: this file through this filter
  Filter filter;
  bool opaque = false;  // every pixel has full alpha
  // The texels that hold anything, with a texel of clear margin where there is one, so
  // smooth sampling outside it reads only clear texels.
  IRect ink;
  CairoSurfacePtr cairo;  // made when a layer paints the picture
  std::uint64_t lastUsed = 0;
};

class PictureTextures {
 public:
  PictureTextures(ImageCache& images, TextureFactory& textures, FailureLog& failures)
      : images_(images), textures_(textures), failures_(failures) {}

  // The texture of a file through a filter; null (logged once) when it cannot be read.
  std::shared_ptr<ImageTexture> texture(const std::string& path, const Filter& filter);
  // The decoded (and filtered) picture of a file.
  Result<Pixels> pixels(const std::string& path, const Filter& filter);
  // Whether texture() would answer without decoding: the file at `stamp` through the filter
  // is a texture already.
  bool holds(const std::string& path, const Filter& filter, std::int64_t stamp) const {
    return byKey_.count(keyOf(path, filter, stamp)) != 0;
  }

  // Objects left the display: the next eviction frees what nothing shows at once.
  void noteReleased() { released_ = true; }
  // Pictures nothing shows any more: at once after objects left the display (a scene
  // ended), else after a while unused. `frame` counts the frames drawn.
  void evictIdle(std::uint64_t frame);
  // Forgets every texture of a file (a memory picture that is gone).
  void drop(const std::string& path);
  void clear() { byKey_.clear(); }
  std::size_t size() const { return byKey_.size(); }

 private:
  Result<std::shared_ptr<const Pixels>> filtered(const std::string& path, const Filter& filter);
  static std::string keyOf(const std::string& path, const Filter& filter, std::int64_t stamp);

  ImageCache& images_;
  TextureFactory& textures_;
  FailureLog& failures_;
  std::unordered_map<std::string, std::shared_ptr<ImageTexture>> byKey_;
  bool released_ = false;  // objects left the display since the last eviction
};

}  // namespace engine
