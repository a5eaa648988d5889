#pragma once
// A fresh app per test (virtual clock and audio, headless) with the counting and spelling
// games, plain stand-ins for the Identify and Spell menus, and a scripted random source.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/virtual/virtual_audio.h"
#include "engine/display/stage.h"
#include "engine/testing/harness.h"
#include "games/game_random.h"
#include "shell/app.h"
#include "shell/scene_registry.h"
#include "tests/support/scene_rig.h"
#include "tests/support/scripted_draws.h"

namespace spell_test {

using games::Draw;

using testing_support::TempFolder;

struct RigOptions {
  bool render = false;
  bool shellMenus = false;  // the shell's own menus instead of stand-ins
  std::optional<shell::LaunchLevels> levels{shell::LaunchLevels{}};
  std::string resourceDir = std::string(FENNICK_SOURCE_DIR) + "/assets";
};

class Rig : public testing_support::SceneRig, public testing_support::ScriptedDraws {
 public:
  explicit Rig(RigOptions options = {}) : SceneRig("fennick-spell") {
    if (!makeApp(appOptions(options.render, options.resourceDir))) return;
    app->state().gotoLevelArr = options.levels;
    if (options.shellMenus) {
      useShellMenus();
    } else {
      for (const char* menu : {"identify_menu", "spell_menu"}) standIn(menu);
    }
    shell::registerSpellScenes(*app);
    testing_support::loadClapping(*app);
    startHarness();
    attach(random());
  }

  games::GameRandom& random() { return app->module<games::GameRandom>(); }

  bool waitFor(const std::function<bool()>& done, double limitMs = 30000) {
    return SceneRig::waitFor(done, limitMs);
  }

  // A point where a touch reaches this object first (moving things overlap).
  std::optional<engine::Point> reachablePoint(const engine::DisplayPtr& object) {
    return SceneRig::reachablePoint(object, 2);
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
