#pragma once
// Decodes a batch of picture files at once on a few threads, so a frame that meets many new
// pictures (a scene's first) waits for the longest decode rather than for their sum. The
// threads run only the decode; every result is handed to the calling thread, which alone
// touches caches and textures. Internal to the renderer.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/render/pixels.h"

namespace engine {

class PictureDecoder {
 public:
  using Decode = std::function<Result<Pixels>(const std::string& path)>;
  using Done = std::function<void(std::size_t index, Result<Pixels> pixels)>;

  // At most `workers` threads at once; 0 decodes on the calling thread.
  explicit PictureDecoder(int workers = defaultWorkers()) : workers_(workers) {}

  // One fewer than the cores (the drawing thread keeps one), at most 4: the rasteriser has
  // threads of its own.
  static int defaultWorkers();
  int workers() const { return workers_; }

  // Decodes every path with `decode` (called on the worker threads and this one: it must be
  // safe to run several at once) and calls `done` on the calling thread with each result as
  // it comes, in no set order. Returns once every path is done. One path, or no workers:
  // decoded here, no threads started.
  void decodeAll(const std::vector<std::string>& paths, const Decode& decode,
                 const Done& done) const;

 private:
  int workers_;
};

}  // namespace engine
