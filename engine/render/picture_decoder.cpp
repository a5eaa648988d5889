#include "engine/render/picture_decoder.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <numeric>
#include <thread>
#include <utility>

namespace engine {

int PictureDecoder::defaultWorkers() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 0, 4);
}

void PictureDecoder::decodeAll(const std::vector<std::string>& paths, const Decode& decode,
                               const Done& done) const {
  const int threads = std::min<int>(workers_, static_cast<int>(paths.size()));
  if (paths.size() < 2 || threads < 1) {
    for (std::size_t i = 0; i < paths.size(); ++i) done(i, decode(paths[i]));
    return;
  }
  // SDL_image sets up its decoders on first use without a lock: do that here, once, before
  // any thread decodes.
  static const bool ready = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), true);
  (void)ready;

  // Biggest files first, so the longest decode starts at once and the small ones fill the
  // other threads meanwhile.
  std::vector<std::uintmax_t> bytes(paths.size(), 0);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(paths[i], ec);
    bytes[i] = ec ? 0 : n;
  }
  std::vector<std::size_t> order(paths.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return bytes[a] > bytes[b]; });

  std::atomic<std::size_t> next{0};
  std::mutex lock;
  std::condition_variable arrived;
  std::deque<std::pair<std::size_t, Result<Pixels>>> results;
  auto work = [&] {
    for (std::size_t k; (k = next.fetch_add(1)) < order.size();) {
      const std::size_t i = order[k];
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
    arrived.wait(hold, [&] { return !results.empty(); });
    auto [index, px] = std::move(results.front());
    results.pop_front();
    hold.unlock();
    done(index, std::move(px));
  }
}

}  // namespace engine
