#pragma once
// A headless device, stage and renderer for pixel tests, plus small picture helpers.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/display/stage.h"
#include "engine/render/pixels.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/text/text_engine.h"

namespace engine::testing {

// One device per window size for the whole test binary: making GL contexts is slow, and
// the offscreen driver keeps a window's first size. The devices live until the process
// ends, so the GL driver stays loaded and the leak checker can name what the driver keeps.
inline RenderDevice& deviceOfSize(int w, int h) {
  static auto* devices = new std::map<std::pair<int, int>, std::unique_ptr<RenderDevice>>();
  auto& slot = (*devices)[{w, h}];
  if (!slot) {
    RenderDeviceOptions o;
    o.width = w;
    o.height = h;
    o.headless = true;
    auto dev = RenderDevice::create(o);
    if (!dev)
      ADD_FAILURE() << dev.error();
    else
      slot = std::move(*dev);
  }
  return *slot;
}

inline TextEngine& sharedText() {
  static TextEngine text;
  return text;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUpScene(int w = 1024, int h = 684) { SetUpOn(deviceOfSize(w, h)); }
  void SetUpOn(RenderDevice& d) {
    device = &d;
    stage = std::make_unique<Stage>();
    stage->setTextMeasurer(sharedText().measurer());
    renderer = std::make_unique<Renderer>(*device, *stage, &sharedText());
    stage->setImageProbe(renderer->imageProbe());
    dir = std::filesystem::temp_directory_path() /
          ("fennick-render-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void SetUp() override { SetUpScene(); }
  void TearDown() override {
    renderer.reset();
    stage.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  Pixels screen() {
    auto px = renderer->captureScreen();
    EXPECT_TRUE(px.ok()) << (px.ok() ? "" : px.error());
    return px.ok() ? std::move(*px) : Pixels{};
  }

  // Writes a w × h picture whose pixels come from fn(x, y) as straight colour.
  template <class Fn>
  std::string writePng(const std::string& name, int w, int h, Fn fn) {
    Pixels px(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Color c = fn(x, y);
        std::uint8_t* p = px.at(x, y);
        p[0] = static_cast<std::uint8_t>(std::lround(c.r * c.a * 255));
        p[1] = static_cast<std::uint8_t>(std::lround(c.g * c.a * 255));
        p[2] = static_cast<std::uint8_t>(std::lround(c.b * c.a * 255));
        p[3] = static_cast<std::uint8_t>(std::lround(c.a * 255));
      }
    const std::string path = (dir / name).string();
    EXPECT_TRUE(savePng(px, path).ok());
    return path;
  }

  RenderDevice* device = nullptr;
  std::unique_ptr<Stage> stage;
  std::unique_ptr<Renderer> renderer;
  std::filesystem::path dir;
};

// Premultiplied pixel against an expected straight colour drawn over opaque black, i.e.
// the premultiplied value, within `tol` (0..1).
inline ::testing::AssertionResult pixelNear(const Pixels& px, int x, int y, Color want,
                                            double tol = 3.0 / 255) {
  if (x < 0 || y < 0 || x >= px.width || y >= px.height)
    return ::testing::AssertionFailure() << "pixel " << x << "," << y << " outside the picture";
  const std::uint8_t* p = px.at(x, y);
  const double got[4] = {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
  const double exp[4] = {want.r * want.a, want.g * want.a, want.b * want.a, want.a};
  for (int i = 0; i < 4; ++i)
    if (std::fabs(got[i] - exp[i]) > tol)
      return ::testing::AssertionFailure()
             << "pixel " << x << "," << y << " is (" << got[0] << ", " << got[1] << ", " << got[2]
             << ", " << got[3] << "), premultiplied; want (" << exp[0] << ", " << exp[1] << ", "
             << exp[2] << ", " << exp[3] << ")";
  return ::testing::AssertionSuccess();
}

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};

}  // namespace engine::testing
