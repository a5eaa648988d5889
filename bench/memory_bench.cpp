// Memory per scene: the process's peak, and what a scene leaves resident once it has ended.
//
//  - menu: the launch menu with its decor moving for 5 s; peak and resident at the end;
//  - trace, paint, magicPaint, puzzle, game (an Identify game): from the section menu page,
//    a visit with a finger at work, then back to the menu page (which purges the visited
//    scene); "kept" is resident after leaving less resident before the visit, "2nd heap"
//    what a second visit adds to the heap in use (a leak shows there).
// Beside the resident figures: the shader compiler's resident code (libLLVM, which Mesa's
// software rasteriser loads), the heap in use and the main arena's resident pages, and the
// picture textures and decoded picture bytes the renderer still holds after leaving.
// Each case runs several times, each in a fresh process (so the peak is its own), headless
// on the virtual clock at device scale 1 and 2; `--window` opens a real window instead (run it
// under xvfb-run), at the display's density.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "activities/paint/puzzle.h"
#include "bench/bench_app.h"
#include "bench/bench_support.h"
#include "engine/testing/harness.h"
#include "shell/app.h"
#include "shell/launch_menu.h"
#include "shell/scene_registry.h"

namespace {

constexpr int kRuns = 3;
const char* const kCases[] = {"menu", "trace", "paint", "magicPaint", "puzzle", "game"};

// The visit to one scene, with a finger doing what a child does there.
void play(const std::string& which, shell::App& app, engine::Harness& harness) {
  auto& in = app.input();
  if (which == "trace") {
    app.state().drawType = "capital";
    app.scenes().gotoScene("fennick");
    harness.waitMs(1500);
    in.pointerDown(1, {200, 200});
    for (int i = 0; i < 600; ++i) {
      const double t = i * 0.05;
      in.pointerMove(1, {370 + 250 * std::sin(t * 0.7), 342 + 210 * std::sin(t * 1.9 + 0.4)});
      harness.step();
    }
    in.pointerUp(1, {200, 200});
    harness.step();
  } else if (which == "paint") {
    // Past the flattening (1,000 dabs), so the work files are written and read back.
    app.scenes().gotoScene("paint");
    harness.waitMs(500);
    in.pointerDown(1, {165, 185});
    for (int k = 0; k < 1200; ++k) {
      in.pointerMove(1, {170.0 + (k % 68) * 10, 190.0 + (k / 68 % 50) * 7 + (k % 2) * 3});
      if (k % 10 == 0) harness.step();
    }
    in.pointerUp(1, {165, 185});
    harness.waitMs(500);
  } else if (which == "magicPaint") {
    app.scenes().gotoScene("magicPaint");
    harness.waitMs(500);
    in.pointerDown(1, {150, 170});
    for (int f = 0; f < 600; ++f) {
      in.pointerMove(1, {150.0 + (f % 60) * 12, 170.0 + (f / 60) * 40});
      harness.step();
    }
    in.pointerUp(1, {150, 170});
    harness.step();
  } else if (which == "puzzle") {
    // Two pictures: each cut into quarters written and read back, and a filtered copy.
    app.scenes().gotoScene("puzzle");
    harness.step();
    auto* puzzle = dynamic_cast<activities::paint::Puzzle*>(app.scenes().current());
    for (int picture = 0; puzzle && picture < 2; ++picture) {
      for (int f = 0; f < 600 && !puzzle->pieces()[0].object; ++f) harness.step();
      harness.waitMs(3200);
      harness.tap(engine::Point{929, 342});
    }
    harness.waitMs(1000);
  } else if (which == "game") {
    app.scenes().gotoScene("LearnColors");
    harness.waitMs(8000);
  }
}

struct Figures {
  long peakKb = 0, beforeKb = 0, inKb = 0, afterKb = 0;
  long compilerKb = 0, heapUsedKb = 0, heapResidentKb = 0;
  long textures = 0, cacheKb = 0;
  long secondVisitHeapKb = 0;
};

// One case in this process; prints the figures as one line.
int runCase(const std::string& which, double scale, bool window) {
  auto o = bench::headlessOptions(scale, "fennick-memory-bench-" + std::to_string(::getpid()));
  o.headless = !window;
  o.virtualAudio = !window;  // a window plays through SDL_mixer, as the app does
  const std::filesystem::path data = o.dataDir;
  auto made = bench::makeApp(o);
  if (!made) return 1;
  shell::App& app = *made;
  shell::registerStandInScenes(app);
  shell::registerShellScenes(app);
  shell::registerIdentifyScenes(app);
  shell::registerTraceScenes(app);
  shell::registerPaintScenes(app);
  engine::Harness harness(app.engine());
  engine::Renderer* renderer = app.engine().renderer();

  Figures f;
  auto settled = [&] {
    const bench::Memory m = bench::memory();
    f.afterKb = m.residentKb;
    f.compilerKb = m.compilerCodeKb;
    f.heapUsedKb = m.heapUsedKb;
    f.heapResidentKb = m.heapResidentKb;
    if (renderer) {
      f.textures = static_cast<long>(renderer->pictureTextureCount());
      f.cacheKb = static_cast<long>(renderer->imageCache().bytes() / 1024);
    }
  };
  if (which == "menu") {
    f.beforeKb = bench::memory().residentKb;
    shell::createMainMenu(app);
    harness.waitMs(5000);
    f.inKb = bench::memory().residentKb;
    settled();
  } else {
    // From the section menu page and back to it, twice: what the second visit adds to the
    // heap is what every visit would leak.
    app.scenes().gotoScene("menu_page");
    harness.step(2);
    f.beforeKb = bench::memory().residentKb;
    for (int visit = 0; visit < 2; ++visit) {
      play(which, app, harness);
      if (visit == 0) f.inKb = bench::memory().residentKb;
      const std::string visited = app.scenes().currentName();
      app.scenes().gotoScene("menu_page");
      harness.step(2);
      app.scenes().purge(visited);
      harness.waitMs(1000);
      if (visit == 0)
        settled();
      else
        f.secondVisitHeapKb = bench::memory().heapUsedKb - f.heapUsedKb;
    }
  }
  f.peakKb = bench::peakKb();
  std::printf("%ld %ld %ld %ld %ld %ld %ld %ld %ld %ld\n", f.peakKb, f.beforeKb, f.inKb, f.afterKb,
              f.compilerKb, f.heapUsedKb, f.heapResidentKb, f.textures, f.cacheKb,
              f.secondVisitHeapKb);
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return 0;
}

bool spawnCase(const char* self, const std::string& which, double scale, bool window, Figures& f) {
  const auto run = bench::runSelf(
      self, {"--case", which, std::to_string(scale), window ? "window" : "headless"});
  if (!run.started || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) return false;
  // The figures are the last line (the app logs before them).
  const std::string& out = run.out;
  const auto nl = out.rfind('\n', out.size() >= 2 ? out.size() - 2 : 0);
  const std::string last = nl == std::string::npos ? out : out.substr(nl + 1);
  return std::sscanf(last.c_str(), "%ld %ld %ld %ld %ld %ld %ld %ld %ld %ld", &f.peakKb,
                     &f.beforeKb, &f.inKb, &f.afterKb, &f.compilerKb, &f.heapUsedKb,
                     &f.heapResidentKb, &f.textures, &f.cacheKb, &f.secondVisitHeapKb) == 10;
}

// Median of the runs, and with `spread` their range.
std::string median(std::vector<long> v, bool spread) {
  std::sort(v.begin(), v.end());
  char b[64];
  if (spread)
    std::snprintf(b, sizeof b, "%ld (%ld-%ld)", v[v.size() / 2], v.front(), v.back());
  else
    std::snprintf(b, sizeof b, "%ld", v[v.size() / 2]);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--case") == 0)
    return runCase(argv[2], std::atof(argv[3]), std::strcmp(argv[4], "window") == 0);
  const bool window = argc == 2 && std::strcmp(argv[1], "--window") == 0;
  std::printf("kB, medians of %d runs (range); %s; kept = after leaving - before the visit\n",
              kRuns, window ? "in a window" : "headless");
  std::printf("%-10s %5s %-22s %-8s %-8s %-8s %-20s %-9s %-9s %-9s %-8s %-8s %s\n", "case", "scale",
              "peak", "before", "in", "after", "kept", "compiler", "heapUsed", "heapRes",
              "textures", "cacheKb", "2nd heap");
  int status = 0;
  // A window takes the display's own density, so only headless runs have a scale 2.
  const std::vector<double> scales = window ? std::vector<double>{1} : std::vector<double>{1, 2};
  for (double scale : scales) {
    for (const char* which : kCases) {
      std::vector<Figures> runs;
      for (int r = 0; r < kRuns; ++r) {
        Figures f;
        if (spawnCase(argv[0], which, scale, window, f))
          runs.push_back(f);
        else
          status = 1;
      }
      if (runs.empty()) {
        std::printf("%-10s %5.0f failed\n", which, scale);
        continue;
      }
      auto col = [&](long Figures::*field, bool spread) {
        std::vector<long> v;
        for (const auto& f : runs) v.push_back(f.*field);
        return median(v, spread);
      };
      std::vector<long> kept;
      for (const auto& f : runs) kept.push_back(f.afterKb - f.beforeKb);
      std::printf(
          "%-10s %5.0f %-22s %-8s %-8s %-8s %-20s %-9s %-9s %-9s %-8s %-8s %s\n", which, scale,
          col(&Figures::peakKb, true).c_str(), col(&Figures::beforeKb, false).c_str(),
          col(&Figures::inKb, false).c_str(), col(&Figures::afterKb, false).c_str(),
          median(kept, true).c_str(), col(&Figures::compilerKb, false).c_str(),
          col(&Figures::heapUsedKb, false).c_str(), col(&Figures::heapResidentKb, false).c_str(),
          col(&Figures::textures, false).c_str(), col(&Figures::cacheKb, false).c_str(),
          col(&Figures::secondVisitHeapKb, false).c_str());
      std::fflush(stdout);
    }
  }
  return status;
}
