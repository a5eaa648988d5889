// The trace scene's heaviest moments: a finger still drawing over 2,000 ink samples, and
// the gradient picker's square dragged across every frame.
//
// Headless on the virtual clock with the engine's real renderer; every timed frame ends
// with glFinish(), so the time includes Mesa's rasterising. Device scale 1 (1024 × 684)
// and 2 (2048 × 1368). "ink in frame" counts sampled moves whose ink was on screen in the
// frame that took the move. Memory is the resident size before the scene, with the ink up,
// and after leaving it (the scene purged).

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "activities/color/color_picker.h"
#include "activities/trace/fennick.h"
#include "bench/bench_app.h"
#include "bench/bench_support.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/harness.h"
#include "shell/app.h"
#include "shell/app_scene.h"
#include "shell/scene_registry.h"

namespace {

using bench::Clock;
using bench::msSince;
using bench::percentile;

// A point of a zig-zag over the drawing pad.
engine::Point padPoint(int i) {
  const double t = i * 0.05;
  return {370 + 250 * std::sin(t * 0.7), 342 + 210 * std::sin(t * 1.9 + 0.4)};
}

struct Figures {
  std::vector<double> drawing, picker;
  int sampled = 0, inkInFrame = 0;
  double drawPixels = 0, pickerPixels = 0;  // repainted output pixels a frame
  long kbBefore = 0, kbInk = 0, kbAfter = 0, kbAgain = 0;
};

bool run(double scale, Figures& out) {
  auto made = bench::makeApp(bench::headlessOptions(scale, "fennick-trace-bench"));
  if (!made) return false;
  auto& app = *made;
  app.scenes().registerScene("menu_page",
                             [&app] { return std::make_unique<bench::EmptyScene>(app); });
  shell::registerTraceScenes(app);
  engine::Harness harness(app.engine());
  auto finish = bench::glFinishFn();
  auto* renderer = app.engine().renderer();
  auto& input = app.input();

  app.scenes().gotoScene("menu_page");
  harness.step();
  out.kbBefore = bench::statusKb("VmRSS:");
  // Two visits: what the second leaves over the first is what a visit keeps.
  for (int visit = 0; visit < 2; ++visit) {
    out.drawing.clear();
    out.picker.clear();
    out.sampled = out.inkInFrame = 0;
    app.state().drawType = "capital";
    app.scenes().gotoScene("fennick");
    harness.waitMs(1500);
    auto* scene = dynamic_cast<activities::Fennick*>(app.scenes().current());
    if (!scene) return false;

    // 2,000 samples already on screen.
    int i = 0;
    input.pointerDown(1, padPoint(i));
    for (; i < 2000; ++i) input.pointerMove(1, padPoint(i + 1));
    harness.step();
    if (finish) finish();
    // The finger goes on drawing: one sample a frame.
    const auto repainted = [&] { return renderer ? renderer->stats().pixelsRepainted : 0; };
    auto pixels0 = repainted();
    for (int f = 0; f < 300; ++f, ++i) {
      const engine::Point at = padPoint(i + 1);
      const auto t = Clock::now();
      input.pointerMove(1, at);
      harness.step();
      if (finish) finish();
      out.drawing.push_back(msSince(t));
      if (f % 30 == 0 && renderer) {
        ++out.sampled;
        auto px = renderer->captureRegion({at.x - 1, at.y - 1, at.x + 1, at.y + 1});
        const auto ink = scene->colour();
        if (px && !px->empty()) {
          const auto c = px->color(0, 0);
          if (std::fabs(c.r - ink.r) < 0.05 && std::fabs(c.g - ink.g) < 0.05 &&
              std::fabs(c.b - ink.b) < 0.05)
            ++out.inkInFrame;
        }
      }
    }
    out.drawPixels = static_cast<double>(repainted() - pixels0) / 300;
    input.pointerUp(1, padPoint(i));
    harness.step();
    out.kbInk = bench::statusKb("VmRSS:");

    // The picker, its square dragged across every frame.
    harness.tap("color");
    harness.waitMs(600);
    auto& picker = app.module<activities::ColorPicker>();
    if (!picker.isOpen()) return false;
    const double s = picker.unit();
    auto onSquare = [&](int k) {
      const double u = std::sin(k * 0.07) * 0.5, v = std::cos(k * 0.05) * 0.5;
      return picker.square()->localToContent({u * s, v * s});
    };
    input.pointerDown(1, onSquare(0));
    harness.step();
    pixels0 = repainted();
    for (int k = 1; k <= 300; ++k) {
      const auto t = Clock::now();
      input.pointerMove(1, onSquare(k));
      harness.step();
      if (finish) finish();
      out.picker.push_back(msSince(t));
    }
    out.pickerPixels = static_cast<double>(repainted() - pixels0) / 300;
    input.pointerUp(1, onSquare(300));
    harness.step();
    harness.tap("ok");
    harness.waitMs(600);

    app.scenes().gotoScene("menu_page");
    harness.step(2);
    app.scenes().purge("fennick");
    harness.step(2);
    (visit == 0 ? out.kbAfter : out.kbAgain) = bench::statusKb("VmRSS:");
  }
  return true;
}

}  // namespace

int main() {
  std::printf("%5s %12s %12s %12s %12s %12s %10s %10s %10s %10s %10s %10s\n", "scale", "draw p50",
              "draw p99", "picker p50", "picker p99", "ink in frame", "draw px", "picker px",
              "rss0 kB", "ink kB", "after kB", "again kB");
  int status = 0;
  for (double scale : {1.0, 2.0}) {
    Figures f;
    if (!run(scale, f)) {
      status = 1;
      continue;
    }
    std::printf(
        "%5.0f %9.2f ms %9.2f ms %9.2f ms %9.2f ms %9d/%-2d %10.0f %10.0f %10ld %10ld %10ld "
        "%10ld\n",
        scale, percentile(f.drawing, 0.5), percentile(f.drawing, 0.99), percentile(f.picker, 0.5),
        percentile(f.picker, 0.99), f.inkInFrame, f.sampled, f.drawPixels, f.pickerPixels,
        f.kbBefore, f.kbInk, f.kbAfter, f.kbAgain);
  }
  std::printf("peak memory %ld kB\n", bench::statusKb("VmHWM:"));
  return status;
}
