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
#include "tests/support/scene_rig.h"

namespace color_test {

using testing_support::TempFolder;

struct RigOptions {
  bool render = false;
  int width = 1024, height = 684;
};

class Rig : public testing_support::SceneRig {
 public:
  explicit Rig(RigOptions options = {}) : SceneRig("fennick-color") {
    auto o = appOptions(options.render, shippedAssets());
    o.width = options.width;
    o.height = options.height;
    if (makeApp(o)) startHarness();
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
