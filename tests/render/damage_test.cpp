// Frames that repaint only what changed must show what a whole redraw shows. Each scripted
// scene (damage_cases.cpp) runs a few frames; after every frame what was shown is compared,
// pixel by pixel, with the stage drawn afresh into a new target.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "damage_cases.h"
#include "engine/render/damage_tracker.h"

namespace engine::testing {
namespace {

class DamageScale2Test : public DamageTest {
 protected:
  void SetUp() override { SetUpScene(2048, 1368); }
};

// Headless, frames are drawn straight into the offscreen driver's buffer.
TEST_F(DamageTest, RepaintingWhatChangedLooksLikeAWholeRedraw) {
  checkCases(*this, 11, PresentMode::Direct);
}

TEST_F(DamageScale2Test, RepaintingWhatChangedLooksLikeAWholeRedraw) {
  checkCases(*this, 6, PresentMode::Direct);
}

// Where nothing is known of the window's buffer, a texture keeps the screen.
TEST_F(DamageTest, RepaintingWhatChangedIntoAKeptTextureLooksLikeAWholeRedraw) {
  checkCases(*this, 6, PresentMode::KeptTexture);
}

TEST_F(DamageTest, AFrameRepaintsOnlyAroundWhatMoved) {
  stage->newRect(nullptr, 512, 342, 1024, 684)->fill = Paint::solid({0.2f, 0.3f, 0.4f, 1});
  auto dot = stage->newCircle(nullptr, 100, 100, 10);
  renderer->renderFrame();
  const std::uint64_t screenPixels = 1024 * 684;
  EXPECT_EQ(renderer->stats().pixelsRepainted, screenPixels);
  auto before = renderer->stats().pixelsRepainted;
  dot->x = 110;
  EXPECT_TRUE(renderer->renderFrame());
  // Old and new place with a margin: about 30 × 28 pixels, far from the whole screen.
  const auto repainted = renderer->stats().pixelsRepainted - before;
  EXPECT_GT(repainted, 20u * 20u);
  EXPECT_LT(repainted, 40u * 40u);

  struct Whole {
    const char* why;
    std::function<void()> cause;
  };
  const Whole wholes[] = {
      {"targets lost", [&] { renderer->targetsReset(); }},
      {"window resized",
       [&] {
         SDL_Event e{};
         e.type = SDL_WINDOWEVENT;
         e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
         renderer->handleEvent(e);
       }},
      {"asked for", [&] { renderer->requestRedraw(); }},
      {"tracking off", [&] { renderer->setDamageTracking(false), dot->x = dot->x + 1; }},
  };
  for (const Whole& w : wholes) {
    SCOPED_TRACE(w.why);
    w.cause();
    before = renderer->stats().pixelsRepainted;
    EXPECT_TRUE(renderer->renderFrame());
    EXPECT_EQ(renderer->stats().pixelsRepainted - before, screenPixels);
  }
  // A change nobody can see presents nothing.
  renderer->setDamageTracking(true);
  renderer->renderFrame();
  auto hidden = stage->newRect(nullptr, 300, 300, 10, 10);
  hidden->isVisible = false;
  EXPECT_FALSE(renderer->renderFrame());
  hidden->x = 400;
  EXPECT_FALSE(renderer->renderFrame());
}

// Clear all round, a soft edge, then colour.
std::string framedPicture(DamageTest& t) {
  return t.writePng("framed.png", 64, 48, [](int x, int y) {
    const int edge = std::min(std::min(x, 63 - x), std::min(y, 47 - y));
    const float a = edge < 10 ? 0.f : edge < 13 ? (edge - 9) / 4.f : 1.f;
    return Color{x / 63.f, 1 - y / 47.f, 0.6f, a};
  });
}

TEST_F(DamageTest, PicturesLeaveOutTheirClearMarginsWithoutChangingAPixel) {
  const std::string framed = framedPicture(*this);
  auto bg = stage->newRect(nullptr, 512, 342, 1024, 684);
  bg->fill = Paint::gradient(kBlue, kWhite);
  struct Shown {
    double x, y, xScale, yScale, rotation;
    BlendMode blend;
    bool part;
  };
  const Shown shown[] = {
      {100.4, 100.7, 1, 1, 0, BlendMode::normal(), false},  // pixel for pixel
      {300, 150, 3.3, 2.1, 0, BlendMode::normal(), false},  // smoothly stretched
      {500, 150, -2, 2, 33, BlendMode::normal(), false},    // mirrored and turned
      {700, 150, 2, 2, 0, BlendMode::normal(), true},       // a part into the margin
      {150, 450, 2, 2, 10, BlendMode::multiply(), false},
      {350, 450, 2, 2, 0, BlendMode::add(), false},
      {550, 450, 2, 2, 0, BlendMode::custom(BlendFactor::One, BlendFactor::OneMinusSrcAlpha),
       false},
      // Clear pixels change what is beneath: drawn whole.
      {750, 450, 2, 2, 20, BlendMode::custom(BlendFactor::One, BlendFactor::SrcAlpha), false},
  };
  for (const Shown& s : shown) {
    auto img = stage->newImage(nullptr, framed);
    img->x = s.x, img->y = s.y, img->xScale = s.xScale, img->yScale = s.yScale;
    img->rotation = s.rotation;
    img->blendMode = s.blend;
    if (s.part) img->srcX = 2, img->srcY = 5, img->srcW = 30, img->srcH = 40;
  }
  renderer->renderFrame();
  const Pixels trimmed = screen();
  renderer->setTrimClearMargins(false);
  EXPECT_LE(largestDifference(trimmed, screen()), 1);
}

TEST_F(DamageTest, APictureMovingRepaintsOnlyAroundWhatItShows) {
  auto img = stage->newImage(nullptr, framedPicture(*this));
  img->x = 200, img->y = 200, img->xScale = img->yScale = 4;
  auto repaintedByAMove = [&] {
    // Once the frame after the first drawn with its texture has noted what it shows.
    for (int i = 0; i < 2; ++i) {
      img->x = img->x + 1;
      renderer->renderFrame();
    }
    const auto before = renderer->stats().pixelsRepainted;
    img->x = img->x + 1;
    renderer->renderFrame();
    return renderer->stats().pixelsRepainted - before;
  };
  const auto trimmed = repaintedByAMove();
  renderer->setTrimClearMargins(false);
  const auto whole = repaintedByAMove();
  // The box is 256 × 192; what it shows is about 184 × 120 of it.
  EXPECT_LT(trimmed, whole * 2 / 3);
}

TEST_F(DamageTest, TellsWhenOnlyDecorMoved) {
  auto swing = stage->newGroup();
  swing->isDecor = true;
  auto girl = stage->newRect(swing.get(), 800, 300, 60, 90);
  auto bird = stage->newCircle(nullptr, 250, 320, 20);
  bird->isDecor = true;
  auto button = stage->newRect(nullptr, 500, 400, 120, 60);
  renderer->renderFrame();
  EXPECT_FALSE(renderer->onlyDecorMoved());  // the first frame paints everything

  struct Step {
    const char* what;
    std::function<void()> change;
    bool decorOnly;
  };
  const Step steps[] = {
      {"nothing", [] {}, true},
      {"the girl swings inside decor", [&] { girl->rotation = girl->rotation + 5; }, true},
      {"the bird hides", [&] { bird->isVisible = false; }, true},
      {"the bird shows", [&] { bird->isVisible = true; }, true},
      {"a button moves", [&] { button->x = button->x + 3; }, false},
      {"a button moves with the bird",
       [&] {
         bird->x = bird->x + 2;
         button->alpha = 0.5;
       },
       false},
      {"a new object", [&] { stage->newRect(nullptr, 100, 100, 10, 10); }, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    renderer->renderFrame();
    EXPECT_EQ(renderer->onlyDecorMoved(), s.decorOnly);
  }
}

TEST(DamageRects, OverlappingRectanglesMergeAndTheCountStaysSmall) {
  std::vector<IRect> rects;
  DamageTracker::addRect(rects, {0, 0, 10, 10});
  DamageTracker::addRect(rects, {5, 5, 10, 10});  // overlaps: one rectangle
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (IRect{0, 0, 15, 15}));
  DamageTracker::addRect(rects, {15, 0, 5, 5});  // touches: joined too
  EXPECT_EQ(rects.size(), 1u);
  for (int i = 0; i < 10; ++i) DamageTracker::addRect(rects, {100 + i * 50, 300, 10, 10});
  EXPECT_LE(rects.size(), DamageTracker::kMaxRects);
  // Every added rectangle is still covered.
  for (int i = 0; i < 10; ++i) {
    const IRect r{100 + i * 50, 300, 10, 10};
    bool covered = false;
    for (const IRect& m : rects) covered = covered || intersect(m, r) == r;
    EXPECT_TRUE(covered) << i;
  }
}

TEST(DamageRects, ATurnedObjectDamagesBandsAlongItsOutline) {
  // A square of side 100 turned 45 degrees about (200, 200).
  const double r = 50 * std::sqrt(2.0);
  const Point quad[4] = {{200, 200 - r}, {200 + r, 200}, {200, 200 + r}, {200 - r, 200}};
  const IRect clip{0, 0, 1000, 1000};
  const auto bands = DamageTracker::bandsOf(quad, 4, 0, clip);
  ASSERT_EQ(bands.size(), 4u);
  long long area = 0;
  for (const IRect& b : bands) area += b.area();
  // The box around it is 142 × 142; the bands leave much of its empty corners out.
  EXPECT_LT(area, 142 * 142 * 4 / 5);
  // Every pixel whose centre lies inside the square is in a band.
  for (int y = 120; y < 280; ++y)
    for (int x = 120; x < 280; ++x) {
      const double cx = x + 0.5 - 200, cy = y + 0.5 - 200;
      if (std::fabs(cx) + std::fabs(cy) > r) continue;
      bool in = false;
      for (const IRect& b : bands) in = in || intersect(b, {x, y, 1, 1}) == IRect{x, y, 1, 1};
      ASSERT_TRUE(in) << x << "," << y;
    }
  // Cut to the clip; nothing where the clip is empty.
  for (const IRect& b : DamageTracker::bandsOf(quad, 4, 2, {0, 0, 200, 200}))
    EXPECT_EQ(intersect(b, {0, 0, 200, 200}), b);
  EXPECT_TRUE(DamageTracker::bandsOf(quad, 4, 2, {500, 500, 10, 10}).empty());
}

TEST(BufferAge, AFrameRepaintsWhatChangedSinceItsBufferWasShown) {
  const IRect screen{0, 0, 100, 100};
  const std::vector<IRect> now{{10, 10, 5, 5}};
  // history[0] is the last frame's damage, history[1] the one before.
  const std::vector<std::vector<IRect>> history{{{50, 50, 5, 5}}, {{80, 0, 5, 5}}};
  struct Row {
    int age;
    std::vector<IRect> expected;
  };
  const Row rows[] = {
      {0, {screen}},  // the driver does not know what the buffer holds
      {1, now},       // the buffer holds the last frame
      {2, {{10, 10, 5, 5}, {50, 50, 5, 5}}},
      {3, {{10, 10, 5, 5}, {50, 50, 5, 5}, {80, 0, 5, 5}}},
      {4, {screen}},  // older than what is remembered
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("age " + std::to_string(r.age));
    EXPECT_EQ(damageSinceAge(now, history, r.age, screen), r.expected);
  }
}

}  // namespace
}  // namespace engine::testing
