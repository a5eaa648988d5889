// Letter tracing with a finger that moves every frame: the letter "O" of the capitals, the
// finger going to and fro over its first stars (so the letter never finishes and the ink
// keeps growing, 2 objects a frame) inside the masked letter group. Each timed frame is one
// pointer move, the frame it is handled in, and glFinish(), so Mesa's rasterising counts.
// Device scale 1 (1024 × 684) and 2 (2048 × 1368).
//
// Lag: whenever the finger is just past a star (inside the mask, clear of the star image),
// the pixel under it is read back; it must already be the ink's yellow in the frame of the
// move that drew it.
// Memory: resident size after the first visit and after ten more, each ended on an empty
// scene; the second should not grow with the visits.

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "activities/write/star_path_files.h"
#include "activities/write/write.h"
#include "bench/bench_app.h"
#include "bench/bench_support.h"
#include "engine/render/renderer.h"
#include "engine/testing/harness.h"
#include "shell/app.h"
#include "shell/app_scene.h"
#include "shell/scene_registry.h"

namespace {

using bench::Clock;
using bench::msSince;
using bench::percentile;

struct Figures {
  std::vector<double> frames;
  int checked = 0, lagged = 0;
  long rssAfterFirstKb = 0, rssAfterTenKb = 0;
  std::size_t inkObjects = 0;
};

bool run(double scale, Figures& out) {
  auto made = bench::makeApp(bench::headlessOptions(scale, "fennick-write-bench"));
  if (!made) return false;
  auto& app = *made;
  shell::registerWriteScenes(app);
  app.scenes().registerScene("menu_write",
                             [&app] { return std::make_unique<bench::EmptyScene>(app); });
  engine::Harness harness(app.engine());
  auto finish = bench::glFinishFn();
  app.state().writeType = "big";

  const auto letters = activities::readLetterFile(app.folders(), "learn_trace/bigalphabet.xml");
  if (letters.size() < 15) return false;
  std::vector<engine::Point> stars;
  for (const auto& p : letters[14].points) stars.push_back({*p.x, *p.y});  // "O"
  if (stars.size() < 5) return false;

  auto visit = [&](bool timed) {
    app.scenes().gotoScene("write");
    harness.step();
    for (int i = 0; i < 14; ++i) (void)harness.tap("next");  // "O" is the 15th letter
    harness.waitMs(1100);
    if (finish) finish();
    // To and fro over stars 1 to 4, about 8 units a frame.
    std::vector<engine::Point> path;
    std::vector<bool> onStar;  // just past a star: inside the mask, clear of the star image
    for (std::size_t i = 0; i + 1 < 4; ++i) {
      const auto a = stars[i], b = stars[i + 1];
      const int n = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 8));
      for (int k = 0; k < n; ++k) {
        path.push_back({a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
        onStar.push_back(k == 4 && n > 6);
      }
    }
    const std::size_t leg = path.size();
    for (std::size_t i = leg; i-- > 1;) {
      path.push_back(path[i]);
      onStar.push_back(onStar[i]);
    }
    harness.press(path[0]);
    const int frames = timed ? 600 : 60;
    for (int f = 1; f <= frames; ++f) {
      const std::size_t at = static_cast<std::size_t>(f) % path.size();
      const auto p = path[at];
      const auto t = Clock::now();
      harness.moveTo(p);
      if (finish) finish();
      if (timed) out.frames.push_back(msSince(t));
      if (timed && onStar[at]) {
        auto shot = app.engine().renderer()->captureRegion({p.x - 1, p.y - 1, p.x + 1, p.y + 1});
        if (shot && shot->width > 0) {
          const auto* px = shot->at(shot->width / 2, shot->height / 2);
          ++out.checked;
          if (!(px[0] > 240 && px[1] > 235 && px[2] < 30)) ++out.lagged;
        }
      }
    }
    if (timed) {
      auto* scene = dynamic_cast<activities::WriteScene*>(app.scenes().current());
      if (scene && scene->ink()) out.inkObjects = scene->ink()->numChildren();
    }
    harness.release(path[static_cast<std::size_t>(frames) % path.size()]);
    app.scenes().gotoScene("menu_write");
    harness.step();
    harness.step();
  };
  visit(true);
  out.rssAfterFirstKb = bench::statusKb("VmRSS:");
  for (int i = 0; i < 10; ++i) visit(false);
  out.rssAfterTenKb = bench::statusKb("VmRSS:");
  return true;
}

}  // namespace

int main() {
  std::printf("%5s %10s %10s %10s %8s %12s %14s %14s\n", "scale", "p50", "p99", "max", "ink",
              "lagged", "rss 1 visit", "rss 11 visits");
  int status = 0;
  for (double scale : {1.0, 2.0}) {
    Figures f;
    if (!run(scale, f)) {
      status = 1;
      continue;
    }
    std::printf("%5.0f %7.2f ms %7.2f ms %7.2f ms %8zu %6d of %3d %11ld kB %11ld kB\n", scale,
                percentile(f.frames, 0.5), percentile(f.frames, 0.99), percentile(f.frames, 1.0),
                f.inkObjects, f.lagged, f.checked, f.rssAfterFirstKb, f.rssAfterTenKb);
    if (f.lagged > 0) status = 1;
  }
  std::printf("peak memory %ld kB\n", bench::statusKb("VmHWM:"));
  return status;
}
