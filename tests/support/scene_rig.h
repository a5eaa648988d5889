#pragma once
// What the scene rigs share: a private temporary folder, a fresh headless app on the virtual
// clock and audio with a harness, and the steps, touches and sound checks every scene test uses.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/virtual/virtual_audio.h"
#include "engine/display/stage.h"
#include "engine/input/hit_test.h"
#include "engine/net/http.h"
#include "engine/testing/harness.h"
#include "shell/app.h"
#include "shell/app_scene.h"
#include "shell/scene_registry.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

// Headless, on the virtual clock and audio, no settings.
inline shell::AppOptions headlessAppOptions(bool render, const std::string& resourceDir,
                                            const std::string& dataDir) {
  shell::AppOptions o;
  o.headless = true;
  o.virtualClock = true;
  o.virtualAudio = true;
  o.render = render;
  o.resourceDir = resourceDir;
  o.dataDir = dataDir;
  o.settingsJson = nlohmann::json::object();
  return o;
}

inline std::string shippedAssets() {
  return std::string(FENNICK_SOURCE_DIR) + "/assets";
}

// The app; null, with the test failed, when it cannot be made.
inline std::unique_ptr<shell::App> createApp(const shell::AppOptions& o) {
  auto made = shell::App::create(o);
  if (!made) {
    ADD_FAILURE() << made.error();
    return nullptr;
  }
  return std::move(*made);
}

// When each play of a sound began, since `fromMs`; `path` is the end of its file name,
// from a folder boundary on.
inline std::vector<double> playTimes(engine::VirtualAudio& audio, const std::string& path,
                                     double fromMs = 0) {
  std::vector<double> out;
  for (const auto& e : audio.log())
    if (e.event == engine::VirtualAudio::Event::Play && e.timeMs >= fromMs &&
        e.path.ends_with("/" + path))
      out.push_back(e.timeMs);
  return out;
}

// Frames until `done`, `realSeconds` at the most; the engine holds its clock while a
// request is in flight, so the answer comes in real time.
inline bool stepUntil(shell::App& app, engine::Harness& harness, const std::function<bool()>& done,
                      double realSeconds = 10) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    harness.step();
    if (app.http().activeCount() > 0) app.http().wait(2);
  }
  return true;
}

// The applause the launch menu loads for every game in a real run.
inline void loadClapping(shell::App& app) {
  if (auto clap = app.audio().loadSound("clapping.mp3")) app.state().clapping = *clap;
}

// A scene with nothing on it: stands in for the menu a scene under test goes back to.
class EmptyScene : public shell::AppScene {
 public:
  explicit EmptyScene(shell::App& app) : AppScene(app) {}
};

class SceneRig {
 public:
  explicit SceneRig(const std::string& folderPrefix) : folder(folderPrefix) {}
  // The harness and the app go before the folder they keep their data in.
  ~SceneRig() {
    harness.reset();
    app.reset();
  }
  SceneRig(const SceneRig&) = delete;
  SceneRig& operator=(const SceneRig&) = delete;

  // Headless, virtual clock and audio, no settings, its data in this rig's folder.
  shell::AppOptions appOptions(bool render, const std::string& resourceDir) const {
    return headlessAppOptions(render, resourceDir, folder.path().string());
  }
  static std::string shippedAssets() { return testing_support::shippedAssets(); }
  // The app; false, with the test failed, when it cannot be made.
  bool makeApp(const shell::AppOptions& o) {
    app = createApp(o);
    return app != nullptr;
  }
  // The shell's own menus, and the music they start again.
  void useShellMenus() {
    shell::registerShellScenes(*app);
    if (auto music = app->audio().loadSound("good_morning.mp3")) app->state().bgSound = *music;
  }
  // An empty scene under `name`.
  void standIn(const std::string& name) {
    app->scenes().registerScene(name, [a = app.get()] { return std::make_unique<EmptyScene>(*a); });
  }
  void startHarness() { harness = std::make_unique<engine::Harness>(app->engine()); }

  engine::VirtualAudio& audio() { return static_cast<engine::VirtualAudio&>(app->audio()); }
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
  // Steps until the condition holds; false after `limitMs`.
  bool waitFor(const std::function<bool()>& done, double limitMs) {
    const double end = now() + limitMs;
    while (!done()) {
      if (now() > end) return false;
      harness->step();
    }
    return true;
  }

  // A point on screen, `margin` or more inside its edges, where a touch reaches this object
  // first (moving things overlap); none while another object covers it there.
  std::optional<engine::Point> reachablePoint(const engine::DisplayPtr& object, double margin) {
    const auto b = object->contentBounds();
    const double w = engine::Stage::kContentWidth, h = engine::Stage::kContentHeight;
    for (double fy : {0.5, 0.3, 0.7, 0.15, 0.85})
      for (double fx : {0.5, 0.3, 0.7, 0.15, 0.85}) {
        const engine::Point p{b.xMin + b.width() * fx, b.yMin + b.height() * fy};
        if (p.y < margin || p.y > h - margin || p.x < margin || p.x > w - margin) continue;
        const auto hits = engine::hitTest(app->stage().root(), p, engine::HitKind::Touch);
        if (!hits.empty() && hits.front() == object) return p;
      }
    return std::nullopt;
  }

  // A finger down and up, a frame each.
  void touch(const engine::DisplayPtr& object) { touchAt(engine::Harness::centreOf(*object)); }
  void touchAt(engine::Point p) {
    app->input().pointerDown(1, p);
    harness->step();
    app->input().pointerUp(1, p);
    harness->step();
  }

  // Plays of a sound path (relative to the assets or documents) since `fromMs`.
  int plays(const std::string& path, double fromMs = 0) {
    return static_cast<int>(playTimes(path, fromMs).size());
  }
  std::vector<double> playTimes(const std::string& path, double fromMs = 0) {
    return testing_support::playTimes(audio(), path, fromMs);
  }

  TempFolder folder;
  std::unique_ptr<shell::App> app;
  std::unique_ptr<engine::Harness> harness;
};

}  // namespace testing_support
