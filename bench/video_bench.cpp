// The video listing's slide between two full pages of icons.
//
// The listing runs headless on the virtual clock with the engine's real renderer, its list
// already fetched and all sixteen icons in the caches folder, so no request is made. The
// frames of twenty slides (next, then prev, ten times) are timed; every timed frame ends with
// glFinish(), so the time includes Mesa's rasterising. Device scale 1 (1024 × 684) and 2.

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_app.h"
#include "bench/bench_support.h"
#include "engine/testing/harness.h"
#include "shell/app.h"
#include "shell/scene_registry.h"
#include "videos/video_library.h"
#include "videos/video_listing.h"

namespace {

using bench::Clock;
using bench::msSince;
using bench::percentile;

bool run(double scale, std::vector<double>& frames) {
  const auto data = std::filesystem::temp_directory_path() / "fennick-video-bench";
  std::filesystem::remove_all(data);
  auto o = bench::headlessOptions(scale, "fennick-video-bench");
  o.settingsJson = nlohmann::json{{"contentServer", "http://127.0.0.1:9"}};
  auto app = bench::makeApp(o);
  if (!app) return false;
  shell::registerVideoScenes(*app);
  // Sixteen entries whose icons are cached already (a 180 x 130 picture each).
  auto& list = app->module<videos::VideoLibrary>().paging().videoList;
  const std::string caches = app->folders().path(engine::BaseDir::Caches);
  for (int n = 1; n <= 16; ++n) {
    parse::VideoEntry e;
    e.ID = n;
    e.bookUrl = "videos/" + std::to_string(n) + ".html";
    e.bookIconName = "video" + std::to_string(n) + ".png";
    e.iconUrl = "icons/" + e.bookIconName;
    std::filesystem::copy_file(o.resourceDir + "/videos/more_videos.png",
                               caches + "/" + e.bookIconName,
                               std::filesystem::copy_options::overwrite_existing);
    list.push_back(e);
  }
  engine::Harness harness(app->engine());
  auto finish = bench::glFinishFn();
  app->scenes().gotoScene(videos::VideoListing::kName);
  harness.waitMs(500);
  for (int i = 0; i < 20; ++i) {
    if (!harness.tap(i % 2 ? "prev" : "next")) return false;
    // The slide and the fade in of the new page.
    for (int f = 0; f < 40; ++f) {
      const auto t = Clock::now();
      harness.step();
      if (finish) finish();
      frames.push_back(msSince(t));
    }
  }
  std::filesystem::remove_all(data);
  return true;
}

}  // namespace

int main() {
  std::printf("%-28s %5s %7s %10s %10s\n", "case", "scale", "frames", "p50", "p99");
  int status = 0;
  for (double scale : {1.0, 2.0}) {
    std::vector<double> frames;
    if (!run(scale, frames)) {
      status = 1;
      continue;
    }
    std::printf("%-28s %5.0f %7zu %7.2f ms %7.2f ms\n", "listing slide, 8+8 icons", scale,
                frames.size(), percentile(frames, 0.5), percentile(frames, 0.99));
  }
  return status;
}
