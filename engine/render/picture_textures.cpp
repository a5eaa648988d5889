#include "engine/render/picture_textures.h"

#include "engine/render/filters.h"

namespace engine {

namespace {
// Unused picture textures are freed after this many drawn frames.
constexpr std::uint64_t kImageIdleFrames = 600;
}  // namespace

Result<Pixels> PictureTextures::pixels(const std::string& path, const Filter& filter) {
  auto entry = images_.get(path);
  if (!entry) return Error{entry.error()};
  if (filter.kind == Filter::Kind::None) return *entry->pixels;
  const double ppu = entry->natural.width > 0 ? entry->pixels->width / entry->natural.width : 1;
  return applyFilter(*entry->pixels, filter, ppu);
}

std::shared_ptr<ImageTexture> PictureTextures::texture(const std::string& path,
                                                       const Filter& filter) {
  auto stamp = images_.stamp(path);
  if (!stamp) {
    failures_.report("img:" + path, "cannot find image " + path);
    return nullptr;
  }
  std::string key = path + '|' + std::to_string(*stamp);
  if (filter.kind != Filter::Kind::None)
    key += '|' + std::to_string(static_cast<int>(filter.kind)) + ':' +
           std::to_string(filter.intensity);
  auto it = byKey_.find(key);
  if (it != byKey_.end()) return it->second;
  auto px = pixels(path, filter);
  if (!px) {
    failures_.report("img:" + path, px.error());
    return nullptr;
  }
  auto tex = std::make_shared<ImageTexture>();
  tex->path = path;
  tex->filter = filter;
  tex->tex = textures_.upload(*px);
  if (!tex->tex) return nullptr;
  tex->opaque = true;
  for (std::size_t i = 3; i < px->rgba.size() && tex->opaque; i += 4)
    tex->opaque = px->rgba[i] == 255;
  byKey_[key] = tex;
  return tex;
}

void PictureTextures::evictIdle(std::uint64_t frame) {
  const bool now = released_;
  released_ = false;
  if (!now && frame % 120 != 0) return;
  for (auto it = byKey_.begin(); it != byKey_.end();) {
    if (it->second.use_count() == 1 && (now || frame - it->second->lastUsed > kImageIdleFrames))
      it = byKey_.erase(it);
    else
      ++it;
  }
}

void PictureTextures::drop(const std::string& path) {
  const std::string prefix = path + '|';
  for (auto it = byKey_.begin(); it != byKey_.end();) {
    if (it->first.rfind(prefix, 0) == 0)
      it = byKey_.erase(it);
    else
      ++it;
  }
}

}  // namespace engine
