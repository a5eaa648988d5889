// The Identify games' busiest moment: a win's 80 falling stars over a full catch stream.
//
// Each of the five match games runs headless on the virtual clock (so play is the same on
// every run) with the engine's real renderer; the frames of a running stream are timed, then
// the frames while 80 stars fall over it. Every timed frame ends with glFinish(), so the
// time includes Mesa's rasterising. Device scale 1 (1024 × 684) and 2 (2048 × 1368).

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_app.h"
#include "bench/bench_support.h"
#include "engine/testing/harness.h"
#include "games/identify/match_scene.h"
#include "shell/app.h"
#include "shell/scene_registry.h"

namespace {

using bench::Clock;
using bench::msSince;
using bench::percentile;

struct Figures {
  double firstFrameMs = 0;
  std::vector<double> stream, stars;
  std::size_t items = 0;
};

bool run(const std::string& scene, double scale, Figures& out) {
  const auto start = Clock::now();
  auto app = bench::makeApp(bench::headlessOptions(scale, "fennick-identify-bench"));
  if (!app) return false;
  shell::registerIdentifyScenes(*app);
  engine::Harness harness(app->engine());
  auto finish = bench::glFinishFn();
  app->scenes().gotoScene(scene);
  harness.step();
  if (finish) finish();
  out.firstFrameMs = msSince(start);

  auto* match = dynamic_cast<games::identify::MatchScene*>(app->scenes().current());
  if (!match) return false;
  // Until the stream is as full as it gets: the first items have reached the end line.
  harness.waitMs(2500 + match->config().journeyMs);
  auto timed = [&](std::vector<double>& into, int frames) {
    for (int f = 0; f < frames; ++f) {
      const auto t = Clock::now();
      harness.step();
      if (finish) finish();
      into.push_back(msSince(t));
    }
  };
  timed(out.stream, 300);
  for (const auto& s : match->slots()) out.items += s ? 1 : 0;
  match->dropStarsForBench();
  timed(out.stars, 282);  // 4700 ms: every star made and faded
  return true;
}

}  // namespace

int main() {
  std::printf("%-20s %5s %9s %7s %12s %12s %12s %12s\n", "scene", "scale", "first ms", "items",
              "stream p50", "stream p99", "stars p50", "stars p99");
  int status = 0;
  for (double scale : {1.0, 2.0}) {
    for (const char* scene :
         {"LearnAlphabetBig", "LearnAlphabetSmall", "LearnColors", "LearnNumbers", "LearnShapes"}) {
      Figures f;
      if (!run(scene, scale, f)) {
        status = 1;
        continue;
      }
      std::printf("%-20s %5.0f %9.1f %7zu %9.2f ms %9.2f ms %9.2f ms %9.2f ms\n", scene, scale,
                  f.firstFrameMs, f.items, percentile(f.stream, 0.5), percentile(f.stream, 0.99),
                  percentile(f.stars, 0.5), percentile(f.stars, 0.99));
    }
  }
  std::printf("peak memory %ld kB\n", bench::peakKb());
  return status;
}
