// The counting and spelling games' busiest moments, their physics step and their memory.
//
// - counting: ten balloons bouncing in the field while the celebration's 50 stars fall;
// - spelling: an eight-letter word ("elephant") with its three distractors bouncing (test
//   variant, where nothing is given in advance), while 50 stars fall.
// Each runs headless on the virtual clock with the engine's real renderer; every timed frame
// ends with glFinish(), so the time includes Mesa's rasterising. Device scale 1 (1024 × 684)
// and 2 (2048 × 1368). The physics step is timed alone, one 1/60 s step at a time, with the
// same bodies. Memory: resident size after the first visit and after ten more visits (each
// leaves for a plain menu scene).

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_app.h"
#include "bench/bench_support.h"
#include "engine/core/clock.h"
#include "engine/testing/harness.h"
#include "games/count/LearnCounting.h"
#include "games/game_random.h"
#include "games/spell/TestLetter.h"
#include "shell/app.h"
#include "shell/app_scene.h"
#include "shell/scene_registry.h"

namespace {

using bench::Clock;
using bench::msSince;
using bench::percentile;

struct Game {
  std::string scene;
  std::string category;
  // Until the busiest moment; answers the field's world.
  std::function<engine::PhysicsWorld*(shell::App&, engine::Harness&)> setUp;
};

engine::PhysicsWorld* countingSetUp(shell::App& app, engine::Harness& h) {
  auto* game = dynamic_cast<games::count::LearnCounting*>(app.scenes().current());
  if (!game) return nullptr;
  while (game->phase() != games::count::LearnCounting::Phase::Counting) h.step();
  h.waitMs(500);
  game->dropStarsForBench();
  return &game->field()->world();
}

engine::PhysicsWorld* spellingSetUp(shell::App& app, engine::Harness& h) {
  auto* game = dynamic_cast<games::spell::SpellScene*>(app.scenes().current());
  if (!game) return nullptr;
  while (game->phase() != games::spell::SpellScene::Phase::Playing) h.step();
  h.waitMs(500);
  game->dropStarsForBench();
  return &game->field()->world();
}

std::unique_ptr<shell::App> makeApp(double scale) {
  auto app = bench::makeApp(bench::headlessOptions(scale, "fennick-spell-bench"));
  if (!app) return nullptr;
  for (const char* menu : {"identify_menu", "spell_menu"})
    app->scenes().registerScene(
        menu, [a = app.get()] { return std::make_unique<bench::EmptyScene>(*a); });
  shell::registerSpellScenes(*app);
  // Ten balloons; "elephant" of the wild animals.
  app->module<games::GameRandom>().setScript(
      [](games::Draw what, std::int64_t, std::int64_t hi) -> std::optional<std::int64_t> {
        if (what == games::Draw::Number)
          return hi == 10 ? std::optional<std::int64_t>(10) : std::nullopt;
        if (what == games::Draw::Word)
          return hi == 13 ? std::optional<std::int64_t>(12) : std::nullopt;
        return std::nullopt;
      });
  return app;
}

struct Frames {
  std::vector<double> frames, steps;
  std::size_t bodies = 0;
};

bool timeFrames(const Game& g, double scale, Frames& out) {
  auto app = makeApp(scale);
  if (!app) return false;
  app->state().appType = g.category;
  engine::Harness harness(app->engine());
  auto finish = bench::glFinishFn();
  app->scenes().gotoScene(g.scene);
  harness.step();
  auto* world = g.setUp(*app, harness);
  if (!world) return false;
  out.bodies = world->bodyCount();
  for (int f = 0; f < 240; ++f) {  // 4 s: the whole shower
    const auto t = Clock::now();
    harness.step();
    if (finish) finish();
    out.frames.push_back(msSince(t));
  }
  // One step at a time, with the clock moved by hand.
  auto* vc = app->engine().virtualClock();
  for (int s = 0; s < 600 && vc; ++s) {
    vc->advance(engine::VirtualClock::kFrameMs);
    const auto t = Clock::now();
    world->update();
    out.steps.push_back(msSince(t));
  }
  return true;
}

struct Memory {
  long first = 0, tenth = 0;
};

bool visits(const Game& g, Memory& out) {
  auto app = makeApp(1);
  if (!app) return false;
  app->state().appType = g.category;
  engine::Harness harness(app->engine());
  const std::string menu = g.scene == "LearnCounting" ? "identify_menu" : "spell_menu";
  for (int v = 0; v <= 10; ++v) {
    app->scenes().gotoScene(g.scene);
    harness.step();
    harness.waitMs(4000);
    app->scenes().gotoScene(menu);
    harness.step(2);
    if (v == 0) out.first = bench::statusKb("VmRSS:");
  }
  out.tenth = bench::statusKb("VmRSS:");
  return true;
}

}  // namespace

int main() {
  const std::vector<Game> games = {{"LearnCounting", "", countingSetUp},
                                   {"TestLetter", "wild", spellingSetUp}};
  std::printf("%-14s %5s %6s %11s %11s %12s %12s\n", "scene", "scale", "bodies", "frame p50",
              "frame p99", "step p50", "step p99");
  int status = 0;
  for (double scale : {1.0, 2.0})
    for (const auto& g : games) {
      Frames f;
      if (!timeFrames(g, scale, f)) {
        status = 1;
        continue;
      }
      std::printf("%-14s %5.0f %6zu %8.2f ms %8.2f ms %9.4f ms %9.4f ms\n", g.scene.c_str(), scale,
                  f.bodies, percentile(f.frames, 0.5), percentile(f.frames, 0.99),
                  percentile(f.steps, 0.5), percentile(f.steps, 0.99));
    }
  for (const auto& g : games) {
    Memory m;
    if (!visits(g, m)) {
      status = 1;
      continue;
    }
    std::printf("%-14s RSS after the first visit %ld kB, after ten more %ld kB (%+ld kB)\n",
                g.scene.c_str(), m.first, m.tenth, m.tenth - m.first);
  }
  std::printf("peak memory %ld kB\n", bench::statusKb("VmHWM:"));
  return status;
}
