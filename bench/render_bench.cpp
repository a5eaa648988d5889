// What the app's frames cost on the real clock: CPU time of all the process's threads per
// second of run (the rasteriser's threads included), frame times and peak memory, for the
// launch menu with its decor moving, an Identify game in play and a finger drawing on an
// ink layer. Each case runs several times, each time in a fresh process (so peak memory is
// its own), with frames repainting only what changed and, beside it, the whole screen.
// First frame: from the start of the process to the first frame drawn (headless).
// Headless on the offscreen driver: every frame waits for the driver (the app does so
// headless), so the time includes the rasterising. Device scale 1 (1024 × 684) and 2.
//
// In a window (the display, or Xvfb when there is none): the app started as the program
// starts it, for a signed-in user, so its first screen is the launch menu, with the
// machine's own sound set-up (not the disk driver the other cases get). First frame:
// from the spawn of the process to the first frame presented that is not one flat colour;
// peak memory: the launch menu after its decor has moved for a few seconds.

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
#include "shell/entry.h"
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
constexpr int kWindowRuns = 5;
constexpr double kWindowS = 4;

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

// Whether a frame shows anything: not one flat colour.
bool nonBlank(const engine::Pixels& px) {
  const std::size_t n = px.rgba.size() / 4;
  for (std::size_t i = 1; i < n; ++i)
    if (std::memcmp(&px.rgba[i * 4], &px.rgba[0], 4) != 0) return true;
  return false;
}

// The app in a window, started as the program starts it; `spawnedNs` is when the process
// was spawned (steady clock). Prints "firstFrameMs shownMs peakKb".
int runWindowCase(const std::string& dataDir, long long spawnedNs) {
  const Clock::time_point spawned{std::chrono::nanoseconds(spawnedNs)};
  auto since = [&](Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - spawned).count();
  };
  auto made = bench::makeApp(bench::windowOptions(dataDir));
  if (!made) return 1;
  shell::App& app = *made;
  engine::Engine& engine = app.engine();
  double shownMs = -1, firstMs = -1;
  engine.addSdlListener([&](const SDL_Event& e) {
    if (shownMs < 0 && e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SHOWN)
      shownMs = since(Clock::now());
  });
  shell::registerScenes(app);
  app.module<shell::EntryScript>().main();

  const auto glFinish = bench::glFinishFn();
  std::uint64_t seen = 0;
  Clock::time_point end{};
  engine.frameLoop().add(engine::FramePhase::Render, [&] {
    engine::Renderer* r = engine.renderer();
    if (firstMs < 0 && r && r->stats().framesDrawn > seen) {
      seen = r->stats().framesDrawn;
      if (glFinish) glFinish();
      const auto presented = Clock::now();
      auto frame = r->readFrame();
      if (frame && nonBlank(*frame)) {
        firstMs = since(presented);
        end = Clock::now() + std::chrono::milliseconds(static_cast<int>(kWindowS * 1000));
      }
    }
    if (firstMs >= 0 && Clock::now() >= end) engine.requestExit(0);
  });
  engine.run();
  std::printf("%.1f %.1f %ld\n", firstMs, shownMs, bench::peakKb());
  return firstMs < 0 ? 1 : 0;
}

// Several window runs, one after the other on one display; prints one line of figures each.
int runWindowSeries(const char* self, int runs) {
  int status = 0;
  for (int i = 0; i < runs; ++i) {
    const auto data =
        std::filesystem::temp_directory_path() /
        ("fennick-window-bench-" + std::to_string(::getpid()) + "-" + std::to_string(i));
    // The records are there before the launch, as a finished sign-in leaves them.
    if (!bench::writeSignedInRecords(bench::windowOptions(data.string()))) return 1;
    const long long spawned =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
            .count();
    const auto run =
        bench::runProgram({self, "--window-case", data.string(), std::to_string(spawned)},
                          {{"SDL_VIDEODRIVER", "x11"},
                           {"SDL_AUDIODRIVER", std::nullopt},
                           {"SDL_DISKAUDIOFILE", std::nullopt}});
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    const auto nl = run.out.rfind('\n', run.out.size() >= 2 ? run.out.size() - 2 : 0);
    std::printf("%s", nl == std::string::npos ? run.out.c_str() : run.out.substr(nl + 1).c_str());
    if (!run.started || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) status = 1;
  }
  std::fflush(stdout);
  return status;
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

// The window figures: first non-blank frame and the launch menu's peak memory.
int windowFigures(const char* self) {
  const auto wrapper = bench::windowWrapper();
  if (!wrapper) {
    std::printf("window figures skipped: no DISPLAY and no Xvfb (xvfb-run) to open a window\n");
    return 0;
  }
  std::vector<std::string> argv = *wrapper;
  argv.insert(argv.end(), {self, "--window-runs", std::to_string(kWindowRuns)});
  const auto run = bench::runProgram(argv);
  std::vector<double> first, shown, peak;
  std::size_t at = 0;
  while (at < run.out.size()) {
    std::size_t end = run.out.find('\n', at);
    if (end == std::string::npos) end = run.out.size();
    double f = 0, s = 0;
    long kb = 0;
    if (std::sscanf(run.out.substr(at, end - at).c_str(), "%lf %lf %ld", &f, &s, &kb) == 3 &&
        f >= 0) {
      first.push_back(f);
      shown.push_back(s);
      peak.push_back(static_cast<double>(kb) / 1024);
    }
    at = end + 1;
  }
  std::printf("\nin a window (%s, 1024x684, launch menu of a signed-in user, %d runs):\n",
              bench::windowWrapperName().c_str(), kWindowRuns);
  if (first.empty()) {
    std::printf("the window runs failed\n");
    return 1;
  }
  std::printf("first non-blank frame ms %s   window shown ms %s   launch menu peak MB %s\n",
              spread(first, "%.0f").c_str(), spread(shown, "%.0f").c_str(),
              spread(peak, "%.0f").c_str());
  return static_cast<int>(first.size()) == kWindowRuns ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--case") == 0)
    return runCase(argv[2], std::atof(argv[3]), std::strcmp(argv[4], "1") == 0);
  if (argc == 4 && std::strcmp(argv[1], "--window-case") == 0)
    return runWindowCase(argv[2], std::atoll(argv[3]));
  if (argc == 3 && std::strcmp(argv[1], "--window-runs") == 0)
    return runWindowSeries(argv[0], std::atoi(argv[2]));
  // The window figures alone.
  if (argc == 2 && std::strcmp(argv[1], "--window") == 0) return windowFigures(argv[0]);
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
  if (windowFigures(argv[0]) != 0) status = 1;
  return status;
}
