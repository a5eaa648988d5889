/*
 * Lends out render targets and takes them back; a lent target leaves the pool, so the borrower
 * alone holds it until release().
 */
#include "engine/render/target_pool.h"

namespace engine {

GpuTexture TargetPool::acquire(int w, int h) {
  auto best = pool_.end();
  for (auto it = pool_.begin(); it != pool_.end(); ++it)
    if (it->width() >= w && it->height() >= h &&
        (best == pool_.end() || it->bytes() < best->bytes()))
      best = it;
  if (best != pool_.end()) {
    GpuTexture t = std::move(*best);
    pool_.erase(best);
    return t;
  }
  // Sides go up to a multiple of 64: 65 becomes 128, 64 stays 64.
  auto roundUp = [](int v) { return (v + 63) / 64 * 64; };
  return textures_.make(SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, roundUp(w), roundUp(h));
}

void TargetPool::release(GpuTexture t) {
  if (!t) return;
  pool_.push_back(std::move(t));
  // The front entry is the one released longest ago.
  if (pool_.size() > 6) pool_.erase(pool_.begin());
}

}  // namespace engine
