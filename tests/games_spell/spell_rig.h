#pragma once
// A fresh app per test (virtual clock and audio, headless) with the counting and spelling
// games, plain stand-ins for the Identify and Spell menus, and a scripted random source.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/virtual/virtual_audio.h"
#include "engine/display/stage.h"
#include "engine/input/hit_test.h"
#include "engine/testing/harness.h"
#include "games/game_random.h"
#include "shell/app.h"
#include "shell/app_scene.h"
#include "shell/scene_registry.h"
#include "tests/support/scene_rig.h"

namespace spell_test {

using games::Draw;

using testing_support::TempFolder;

class MenuStandIn : public shell::AppScene {
 public:
  explicit MenuStandIn(shell::App& app) : AppScene(app) {}
};

struct RigOptions {
  bool render = false;
  bool shellMenus = false;  // the shell's own menus instead of stand-ins
  std::optional<shell::LaunchLevels> levels{shell::LaunchLevels{}};
  std::string resourceDir = std::string(FENNICK_SOURCE_DIR) + "/assets";
};

class Rig : public testing_support::SceneRig {
 public:
  explicit Rig(RigOptions options = {}) : SceneRig("fennick-spell") {
    if (!makeApp(appOptions(options.render, options.resourceDir))) return;
    app->state().gotoLevelArr = options.levels;
    if (options.shellMenus) {
      shell::registerShellScenes(*app);
      if (auto music = app->audio().loadSound("good_morning.mp3")) app->state().bgSound = *music;
    } else {
      for (const char* menu : {"identify_menu", "spell_menu"})
        app->scenes().registerScene(menu,
                                    [a = app.get()] { return std::make_unique<MenuStandIn>(*a); });
    }
    shell::registerSpellScenes(*app);
    if (auto clap = app->audio().loadSound("clapping.mp3")) app->state().clapping = *clap;
    startHarness();
    random().setScript(
        [this](Draw what, std::int64_t lo, std::int64_t hi) { return answer(what, lo, hi); });
    random().record(true);
  }

  games::GameRandom& random() { return app->module<games::GameRandom>(); }

  // Scripted draws: a fixed value or a sequence per kind; the rest go to the seed.
  std::map<Draw, std::function<std::optional<std::int64_t>(std::int64_t lo, std::int64_t hi)>>
      script;
  void always(Draw what, std::int64_t value) {
    script[what] = [value](std::int64_t, std::int64_t) { return value; };
  }
  void sequence(Draw what, std::vector<std::int64_t> values,
                std::optional<std::int64_t> then = {}) {
    auto next = std::make_shared<std::size_t>(0);
    script[what] = [values, then, next](std::int64_t, std::int64_t) -> std::optional<std::int64_t> {
      if (*next < values.size()) return values[(*next)++];
      return then;
    };
  }
  std::optional<std::int64_t> answer(Draw what, std::int64_t lo, std::int64_t hi) {
    auto it = script.find(what);
    if (it == script.end()) return std::nullopt;
    return it->second(lo, hi);
  }

  bool waitFor(const std::function<bool()>& done, double limitMs = 30000) {
    return SceneRig::waitFor(done, limitMs);
  }

  // A point where a touch reaches this object first (moving things overlap).
  std::optional<engine::Point> reachablePoint(const engine::DisplayPtr& object) {
    const auto b = object->contentBounds();
    for (double fy : {0.5, 0.3, 0.7, 0.15, 0.85})
      for (double fx : {0.5, 0.3, 0.7, 0.15, 0.85}) {
        const engine::Point p{b.xMin + b.width() * fx, b.yMin + b.height() * fy};
        if (p.y < 2 || p.y > 682 || p.x < 2 || p.x > 1022) continue;
        const auto hits = engine::hitTest(app->stage().root(), p, engine::HitKind::Touch);
        if (!hits.empty() && hits.front() == object) return p;
      }
    return std::nullopt;
  }
  // Waits until a finger can reach the object, then touches it there.
  bool touchWhenReachable(const engine::DisplayPtr& object, double limitMs = 20000) {
    std::optional<engine::Point> at;
    if (!waitFor([&] { return (at = reachablePoint(object)).has_value(); }, limitMs)) return false;
    touchAt(*at);
    return true;
  }

  // Paths played since `fromMs`, in order.
  std::vector<std::string> played(double fromMs = 0) {
    std::vector<std::string> out;
    for (const auto& e : audio().log())
      if (e.event == engine::VirtualAudio::Event::Play && e.timeMs >= fromMs) {
        const auto cut = e.path.find("/assets/");
        out.push_back(cut == std::string::npos ? e.path : e.path.substr(cut + 8));
      }
    return out;
  }
};

}  // namespace spell_test
