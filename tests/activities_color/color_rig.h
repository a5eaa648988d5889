#pragma once
// A fresh headless app per test (virtual clock and audio) with the shipped assets, for the
// colour choosers.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/testing/harness.h"
#include "shell/app.h"

namespace color_test {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "fennick-color-XXXXXX").string();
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

struct RigOptions {
  bool render = false;
  int width = 1024, height = 684;
};

class Rig {
 public:
  explicit Rig(RigOptions options = {}) {
    shell::AppOptions o;
    o.headless = true;
    o.virtualClock = true;
    o.virtualAudio = true;
    o.render = options.render;
    o.width = options.width;
    o.height = options.height;
    o.resourceDir = std::string(FENNICK_SOURCE_DIR) + "/assets";
    o.dataDir = folder.path().string();
    o.settingsJson = nlohmann::json::object();
    auto made = shell::App::create(o);
    if (!made) {
      ADD_FAILURE() << made.error();
      return;
    }
    app = std::move(*made);
    harness = std::make_unique<engine::Harness>(app->engine());
  }
  ~Rig() {
    harness.reset();
    app.reset();
  }

  void touchAt(engine::Point p) {
    app->input().pointerDown(1, p);
    harness->step();
    app->input().pointerUp(1, p);
    harness->step();
  }
  // Exact content points, each phase followed by a frame.
  void down(engine::Point p) {
    app->input().pointerDown(1, p);
    harness->step();
  }
  void move(engine::Point p) {
    app->input().pointerMove(1, p);
    harness->step();
  }
  void up(engine::Point p) {
    app->input().pointerUp(1, p);
    harness->step();
  }
  std::size_t sceneLayerCount() const { return app->stage().sceneLayer()->numChildren(); }

  TempFolder folder;
  std::unique_ptr<shell::App> app;
  std::unique_ptr<engine::Harness> harness;
};

struct Answer {
  int calls = 0;
  double r = -1, g = -1, b = -1, a = -1;
  auto callback() {
    return [this](double r_, double g_, double b_, double a_) {
      ++calls;
      r = r_;
      g = g_;
      b = b_;
      a = a_;
    };
  }
};

}  // namespace color_test
