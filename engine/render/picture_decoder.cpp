#include "engine/render/picture_decoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <numeric>
#include <thread>
#include <utility>

#include "engine/render/image_size.h"

namespace engine {

int PictureDecoder::defaultWorkers() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 0, 4);
}

void PictureDecoder::decodeAll(const std::vector<std::string>& paths, const Decode& decode,
                               const Done& done) const {
  // The work of each picture is its pixels, read from the file's header.
  std::vector<double> pixels(paths.size(), 1);
  double total = 0, largest = 1;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (const auto size = imageSizeFromHeader(paths[i]))
      pixels[i] = std::max(1.0, size->width * size->height);
    total += pixels[i];
    largest = std::max(largest, pixels[i]);
  }
  // No frame waits less than the longest decode, so threads beyond what that leaves for
  // them to share would only cost memory (each keeps its own heap). The calling thread
  // decodes too.
  const double share = std::ceil(total / largest - 1e-9);
  const int threads =
      std::min({workers_, static_cast<int>(paths.size()) - 1, static_cast<int>(share) - 1});
  if (threads < 1) {
    for (std::size_t i = 0; i < paths.size(); ++i) done(i, decode(paths[i]));
    return;
  }
  // SDL_image sets up its decoders on first use without a lock, and SDL its record of the
  // processor's features (its surfaces ask for them): do both here, once, before any thread
  // decodes. A processor record read while another thread is still filling it in says there
  // is no SSE2, and sound conversion, chosen from it once for the whole run, then finds none.
  static const bool ready = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), SDL_HasSSE2(), true);
  (void)ready;

  // The threads take the biggest first, so the longest decode starts at once; the calling
  // thread takes the smallest, between handling what the threads hand back.
  std::vector<std::size_t> order(paths.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return pixels[a] > pixels[b]; });

  std::mutex lock;
  std::condition_variable arrived;
  std::size_t front = 0, back = order.size();  // the paths no one has taken yet
  std::deque<std::pair<std::size_t, Result<Pixels>>> results;
  auto work = [&] {
    for (;;) {
      std::size_t i = 0;
      {
        std::lock_guard<std::mutex> hold(lock);
        if (front == back) return;
        i = order[front++];
      }
      Result<Pixels> px = decode(paths[i]);
      {
        std::lock_guard<std::mutex> hold(lock);
        results.emplace_back(i, std::move(px));
      }
      arrived.notify_one();
    }
  };
  std::vector<std::jthread> pool;
  pool.reserve(static_cast<std::size_t>(threads));
  for (int t = 0; t < threads; ++t) pool.emplace_back(work);
  for (std::size_t received = 0; received < paths.size(); ++received) {
    std::unique_lock<std::mutex> hold(lock);
    if (results.empty() && front < back) {
      const std::size_t i = order[--back];
      hold.unlock();
      done(i, decode(paths[i]));
      continue;
    }
    arrived.wait(hold, [&] { return !results.empty(); });
    auto [index, px] = std::move(results.front());
    results.pop_front();
    hold.unlock();
    done(index, std::move(px));
  }
}

}  // namespace engine
