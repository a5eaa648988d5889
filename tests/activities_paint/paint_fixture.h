#pragma once
// A fresh app for each test: headless, virtual clock and audio, its own data folder, the
// shell's screens and the paint activities registered, drawing at a chosen device scale.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/virtual/virtual_audio.h"
#include "engine/render/pixels.h"
#include "engine/testing/harness.h"
#include "shell/app.h"
#include "shell/scene_registry.h"
#include "tests/support/scene_rig.h"

namespace paint_test {

namespace fs = std::filesystem;

struct Start {
  bool render = true;
  double deviceScale = 1;
  std::uint64_t seed = 1;
};

class PaintTest : public ::testing::Test {
 protected:
  void TearDown() override {
    harness.reset();
    app.reset();
  }

  void start(const Start& o = {}) {
    ASSERT_FALSE(folder.path().empty());
    dataDir = folder.path().string();
    auto options =
        testing_support::headlessAppOptions(o.render, testing_support::shippedAssets(), dataDir);
    options.deviceScale = o.deviceScale;
    options.seed = o.seed;
    app = testing_support::createApp(options);
    ASSERT_TRUE(app);
    shell::registerStandInScenes(*app);
    shell::registerShellScenes(*app);
    shell::registerPaintScenes(*app);
    testing_support::loadClapping(*app);
    harness = std::make_unique<engine::Harness>(app->engine());
    harness->step();
  }

  void goTo(const std::string& name) {
    app->scenes().gotoScene(name);
    harness->step();
  }
  template <class T>
  T& current() {
    auto* scene = dynamic_cast<T*>(app->scenes().current());
    EXPECT_TRUE(scene);
    return *scene;
  }
  std::string scene() { return app->scenes().currentName(); }
  std::string temp(const std::string& rel = "") {
    return app->folders().path(engine::BaseDir::Temporary) + (rel.empty() ? "" : "/" + rel);
  }
  engine::VirtualAudio& audio() { return static_cast<engine::VirtualAudio&>(app->audio()); }
  // Times at which a sound started, named from a folder boundary on ("sounds/x.mp3").
  std::vector<double> plays(const std::string& file) {
    return testing_support::playTimes(audio(), file);
  }
  engine::Renderer& renderer() { return *app->engine().renderer(); }

  testing_support::TempFolder folder{"activities-paint"};
  std::string dataDir;
  std::unique_ptr<shell::App> app;
  std::unique_ptr<engine::Harness> harness;
};

// Largest difference of one channel between two pictures of the same size (straight colour,
// 0..255), or 255 when the sizes differ.
inline int maxChannelDiff(const engine::Pixels& a, const engine::Pixels& b) {
  if (a.width != b.width || a.height != b.height) return 255;
  int worst = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i)
    worst = std::max(worst, std::abs(int{a.rgba[i]} - int{b.rgba[i]}));
  return worst;
}

// Mean absolute difference over all channels.
inline double meanDiff(const engine::Pixels& a, const engine::Pixels& b) {
  if (a.width != b.width || a.height != b.height) return 255;
  double sum = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(int{a.rgba[i]} - int{b.rgba[i]});
  return sum / static_cast<double>(a.rgba.size());
}

// The part of a picture from (x, y), w × h pixels.
inline engine::Pixels cropPixels(const engine::Pixels& p, int x, int y, int w, int h) {
  engine::Pixels out(w, h);
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      const std::uint8_t* s = p.at(x + col, y + row);
      std::copy(s, s + 4, out.at(col, row));
    }
  return out;
}

}  // namespace paint_test
