// What the app's frames cost on the real clock: CPU time of all the process's threads per
// second of run (the rasteriser's threads included), frame times and peak memory, for the
// launch menu with its decor moving, an Identify game in play and a finger drawing on an
// ink layer. Each case runs several times, each time in a fresh process (so peak memory is
// its own), with frames repainting only what changed and, beside it, the whole screen.
// First frame: from the start of the process to the first frame drawn (headless).
// Headless on the offscreen driver: every frame waits for the driver (the app does so
// headless), so the time includes the rasterising. Device scale 1 (1024 × 684) and 2.

#include <SDL2/SDL.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_app.h"
#include "bench/bench_support.h"
#include "engine/core/frame_loop.h"
#include "shell/app.h"
#include "shell/launch_menu.h"
#include "shell/scene_registry.h"

namespace {

using bench::Clock;
using bench::msSince;
using bench::percentile;
// Start-up is measured from here (before the app is made).
const Clock::time_point gStart = Clock::now();

constexpr double kWarmupS = 1.5;
constexpr double kMeasureS = 5;
constexpr int kRuns = 3;

// One case in this process; prints "cpu fps p50 p99 peakKb".
int runCase(const std::string& which, double scale, bool full) {
  const auto o =
      bench::headlessOptions(scale, "fennick-render-bench-" + std::to_string(::getpid()), false);
  const std::filesystem::path data = o.dataDir;
  auto made = bench::makeApp(o);
  if (!made) return 1;
  shell::App& app = *made;
  engine::Engine& engine = app.engine();
  if (engine.renderer()) engine.renderer()->setDamageTracking(!full);

  shell::registerStandInScenes(app);
  shell::registerShellScenes(app);
  shell::registerIdentifyScenes(app);
  engine::GroupPtr ink;
  if (which == "menu") {
    shell::createMainMenu(app);
  } else if (which == "game") {
    app.scenes().gotoScene("LearnColors");
  } else {
    // A finger drawing round and round on an ink layer over a picture.
    app.stage().newImageRect(nullptr, "start_bg.png", 1024, 684);
    ink = app.stage().newGroup();
    ink->growOnly = true;
  }

  // Frame work from the first phase to the end of drawing (the wait between frames out).
  std::vector<double> frames;
  Clock::time_point frameStart;
  const auto t0 = Clock::now();
  double cpuAtStart = 0;
  Clock::time_point measureStart;
  bool measuring = false;
  double firstFrameMs = -1;
  int n = 0;
  engine.frameLoop().add(engine::FramePhase::Input, [&] {
    frameStart = Clock::now();
    if (!ink) return;
    const double t = std::chrono::duration<double>(frameStart - t0).count();
    const engine::Point p{512 + 300 * std::cos(t * 2), 342 + 200 * std::sin(t * 3)};
    if (n++ == 0)
      app.input().pointerDown(1, p);
    else
      app.input().pointerMove(1, p);
    auto dab = app.stage().newCircle(ink.get(), p.x, p.y, 9);
    dab->fill = engine::Paint::solid({0.9f, 0.2f, 0.3f, 1});
  });
  engine.frameLoop().add(engine::FramePhase::Render, [&] {
    const auto now = Clock::now();
    if (firstFrameMs < 0 && engine.renderer() && engine.renderer()->stats().framesDrawn > 0)
      firstFrameMs = std::chrono::duration<double, std::milli>(now - gStart).count();
    const double since = std::chrono::duration<double>(now - t0).count();
    if (!measuring && since >= kWarmupS) {
      measuring = true;
      measureStart = now;
      cpuAtStart = bench::cpuSeconds();
      return;
    }
    if (measuring)
      frames.push_back(std::chrono::duration<double, std::milli>(now - frameStart).count());
    if (since >= kWarmupS + kMeasureS) engine.requestExit(0);
  });
  engine.run();
  const double wall = std::chrono::duration<double>(Clock::now() - measureStart).count();
  const double cpu = bench::cpuSeconds() - cpuAtStart;
  std::printf("%.4f %.2f %.3f %.3f %ld %.1f\n", cpu / wall,
              static_cast<double>(frames.size()) / wall, percentile(frames, 0.5),
              percentile(frames, 0.99), bench::peakKb(), firstFrameMs);
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return 0;
}

struct Figures {
  double cpu = 0, fps = 0, p50 = 0, p99 = 0;
  long peakKb = 0;
  double firstMs = 0;
};

bool spawnCase(const char* self, const std::string& which, double scale, bool full, Figures& f) {
  const auto run = bench::runSelf(self, {"--case", which, std::to_string(scale), full ? "1" : "0"});
  if (!run.started) return false;
  const std::string& out = run.out;
  const int status = run.status;
  // The figures are the last line (the app logs before them).
  const auto nl = out.rfind('\n', out.size() >= 2 ? out.size() - 2 : 0);
  const std::string last = nl == std::string::npos ? out : out.substr(nl + 1);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
         std::sscanf(last.c_str(), "%lf %lf %lf %lf %ld %lf", &f.cpu, &f.fps, &f.p50, &f.p99,
                     &f.peakKb, &f.firstMs) == 6;
}

// Median with the spread (lowest to highest) of the runs.
std::string spread(std::vector<double> v, const char* fmt) {
  std::sort(v.begin(), v.end());
  char b[96];
  const std::string m = [&] {
    char x[32];
    std::snprintf(x, sizeof x, fmt, v[v.size() / 2]);
    return std::string(x);
  }();
  char lo[32], hi[32];
  std::snprintf(lo, sizeof lo, fmt, v.front());
  std::snprintf(hi, sizeof hi, fmt, v.back());
  std::snprintf(b, sizeof b, "%s (%s-%s)", m.c_str(), lo, hi);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--case") == 0)
    return runCase(argv[2], std::atof(argv[3]), std::strcmp(argv[4], "1") == 0);
  std::printf(
      "%d runs of %.0f s each; cpu = CPU seconds of all threads per second (1.00 = one "
      "core)\n",
      kRuns, kMeasureS);
  std::printf("%-6s %5s %-8s %-22s %-18s %-20s %-20s %-16s %s\n", "case", "scale", "frames", "cpu",
              "fps", "frame p50 ms", "frame p99 ms", "peak MB", "first frame ms");
  int status = 0;
  for (double scale : {1.0, 2.0})
    for (const char* which : {"menu", "game", "ink"})
      for (bool full : {false, true}) {
        std::vector<double> cpu, fps, p50, p99, peak, first;
        for (int r = 0; r < kRuns; ++r) {
          Figures f;
          if (!spawnCase(argv[0], which, scale, full, f)) {
            std::printf("%s at scale %.0f: the run failed\n", which, scale);
            status = 1;
            continue;
          }
          cpu.push_back(f.cpu);
          fps.push_back(f.fps);
          p50.push_back(f.p50);
          p99.push_back(f.p99);
          peak.push_back(static_cast<double>(f.peakKb) / 1024);
          first.push_back(f.firstMs);
        }
        if (cpu.empty()) continue;
        std::printf("%-6s %5.0f %-8s %-22s %-18s %-20s %-20s %-16s %s\n", which, scale,
                    full ? "whole" : "damage", spread(cpu, "%.3f").c_str(),
                    spread(fps, "%.1f").c_str(), spread(p50, "%.2f").c_str(),
                    spread(p99, "%.2f").c_str(), spread(peak, "%.0f").c_str(),
                    spread(first, "%.0f").c_str());
        std::fflush(stdout);
      }
  return status;
}
