// The drawing activities at their busiest, headless with the engine's real renderer on the
// virtual clock; every timed frame ends with glFinish(), so Mesa's rasterising counts.
//
//  - paint: frames while the finger keeps moving over 2,000 dabs; the flattening itself (the
//    release that captures and writes the work file, and the swap that reads it back);
//  - magic paint: a stamp every frame;
//  - puzzle: the load (the frame that cuts the four quarter files, reads them back and
//    filters the copy) and the frames of the 400-star completion;
//  - memory: resident size before the first visit and after leaving all three.
// Device scale 1 (1024 × 684) and 2 (2048 × 1368).

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activities/paint/puzzle.h"
#include "activities/paint/puzzle_rules.h"
#include "bench/bench_app.h"
#include "bench/bench_support.h"
#include "engine/testing/harness.h"
#include "shell/app.h"
#include "shell/scene_registry.h"

namespace {

using bench::Clock;
using bench::msSince;
using bench::percentile;

struct Rig {
  std::unique_ptr<shell::App> app;
  std::unique_ptr<engine::Harness> harness;
  bench::GlFinish finish = nullptr;

  // One frame, finished on the GPU, timed.
  double frame(const std::function<void()>& before = {}) {
    const auto t = Clock::now();
    if (before) before();
    harness->step();
    if (finish) finish();
    return msSince(t);
  }
  engine::Input& input() { return app->input(); }
};

bool makeRig(Rig& rig, double scale) {
  // A fresh data folder: no work file or quarter from an earlier run.
  constexpr const char* kData = "fennick-paint-bench";
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / kData);
  rig.app = bench::makeApp(bench::headlessOptions(scale, kData));
  if (!rig.app) return false;
  shell::registerStandInScenes(*rig.app);
  shell::registerShellScenes(*rig.app);
  shell::registerPaintScenes(*rig.app);
  rig.harness = std::make_unique<engine::Harness>(rig.app->engine());
  rig.finish = bench::glFinishFn();
  rig.harness->step();
  return true;
}

engine::Point zigzag(int k) {
  return {170.0 + (k % 68) * 10, 190.0 + (k / 68 % 50) * 7 + (k % 2) * 3};
}

void paintFigures(Rig& rig, double scale) {
  rig.app->scenes().gotoScene("paint");
  rig.harness->step();
  auto& in = rig.input();
  int k = 0;
  in.pointerDown(1, {165, 185});
  for (; k < 2000; ++k) {
    in.pointerMove(1, zigzag(k + 1));
    if (k % 50 == 0) rig.harness->step();
  }
  std::vector<double> moving;
  for (int f = 0; f < 300; ++f, ++k)
    moving.push_back(rig.frame([&] { in.pointerMove(1, zigzag(k + 1)); }));
  std::vector<double> release, swap;
  for (int round = 0; round < 5; ++round) {
    release.push_back(rig.frame([&] { in.pointerUp(1, zigzag(k)); }));
    // The slowest of the next frames is the swap 50 ms on: the work file read back, shown.
    double slowest = 0;
    for (int f = 0; f < 4; ++f) slowest = std::max(slowest, rig.frame());
    swap.push_back(slowest);
    in.pointerDown(1, {165, 185});
    for (int m = 0; m < 1001; ++m, ++k) {
      in.pointerMove(1, zigzag(k + 1));
      if (m % 100 == 0) rig.harness->step();
    }
  }
  in.pointerUp(1, zigzag(k));
  rig.harness->waitMs(100);
  std::printf(
      "paint      %3.0f  moving over 2000 dabs p50 %6.2f p99 %6.2f ms | flatten release "
      "p50 %6.2f max %6.2f ms, swap p50 %6.2f max %6.2f ms\n",
      scale, percentile(moving, 0.5), percentile(moving, 0.99), percentile(release, 0.5),
      percentile(release, 1), percentile(swap, 0.5), percentile(swap, 1));
}

void magicFigures(Rig& rig, double scale) {
  rig.app->scenes().gotoScene("magicPaint");
  rig.harness->step();
  auto& in = rig.input();
  std::vector<double> frames;
  in.pointerDown(1, {150, 170});
  for (int f = 0; f < 600; ++f) {
    // A new stamp every frame: 12 units a step along rows across the picture.
    const engine::Point p{150.0 + (f % 60) * 12, 170.0 + (f / 60) * 40};
    frames.push_back(rig.frame([&] { in.pointerMove(1, p); }));
  }
  in.pointerUp(1, {150, 170});
  rig.harness->step();
  std::printf("magicPaint %3.0f  a stamp every frame p50 %6.2f p99 %6.2f ms\n", scale,
              percentile(frames, 0.5), percentile(frames, 0.99));
}

void puzzleFigures(Rig& rig, double scale) {
  rig.app->scenes().gotoScene("puzzle");
  rig.harness->step();
  std::vector<double> loads, stars;
  auto* puzzle = dynamic_cast<activities::paint::Puzzle*>(rig.app->scenes().current());
  for (int picture = 0; picture < 5; ++picture) {
    // Frames until the cut has run; the slowest is the cut, the writes, reads and filter.
    double slowest = 0;
    while (!puzzle->pieces()[0].object) slowest = std::max(slowest, rig.frame());
    slowest = std::max(slowest, rig.frame());  // first frame showing the filtered copy
    loads.push_back(slowest);
    rig.harness->waitMs(3200);
    if (picture == 4) break;
    rig.input().pointerDown(1, {929, 342});
    rig.harness->step();
    rig.input().pointerUp(1, {929, 342});
  }
  // Solve it: each piece by its free top-left corner onto its quarter.
  for (int i = 1; i <= 4; ++i) {
    const auto& piece = *puzzle->pieces()[i - 1].object;
    const engine::Bounds b = piece.contentBounds();
    const engine::Point grip{b.xMin + 20, b.yMin + 15};
    const engine::Point target =
        activities::paint::quarterCentre(i, puzzle->fittedWidth(), puzzle->fittedHeight());
    const engine::Point end{grip.x + target.x - piece.x, grip.y + target.y - piece.y};
    rig.input().pointerDown(1, grip);
    rig.harness->step();
    rig.input().pointerMove(1, end);
    rig.harness->step();
    if (i == 4) {
      stars.push_back(rig.frame([&] { rig.input().pointerUp(1, end); }));
    } else {
      rig.input().pointerUp(1, end);
      rig.harness->step();
    }
  }
  for (int f = 0; f < 180; ++f) stars.push_back(rig.frame());  // 3 s of both bursts
  std::printf(
      "puzzle     %3.0f  load (cut, 4 writes and reads, filter) p50 %6.2f max %6.2f ms "
      "| 400 stars p50 %6.2f p99 %6.2f ms (completion frame %6.2f ms)\n",
      scale, percentile(loads, 0.5), percentile(loads, 1), percentile(stars, 0.5),
      percentile(stars, 0.99), stars.front());
}

}  // namespace

int main() {
  int status = 0;
  for (double scale : {1.0, 2.0}) {
    Rig rig;
    if (!makeRig(rig, scale)) {
      status = 1;
      continue;
    }
    rig.app->scenes().gotoScene("back");
    rig.harness->waitMs(500);
    const long before = bench::statusKb("VmRSS:");
    paintFigures(rig, scale);
    magicFigures(rig, scale);
    puzzleFigures(rig, scale);
    rig.app->scenes().gotoScene("back");
    rig.harness->waitMs(500);
    rig.harness->step();
    std::printf("memory     %3.0f  resident before %ld kB, after leaving all three %ld kB\n", scale,
                before, bench::statusKb("VmRSS:"));
  }
  std::printf("peak memory %ld kB\n", bench::peakKb());
  return status;
}
