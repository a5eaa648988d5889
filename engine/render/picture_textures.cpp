/*
 * Turns a file and filter into a shared texture, looked up in byKey_ under the path, the file's
 * stamp and the filter. On a miss, texture() gets the pixels from the image cache, filters them,
 * uploads them and measures which texels hold anything. Since the stamp is part of the key, a
 * rewritten file gets a new texture while the old one stays until evictIdle() or drop() removes
 * it. Objects hold textures by shared pointer, so removal from the map frees only those nobody
 * else holds.
 */
#include "engine/render/picture_textures.h"

#include <algorithm>

#include "engine/render/filters.h"

namespace engine {

namespace {
// Unused picture textures are freed after this many drawn frames.
constexpr std::uint64_t kImageIdleFrames = 600;

// Pixels per content unit let the filter work at the picture's own scale: 200 pixels over a
// natural width of 100 give 2. A zero width falls back to 1 to avoid dividing by it.
Pixels filteredCopy(const ImageCache::Entry& entry, const Filter& filter) {
  const double ppu = entry.natural.width > 0 ? entry.pixels->width / entry.natural.width : 1;
  return applyFilter(*entry.pixels, filter, ppu);
}
// Whether every pixel is opaque, and the box of the pixels that are not clear (grown by one
// texel, so smooth sampling at its edge is unchanged). Each row is read from its ends
// inwards, and only as far as the opaque test needs.
void measureInk(const Pixels& px, ImageTexture& tex) {
  const int w = px.width, h = px.height;
  bool opaque = true;
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* alpha = px.at(0, y) + 3;
    // After the first pixel that is not opaque, this loop does nothing for the remaining rows.
    for (int x = 0; opaque && x < w; ++x) opaque = alpha[x * 4] == 255;
    int left = 0;
    while (left < w && alpha[left * 4] == 0) ++left;
    if (left == w) continue;
    // Needs no lower bound: the scan from the left has already found a pixel in this row that is
    // not clear.
    int right = w - 1;
    while (alpha[right * 4] == 0) --right;
    x0 = std::min(x0, left), x1 = std::max(x1, right);
    y0 = std::min(y0, y), y1 = y;
  }
  tex.opaque = opaque;
  // A single inked pixel at (2,1) in a 4 by 4 picture gives {2,1,1,1}, grown to {1,0,3,3}.
  // Clipping to the picture matters when ink touches an edge; a fully clear picture keeps x1 at -1
  // and gets an empty box.
  tex.ink = x1 < 0
                ? IRect{}
                : intersect(grown(IRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1}, 1), IRect{0, 0, w, h});
}
}  // namespace

std::string PictureTextures::keyOf(const std::string& path, const Filter& filter,
                                   std::int64_t stamp) {
  std::string key = path + '|' + std::to_string(stamp);
  if (filter.kind != Filter::Kind::None)
    key += '|' + std::to_string(static_cast<int>(filter.kind)) + ':' +
           std::to_string(filter.intensity);
  return key;
}

Result<std::shared_ptr<const Pixels>> PictureTextures::filtered(const std::string& path,
                                                                const Filter& filter) {
  auto entry = images_.get(path);
  if (!entry) return Error{entry.error()};
  if (filter.kind == Filter::Kind::None) return entry->pixels;
  return std::make_shared<const Pixels>(filteredCopy(*entry, filter));
}

// Returns pixels the caller owns, copying the cached ones when no filter applies; filtered()
// shares them instead.
Result<Pixels> PictureTextures::pixels(const std::string& path, const Filter& filter) {
  auto entry = images_.get(path);
  if (!entry) return Error{entry.error()};
  if (filter.kind == Filter::Kind::None) return *entry->pixels;
  return filteredCopy(*entry, filter);
}

std::shared_ptr<ImageTexture> PictureTextures::texture(const std::string& path,
                                                       const Filter& filter) {
  auto stamp = images_.stamp(path);
  if (!stamp) {
    failures_.report("img:" + path, "cannot find image " + path);
    return nullptr;
  }
  const std::string key = keyOf(path, filter, *stamp);
  auto it = byKey_.find(key);
  if (it != byKey_.end()) return it->second;
  auto got = filtered(path, filter);
  if (!got) {
    failures_.report("img:" + path, got.error());
    return nullptr;
  }
  // The cache's own pixels where no filter applies: uploading needs no copy.
  const Pixels* px = got->get();
  auto tex = std::make_shared<ImageTexture>();
  tex->path = path;
  tex->filter = filter;
  tex->tex = textures_.upload(*px);
  // A failed upload is not stored, so the next call tries again.
  if (!tex->tex) return nullptr;
  measureInk(*px, *tex);
  byKey_[key] = tex;
  return tex;
}

void PictureTextures::evictIdle(std::uint64_t frame) {
  const bool now = released_;
  released_ = false;
  // Without a release, the map is swept only every 120th frame. An unheld texture with lastUsed
  // 100 survives frame 600, being 500 frames idle, and goes at 720.
  if (!now && frame % 120 != 0) return;
  for (auto it = byKey_.begin(); it != byKey_.end();) {
    // A count of 1 means only the map still holds the texture.
    if (it->second.use_count() == 1 && (now || frame - it->second->lastUsed > kImageIdleFrames))
      it = byKey_.erase(it);
    else
      ++it;
  }
}

void PictureTextures::drop(const std::string& path) {
  // The separator keeps dropping "a.png" from also matching "a.png2", while every stamp and filter
  // of the path still matches.
  const std::string prefix = path + '|';
  for (auto it = byKey_.begin(); it != byKey_.end();) {
    if (it->first.rfind(prefix, 0) == 0)
      it = byKey_.erase(it);
    else
      ++it;
  }
}

}  // namespace engine
