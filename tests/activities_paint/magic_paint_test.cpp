// Magic paint: stamp spacing and bounds, the hint, the arrows, and in pixels: a stamp
// reveals the colour picture, and a resume redraws the canvas as it was.

#include "activities/paint/magicPaint.h"
#include "paint_fixture.h"

namespace paint_test {
namespace {

using activities::paint::MagicPaint;
using engine::Point;

class MagicScene : public PaintTest {
 protected:
  MagicPaint& magic() { return current<MagicPaint>(); }
  std::size_t stamps() { return magic().stamps().size(); }
  // Fingers at exact content points, straight into input, one frame each.
  void down(Point p) {
    app->input().pointerDown(1, p);
    harness->step();
  }
  void move(Point p) {
    app->input().pointerMove(1, p);
    harness->step();
  }
  void up(Point p) {
    app->input().pointerUp(1, p);
    harness->step();
  }
  Point screen(double px, double py) { return {512 + px, 372 + py}; }
};

TEST_F(MagicScene, StampsAlongAStrokeAreMoreThanTenUnitsApart) {
  start({.render = false});
  goTo("magicPaint");
  down(screen(0, 0));
  EXPECT_EQ(stamps(), 1u);
  move(screen(5, 0));
  move(screen(10, 0));  // exactly 10 from the last stamp: not more
  EXPECT_EQ(stamps(), 1u);
  move(screen(10.5, 0));
  EXPECT_EQ(stamps(), 2u);
  move(screen(15, 0));
  move(screen(20, 0));
  EXPECT_EQ(stamps(), 2u);
  up(screen(20, 0));
  // The same point pressed twice makes one stamp.
  down(screen(-100, 50));
  up(screen(-100, 50));
  down(screen(-100, 50));
  up(screen(-100, 50));
  EXPECT_EQ(stamps(), 3u);
}

TEST_F(MagicScene, StampsStayInsideTheirBox) {
  start({.render = false});
  goTo("magicPaint");
  struct Case {
    double px, py;
    bool stamps;
  } cases[] = {// x at y = 150, clear of the arrows
               {385, 150, true},    {-385, 150, true},    {0, 220, true},    {0, -220, true},
               {385.5, 150, false}, {-385.5, 150, false}, {0, 220.5, false}, {0, -220.5, false},
               {385, 220, true},    {-385, -220, true},   {-420, 300, false}};
  for (const Case& c : cases) {
    const std::size_t before = stamps();
    down(screen(c.px, c.py));
    up(screen(c.px, c.py));
    EXPECT_EQ(stamps() - before, c.stamps ? 1u : 0u) << c.px << ", " << c.py;
  }
}

TEST_F(MagicScene, AStrokeOffTheBoxMovesTheLastPointWithTheFinger) {
  start({.render = false});
  goTo("magicPaint");
  down({300, 600});
  for (double x = 320; x <= 500; x += 20) move({x, 600});
  EXPECT_EQ(stamps(), 0u);
  move({500, 585});  // 15 from the last point, inside the box
  EXPECT_EQ(stamps(), 1u);
  EXPECT_EQ(magic().stamps().back(), (Point{-12, 213}));
  up({500, 585});
}

TEST_F(MagicScene, ControlsNeverStampAndTheLinkMenuFallsThrough) {
  start({.render = false});
  goTo("magicPaint");
  ASSERT_TRUE(harness->tap("next"));
  ASSERT_TRUE(harness->find("prev"));
  ASSERT_TRUE(harness->tap("prev"));
  EXPECT_EQ(stamps(), 0u);
  EXPECT_FALSE(harness->find("prev"));  // back at the first picture
  ASSERT_TRUE(harness->tap("menu"));
  harness->step();
  EXPECT_EQ(scene(), "menu_magic");
  EXPECT_EQ(app->state().backButtonStatus, "rate");

  app->state().gotoLevelArr = shell::LaunchLevels({"magic", "sea"});
  goTo("magicPaint");
  auto menu = harness->find("menu");
  ASSERT_TRUE(menu);
  EXPECT_DOUBLE_EQ(menu->alpha, 0.001);
  harness->tap(Point{924, 100});  // on to the scratch listener, outside the stamp box
  EXPECT_EQ(scene(), "magicPaint");
  EXPECT_EQ(stamps(), 0u);
  EXPECT_EQ(app->state().backButtonStatus, "magicPaint");
}

TEST_F(MagicScene, TheHintGlidesUntilTheFirstTouch) {
  start({.render = false});
  goTo("magicPaint");
  const double t0 = harness->nowMs();
  harness->waitMs(activities::paint::kHintDelayMs - 20);
  EXPECT_FALSE(magic().hintCursor());
  harness->waitMs(t0 + 2000 + 20 - harness->nowMs());
  auto cursor = magic().hintCursor();
  ASSERT_TRUE(cursor);
  EXPECT_NEAR(cursor->x, 312, 1);
  harness->waitMs(t0 + 2300 - harness->nowMs());
  EXPECT_LT(cursor->x, 312);  // back-in: it pulls back first
  EXPECT_GT(cursor->y, 492);
  harness->waitMs(t0 + 3550 - harness->nowMs());
  EXPECT_DOUBLE_EQ(cursor->x, 712);
  EXPECT_DOUBLE_EQ(cursor->y, 242);
  down({512, 372});
  EXPECT_TRUE(cursor->isRemoved());
  EXPECT_FALSE(magic().hintCursor());
}

TEST_F(MagicScene, AnEarlyTouchMeansNoHint) {
  start({.render = false});
  goTo("magicPaint");
  harness->waitMs(500);
  down({512, 372});
  up({512, 372});
  harness->waitMs(4000);
  EXPECT_FALSE(magic().hintCursor());
  EXPECT_FALSE(harness->find("cursor"));
}

TEST_F(MagicScene, LeavingDuringTheGlideDropsIt) {
  start({.render = false});
  goTo("magicPaint");
  harness->waitMs(2500);
  auto cursor = magic().hintCursor();
  ASSERT_TRUE(cursor);
  goTo("menu_magic");
  EXPECT_TRUE(cursor->isRemoved());
  const double x = cursor->x;
  harness->waitMs(2000);
  EXPECT_DOUBLE_EQ(cursor->x, x);
}

TEST_F(MagicScene, ThePictureFitsAndBothFiltersComeUp) {
  start({.render = false});
  testing::internal::CaptureStderr();
  goTo("magicPaint");
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("currentHeight = 450\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("currentWidth = 750\n"), std::string::npos) << printed;
  EXPECT_NE(magic().colourPicture()->path().find("magicImg/farm_image1.jpg"), std::string::npos);
  std::set<engine::Filter::Kind> seen;
  for (int k = 0; k < 12; ++k) {
    seen.insert(engine::Filter(magic().filteredCopy()->filter).kind);
    ASSERT_TRUE(harness->tap(k % 8 < 4 ? "next" : "prev"));
    EXPECT_EQ(stamps(), 0u);
    EXPECT_EQ(magic().canvas()->record().size(), 1u);  // a fresh copy, nothing scratched
  }
  EXPECT_TRUE(seen.contains(engine::Filter::Kind::Sobel));
  EXPECT_TRUE(seen.contains(engine::Filter::Kind::Emboss));
}

class MagicPixels : public MagicScene {
 protected:
  engine::Pixels screenNow() {
    harness->step();
    auto px = renderer().captureScreen();
    EXPECT_TRUE(px) << px.error();
    return px ? *px : engine::Pixels{};
  }
};

// A stamp clears the copy where the brush is opaque, so the colour picture shows there; where
// the brush is half transparent, half the copy stays.
TEST_F(MagicPixels, AStampRevealsTheColourPicture) {
  start();
  goTo("magicPaint");
  const Point p{600, 400};
  auto picture =
      engine::loadImageFile(std::string(FENNICK_SOURCE_DIR) + "/assets/magicImg/farm_image1.jpg");
  ASSERT_TRUE(picture);
  auto brush = engine::loadImageFile(std::string(FENNICK_SOURCE_DIR) + "/assets/brush.png");
  ASSERT_TRUE(brush);
  // The picture is 750 × 450, shown at scale 1 with its top-left at (137, 147).
  auto colourAt = [&](int x, int y) { return picture->color(x - 137, y - 147); };
  const engine::Pixels before = screenNow();
  down(p);
  up(p);
  const engine::Pixels after = screenNow();

  const engine::Color want = colourAt(600, 400);
  const engine::Color got = after.color(600, 400);
  EXPECT_NEAR(got.r, want.r, 2 / 255.0);
  EXPECT_NEAR(got.g, want.g, 2 / 255.0);
  EXPECT_NEAR(got.b, want.b, 2 / 255.0);
  auto canvasPx = renderer().renderObject(*magic().canvas());
  ASSERT_TRUE(canvasPx);
  EXPECT_EQ(canvasPx->at(600, 400 - 30)[3], 0);  // the canvas is 1024 × 684 around y = 372

  // A brush pixel of about half alpha: half copy, half colour.
  const int half = brush->width / 2;
  int dx = -1;
  for (int x = half; x < brush->width; ++x)
    if (brush->at(x, half)[3] <= 128) {
      dx = x - half;
      break;
    }
  ASSERT_GT(dx, 0);
  const double a = brush->at(half + dx, half)[3] / 255.0;
  const engine::Color filtered = before.color(600 + dx, 400);
  const engine::Color colour = colourAt(600 + dx, 400);
  const engine::Color mixed = after.color(600 + dx, 400);
  EXPECT_NEAR(mixed.r, a * colour.r + (1 - a) * filtered.r, 4 / 255.0);
  EXPECT_NEAR(mixed.g, a * colour.g + (1 - a) * filtered.g, 4 / 255.0);
  EXPECT_NEAR(mixed.b, a * colour.b + (1 - a) * filtered.b, 4 / 255.0);
  // Away from the stamp the copy is untouched.
  EXPECT_EQ(after.color(300, 250), before.color(300, 250));
}

TEST_F(MagicPixels, AResumeRedrawsTheCanvasAsItWas) {
  start({.deviceScale = 2});
  goTo("magicPaint");
  down({400, 300});
  for (double x = 420; x <= 700; x += 15) move({x, 300 + (x - 400) / 3});
  up({700, 400});
  ASSERT_GT(stamps(), 10u);
  harness->step();
  auto before = renderer().renderObject(*magic().canvas());
  ASSERT_TRUE(before);
  const auto replays = renderer().stats().canvasReplays;
  app->input().deliverAppEvent(engine::AppEvent::Suspend);
  app->input().deliverAppEvent(engine::AppEvent::Resume);
  harness->step();
  EXPECT_GT(renderer().stats().canvasReplays, replays);
  auto after = renderer().renderObject(*magic().canvas());
  ASSERT_TRUE(after);
  EXPECT_LE(maxChannelDiff(*before, *after), 1);
}

}  // namespace
}  // namespace paint_test
