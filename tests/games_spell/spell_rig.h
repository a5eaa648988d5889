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

namespace spell_test {

using games::Draw;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "fennick-spell-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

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

class Rig {
 public:
  explicit Rig(RigOptions options = {}) {
    shell::AppOptions o;
    o.headless = true;
    o.virtualClock = true;
    o.virtualAudio = true;
    o.render = options.render;
    o.resourceDir = options.resourceDir;
    o.dataDir = folder.path().string();
    o.settingsJson = nlohmann::json::object();
    auto made = shell::App::create(o);
    if (!made) {
      ADD_FAILURE() << made.error();
      return;
    }
    app = std::move(*made);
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
    harness = std::make_unique<engine::Harness>(app->engine());
    random().setScript(
        [this](Draw what, std::int64_t lo, std::int64_t hi) { return answer(what, lo, hi); });
    random().record(true);
  }
  ~Rig() {
    harness.reset();
    app.reset();
  }

  games::GameRandom& random() { return app->module<games::GameRandom>(); }
  engine::VirtualAudio& audio() { return static_cast<engine::VirtualAudio&>(app->audio()); }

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

  void go(const std::string& scene) {
    app->scenes().gotoScene(scene);
    harness->step();
  }
  template <class T>
  T* sceneAs() {
    return dynamic_cast<T*>(app->scenes().current());
  }
  double now() { return harness->nowMs(); }
  void waitMs(double ms) { harness->waitMs(ms); }
  bool waitFor(const std::function<bool()>& done, double limitMs = 30000) {
    const double end = now() + limitMs;
    while (!done()) {
      if (now() > end) return false;
      harness->step();
    }
    return true;
  }

  // A finger down (one frame) and up (one frame) on an object's centre.
  void touch(const engine::DisplayPtr& object) { touchAt(engine::Harness::centreOf(*object)); }
  void touchAt(engine::Point p) {
    app->input().pointerDown(1, p);
    harness->step();
    app->input().pointerUp(1, p);
    harness->step();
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

  int plays(const std::string& path, double fromMs = 0) {
    int n = 0;
    for (const auto& e : audio().log())
      if (e.event == engine::VirtualAudio::Event::Play && e.timeMs >= fromMs &&
          e.path.ends_with("/" + path))
        ++n;
    return n;
  }
  std::vector<double> playTimes(const std::string& path) {
    std::vector<double> out;
    for (const auto& e : audio().log())
      if (e.event == engine::VirtualAudio::Event::Play && e.path.ends_with("/" + path))
        out.push_back(e.timeMs);
    return out;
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

  TempFolder folder;
  std::unique_ptr<shell::App> app;
  std::unique_ptr<engine::Harness> harness;
};

}  // namespace spell_test
