#pragma once
// A fresh app per test over a private resource folder: the few shipped pictures and sounds
// the tracing scenes use, the fixture letters of fixtures/, and star-path files each test
// writes for itself. Virtual clock and audio, headless.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/virtual/virtual_audio.h"
#include "engine/testing/harness.h"
#include "shell/app.h"
#include "shell/app_scene.h"
#include "shell/scene_registry.h"
#include "tests/support/scene_rig.h"

namespace write_test {

namespace fs = std::filesystem;

// Stands in for a section menu: starts the music when it is created with isSoundOn false,
// as the menus do.
class MenuStandIn : public shell::AppScene {
 public:
  explicit MenuStandIn(shell::App& app) : AppScene(app) {}

 private:
  void onCreate(const engine::SceneParams&) override {
    if (state().isSoundOn) return;
    if (auto music = app().audio().loadSound("good_morning.mp3")) {
      (void)app().audio().play(*music, {.channel = 1, .loops = -1});
      state().isSoundOn = true;
    }
  }
};

struct RigOptions {
  bool render = false;
  bool shippedAssets = false;  // the real assets folder instead of the private one
  std::optional<shell::LaunchLevels> levels{shell::LaunchLevels{}};
};

class Rig : public testing_support::SceneRig {
 public:
  static constexpr const char* kShared[] = {
      "learn_trace/learn_tracebg.png",
      "background.png",
      "prev.png",
      "next.png",
      "clear_button.png",
      "menu_sw.png",
      "learn_trace/star1.png",
      "learn_trace/star2.png",
      "clapping.mp3",
      "sounds/right.mp3",
      "sounds/a.mp3",
      "sounds/b.mp3",
      "sounds/c.mp3",
      "sounds/d.mp3",
      "good_morning.mp3",
      "small/a_pic.png",
  };

  explicit Rig(RigOptions options = {}) : SceneRig("fennick-write") {
    if (folder.path().empty()) {
      ADD_FAILURE() << "no temporary folder";
      return;
    }
    root = folder.path();
    const fs::path shipped = fs::path(FENNICK_SOURCE_DIR) / "assets";
    res = root / "res";
    fs::create_directories(res / "learn_trace");
    for (const char* f : kShared) {
      if (!fs::exists(shipped / f)) continue;
      fs::create_directories((res / f).parent_path());
      fs::copy_file(shipped / f, res / f);
    }
    fs::copy(fs::path(FENNICK_SOURCE_DIR) / "tests/activities_write/fixtures", res,
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    // A stand-in picture for letters that name one.
    if (!fs::exists(res / "pic.png"))
      fs::copy_file(res / "learn_trace/fx/box.png", res / "pic.png");

    auto o = appOptions(options.render, options.shippedAssets ? shipped.string() : res.string());
    o.dataDir = (root / "data").string();
    if (!makeApp(o)) return;
    app->state().gotoLevelArr = options.levels;
    for (const char* menu : {"menu_write", "menu_writeword"})
      app->scenes().registerScene(menu,
                                  [a = app.get()] { return std::make_unique<MenuStandIn>(*a); });
    shell::registerWriteScenes(*app);
    startHarness();
  }

  void file(const std::string& name, const std::string& text) {
    std::ofstream(res / "learn_trace" / name) << text;
  }

  // One finger: press, moves through the points (a frame each), release.
  void press(engine::Point p) { harness->press(p); }
  void moveTo(engine::Point p) { harness->moveTo(p); }
  void release(engine::Point p) { harness->release(p); }
  void stroke(const std::vector<engine::Point>& points) {
    press(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) moveTo(points[i]);
    release(points.back());
  }
  void tap(const std::string& name) { ASSERT_TRUE(harness->tap(name)) << name; }

  fs::path root, res;
};

// A letter entry over the fixture box (200 x 200 at (412, 342), ink shows in its middle).
inline std::string boxLetter(const std::string& name, const std::string& points,
                             const std::string& extra = R"( sound="sounds/a.mp3" pic="pic.png")") {
  return "<letter name=\"" + name +
         R"(" image="learn_trace/fx/box.png" mask="learn_trace/fx/box_mask.png")" + extra + ">" +
         points + "</letter>";
}
inline std::string pointXml(double x, double y) {
  return "<coordinates x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
}

}  // namespace write_test
