#pragma once
// Scripted scenes for comparing frames that repaint only what changed with a whole redraw.

#include <functional>

#include "engine/render/presenter.h"
#include "render_fixture.h"

namespace engine::testing {

class DamageTest : public RenderTest {
 public:
  using RenderTest::device;
  using RenderTest::renderer;
  using RenderTest::screen;
  using RenderTest::stage;
  using RenderTest::writePng;
};

// The largest difference of any colour channel of any pixel; -1 when a picture is missing.
int largestDifference(const Pixels& a, const Pixels& b);

// What the window shows after a frame; by default what the renderer says it showed.
using Shown = std::function<Result<Pixels>()>;

// Runs every scripted scene for `frames` frames on a new renderer presenting by `mode`, and
// after each frame compares what was shown with the stage drawn afresh.
void checkCases(DamageTest& t, int frames, PresentMode mode, const Shown& shown = nullptr);

}  // namespace engine::testing
