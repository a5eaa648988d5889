#pragma once
// A fresh app per test (virtual clock and audio, headless), the five match games, a plain
// stand-in for the Identify menu, and a scripted random source.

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
#include "games/identify/match_scene.h"
#include "shell/app.h"
#include "shell/scene_registry.h"
#include "tests/support/scene_rig.h"
#include "tests/support/scripted_draws.h"

namespace games_test {

using games::Draw;
using games::identify::MatchScene;

using testing_support::TempFolder;

struct RigOptions {
  bool render = false;
  bool shellMenus = false;  // the shell's own menus instead of a stand-in
  std::optional<shell::LaunchLevels> levels{shell::LaunchLevels{}};
};

class Rig : public testing_support::SceneRig, public testing_support::ScriptedDraws {
 public:
  explicit Rig(RigOptions options = {}) : SceneRig("fennick-games") {
    if (!makeApp(appOptions(options.render, shippedAssets()))) return;
    app->state().gotoLevelArr = options.levels;
    if (options.shellMenus) useShellMenus();
    if (!app->scenes().isRegistered("identify_menu")) standIn("identify_menu");
    shell::registerIdentifyScenes(*app);
    testing_support::loadClapping(*app);
    startHarness();
    attach(random());
  }

  games::GameRandom& random() { return app->module<games::GameRandom>(); }

  MatchScene* match() { return dynamic_cast<MatchScene*>(app->scenes().current()); }
  // Steps until the condition holds; false after `limitMs`.
  bool waitFor(const std::function<bool()>& done, double limitMs = 20000) {
    return SceneRig::waitFor(done, limitMs);
  }
  bool waitForPlay() {
    return waitFor([this] { return match() && match()->phase() == MatchScene::Phase::Playing; });
  }

  // Live, visible catch items, right or wrong.
  std::vector<engine::ImagePtr> items(std::optional<bool> right = {}) {
    std::vector<engine::ImagePtr> out;
    if (!match()) return out;
    for (const auto& s : match()->slots()) {
      if (!s || !s->isVisible) continue;
      if (right && (s->name == match()->question()) != *right) continue;
      out.push_back(s);
    }
    return out;
  }
  // A point where a touch reaches this object first (moving things overlap).
  std::optional<engine::Point> reachablePoint(const engine::DisplayPtr& object) {
    return SceneRig::reachablePoint(object, 20);
  }
  // Waits for a visible item of the kind that a finger can reach, and touches it.
  bool touchItem(bool right, double limitMs = 20000) {
    std::optional<engine::Point> at;
    const bool ok = waitFor(
        [&] {
          for (const auto& i : items(right))
            if ((at = reachablePoint(i))) return true;
          return false;
        },
        limitMs);
    if (!ok) return false;
    touchAt(*at);
    return true;
  }
  // Plays the current question to its win.
  bool winQuestion() {
    if (!waitForPlay()) return false;
    while (match() && match()->score() < MatchScene::kWinScore) {
      if (!touchItem(true)) return false;
    }
    return true;
  }

  std::size_t visibleOnSceneLayer() {
    std::size_t n = 0;
    for (const auto& c : app->stage().sceneLayer()->children())
      if (c->isVisibleOnScreen()) ++n;
    return n;
  }
};

// Gives an empty string for an object that is not an image.
inline std::string pathOf(const engine::DisplayPtr& object) {
  auto image = std::dynamic_pointer_cast<engine::Image>(object);
  return image ? image->path() : std::string();
}
inline bool endsWith(const std::string& s, const std::string& tail) {
  return s.ends_with(tail);
}

}  // namespace games_test
