// Paint: strokes on the board, the tools and arrows, and the flattening into work files:
// the threshold, the files kept, the page unchanged in pixels, and the 50 ms window.

#include "activities/paint/paint.h"

#include <fstream>

#include "activities/color/color_pick.h"
#include "activities/paint/run_state.h"
#include "paint_fixture.h"

namespace paint_test {
namespace {

using activities::paint::Paint;
using engine::Point;

class PaintScene : public PaintTest {
 protected:
  Paint& paint() { return current<Paint>(); }
  void down(Point p) {
    app->input().pointerDown(1, p);
    harness->step();
  }
  void up(Point p) {
    app->input().pointerUp(1, p);
    harness->step();
  }
  // Samples over the board, every one at a new point, rows starting at `row`; answers
  // where it ended. A frame passes every `perFrame` samples and at the end (negative: none).
  Point scribble(int moves, double row = 0, int perFrame = 100) {
    Point p;
    for (int k = 1; k <= moves; ++k) {
      p = {170.0 + (k % 68) * 10, 190.0 + std::fmod((k / 68) * 7 + row, 360) + (k % 2) * 3};
      app->input().pointerMove(1, p);
      if (perFrame > 0 && k % perFrame == 0) harness->step();
    }
    if (perFrame >= 0) harness->step();
    return p;
  }
  // Press, moves and release, all on the board.
  void stroke(int moves, double row = 0) {
    down({165, 185 + row});
    up(scribble(moves, row));
  }
  // The same between two frames, inside the 50 ms before a swap.
  void quickStroke(int moves, double row = 0) {
    app->input().pointerDown(1, {165, 185 + row});
    app->input().pointerUp(1, scribble(moves, row, -1));
  }
  bool workFile(int n) { return fs::exists(temp("paintWork" + std::to_string(n) + ".png")); }
  engine::Pixels page() {
    harness->step();
    auto px = renderer().captureRegion(activities::paint::kWorkArea);
    EXPECT_TRUE(px) << px.error();
    return px ? *px : engine::Pixels{};
  }
};

TEST_F(PaintScene, MoreThanAThousandDabsAreFlattenedIntoAWorkFile) {
  start();
  goTo("paint");
  EXPECT_EQ(app->state().backButtonStatus, "paint");
  stroke(1000);
  EXPECT_EQ(paint().dabCount(), 1000);
  EXPECT_FALSE(workFile(1));

  down({300, 300});
  testing::internal::CaptureStderr();
  up(scribble(1001, 50));
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("#line1 = 2001\n"), std::string::npos) << printed;
  EXPECT_TRUE(workFile(1));
  EXPECT_TRUE(paint().flatteningPending());
  EXPECT_FALSE(paint().flattenedImage());
  harness->waitMs(60);
  EXPECT_FALSE(paint().flatteningPending());
  ASSERT_TRUE(paint().flattenedImage());
  EXPECT_EQ(paint().inkObjects(), 0u);
  EXPECT_EQ(paint().dabCount(), 0);
  EXPECT_DOUBLE_EQ(paint().flattenedImage()->contentWidth(), 750);
  // The lines stay over the paint.
  auto& view = app->scenes().current()->view();
  EXPECT_EQ(view.children().back(), paint().outline());
}

TEST_F(PaintScene, OnlyTheTwoNewestWorkFilesAreKept) {
  start();
  goTo("paint");
  for (int i = 0; i < 2; ++i) {
    stroke(1001);
    harness->waitMs(60);
  }
  EXPECT_TRUE(workFile(1));
  EXPECT_TRUE(workFile(2));
  goTo("menu_paint");
  goTo("paint");  // the counter lasts the run
  stroke(1001);
  harness->waitMs(60);
  EXPECT_FALSE(workFile(1));
  EXPECT_TRUE(workFile(2));
  EXPECT_TRUE(workFile(3));
  EXPECT_EQ(app->module<activities::paint::RunState>().flattenings, 3);
}

// The page looks the same before the flattening and after the swap, at both screen scales.
TEST_F(PaintScene, FlatteningKeepsThePaintingWithinOnePerChannel) {
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    TearDown();
    start({.deviceScale = scale});
    goTo("paint");
    stroke(600, 0);
    ASSERT_TRUE(harness->tap("eraser"));
    stroke(200, 200);
    ASSERT_TRUE(harness->tap("clear"));  // back to the colour, on a clean page
    stroke(700, 10);
    ASSERT_TRUE(harness->tap("eraser"));
    down({300, 300});
    const Point end = scribble(400, 100);
    // The tool marker's glow reaches over the page's top edge until the first flattening
    // covers it; the painting is what must stay.
    paint().marker()->isVisible = false;
    const engine::Pixels before = page();
    up(end);
    ASSERT_TRUE(workFile(1));
    harness->waitMs(60);
    ASSERT_TRUE(paint().flattenedImage());
    const engine::Pixels after = page();
    EXPECT_EQ(after.width, static_cast<int>(750 * scale));
    EXPECT_LE(maxChannelDiff(before, after), 1);
    if (std::getenv("PAINT_DUMP")) {
      (void)engine::savePng(before, "/tmp/h7/before.png");
      (void)engine::savePng(after, "/tmp/h7/after.png");
    }
    auto file = engine::loadImageFile(temp("paintWork1.png"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->width, static_cast<int>(750 * scale));
    EXPECT_EQ(file->height, static_cast<int>(430 * scale));
  }
}

TEST_F(PaintScene, DabsMadeWhileTheSwapWaitsAreKept) {
  start();
  goTo("paint");
  stroke(1001);
  ASSERT_TRUE(paint().flatteningPending());
  quickStroke(5, 200);
  // A second flattening cannot start while one is pending.
  quickStroke(1001, 100);
  EXPECT_TRUE(paint().flatteningPending());
  EXPECT_FALSE(workFile(2));
  harness->waitMs(60);
  ASSERT_TRUE(paint().flattenedImage());
  EXPECT_EQ(paint().inkObjects(), 2u * 1006);
  EXPECT_EQ(paint().dabCount(), 1006);
  // Those count towards the next one.
  down({500, 400});
  up({500, 400});
  EXPECT_TRUE(workFile(2));
}

TEST_F(PaintScene, ClearArrowsAndExitCancelThePendingSwap) {
  start();
  goTo("paint");
  stroke(1001);
  ASSERT_TRUE(harness->tap("clear"));
  harness->waitMs(100);
  EXPECT_FALSE(paint().flattenedImage());  // the page stays empty
  EXPECT_EQ(paint().inkObjects(), 0u);

  stroke(1001);
  ASSERT_TRUE(harness->tap("next"));
  harness->waitMs(100);
  EXPECT_FALSE(paint().flattenedImage());

  stroke(1001);
  goTo("menu_paint");
  harness->waitMs(200);
  EXPECT_EQ(scene(), "menu_paint");
  EXPECT_TRUE(workFile(3));  // written, never shown; nothing older was deleted
  EXPECT_TRUE(workFile(1));
}

TEST_F(PaintScene, AWorkFileThatCannotBeWrittenOrReadKeepsTheDabs) {
  start();
  goTo("paint");
  fs::create_directories(temp("paintWork1.png"));  // the write fails
  stroke(1001);
  EXPECT_FALSE(paint().flatteningPending());
  EXPECT_EQ(paint().inkObjects(), 2002u);
  EXPECT_EQ(app->module<activities::paint::RunState>().flattenings, 0);

  fs::remove(temp("paintWork1.png"));
  stroke(3);
  ASSERT_TRUE(workFile(1));
  std::ofstream(temp("paintWork1.png"), std::ios::trunc) << "not a picture";
  harness->waitMs(60);
  EXPECT_FALSE(paint().flattenedImage());
  EXPECT_EQ(paint().inkObjects(), 2008u);
  EXPECT_EQ(paint().dabCount(), 1004);
  // The next release tries again and shows the new file.
  down({500, 400});
  up({500, 400});
  harness->waitMs(60);
  EXPECT_TRUE(paint().flattenedImage());
  EXPECT_EQ(paint().inkObjects(), 0u);
}

TEST_F(PaintScene, StrokesBelongToTheTouchThatBeganOnTheBoard) {
  start({.render = false});
  goTo("paint");
  down({512, 572});  // the frame's margin, outside the board
  up(scribble(5));
  EXPECT_EQ(paint().inkObjects(), 0u);

  // Off the board and back on without lifting: one line joins the two points.
  down({300, 300});
  app->input().pointerMove(1, {320, 300});
  app->input().pointerMove(1, {320, 590});  // below the board: not seen
  app->input().pointerMove(1, {400, 590});
  app->input().pointerMove(1, {400, 500});  // back on
  harness->step();
  EXPECT_EQ(paint().dabCount(), 2);
  EXPECT_EQ(paint().lastLine(), (std::pair<Point, Point>{{320, 300}, {400, 500}}));
  up({400, 590});  // released off the board: the next touch starts afresh

  const int before = paint().dabCount();
  down({512, 572});  // a new touch from the margin slides on
  app->input().pointerMove(1, {512, 400});
  app->input().pointerMove(1, {530, 400});
  harness->step();
  up({530, 400});
  EXPECT_EQ(paint().dabCount(), before);
}

TEST_F(PaintScene, AStrokeReleasedOffTheBoardFlattensAtTheNextRelease) {
  start();
  goTo("paint");
  down({200, 220});
  scribble(1001);
  app->input().pointerMove(1, {512, 620});
  up({512, 620});  // off the board
  EXPECT_FALSE(workFile(1));
  down({600, 400});
  up({600, 400});
  EXPECT_TRUE(workFile(1));
}

TEST_F(PaintScene, ToolsBringBackTheColourButtonsColour) {
  start({.render = false});
  goTo("paint");
  const engine::Color start = paint().paintColour();
  ASSERT_TRUE(harness->tap("eraser"));
  EXPECT_EQ(paint().paintColour(), (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(paint().marker()->x, 350);
  ASSERT_TRUE(harness->tap("clear"));
  EXPECT_EQ(paint().paintColour(), start);
  EXPECT_EQ(paint().marker()->x, 500);
  ASSERT_TRUE(harness->tap("eraser"));
  ASSERT_TRUE(harness->tap("next"));
  EXPECT_EQ(paint().paintColour(), start);
  EXPECT_EQ(paint().marker()->x, 500);

  ASSERT_TRUE(harness->tap("eraser"));
  ASSERT_TRUE(harness->tap("color"));
  EXPECT_EQ(paint().paintColour(), start);
  ASSERT_TRUE(app->module<activities::ColorPick>().isOpen());
  harness->waitMs(600);
  ASSERT_TRUE(harness->tap("brown"));
  ASSERT_TRUE(harness->tap("ok"));
  const engine::Color brown = engine::Color::rgb255(109, 43, 0);
  EXPECT_EQ(paint().paintColour(), brown);
  EXPECT_EQ(paint().marker()->x, 500);
  EXPECT_EQ(engine::Color(std::static_pointer_cast<engine::Image>(harness->find("color"))->tint),
            brown);
}

TEST_F(PaintScene, ArrowsStepThroughTheThemeWithoutWrapping) {
  start({.render = false});
  app->state().paintType = "character";
  goTo("paint");
  EXPECT_FALSE(harness->find("prev"));
  for (int k = 2; k <= 6; ++k) {
    ASSERT_TRUE(harness->tap("next"));
    EXPECT_NE(paint().outline()->path().find("paintImg/character" + std::to_string(k) + ".png"),
              std::string::npos);
  }
  EXPECT_FALSE(harness->find("next"));
  EXPECT_TRUE(harness->find("prev"));

  app->state().paintType = "nonsense";  // keeps the list
  goTo("menu_paint");
  goTo("paint");
  EXPECT_NE(paint().outline()->path().find("paintImg/character1.png"), std::string::npos);
}

TEST_F(PaintScene, TheFirstVisitPaintsPetsInAStartColour) {
  start({.render = false});
  goTo("paint");
  EXPECT_NE(paint().outline()->path().find("paintImg/pets1.png"), std::string::npos);
  const engine::Color c = paint().paintColour();
  const engine::Color starts[] = {
      engine::Color::rgb255(154, 0, 220), engine::Color::rgb255(255, 0, 250),
      engine::Color::rgb255(0, 199, 255), engine::Color::rgb255(0, 255, 34),
      engine::Color::rgb255(255, 229, 0), engine::Color::rgb255(255, 34, 0)};
  EXPECT_NE(std::find(std::begin(starts), std::end(starts), c), std::end(starts));
}

TEST_F(PaintScene, MenuButtonAndLaunchLink) {
  start({.render = false});
  goTo("paint");
  ASSERT_TRUE(harness->tap("menu"));
  harness->step();
  EXPECT_EQ(scene(), "menu_paint");
  EXPECT_EQ(app->state().backButtonStatus, "rate");
  app->state().gotoLevelArr = shell::LaunchLevels({"paint", "pets"});
  goTo("paint");
  auto menu = harness->find("menu");
  ASSERT_TRUE(menu);
  EXPECT_DOUBLE_EQ(menu->alpha, 0.001);
  harness->tap(Point{924, 100});
  harness->step();
  EXPECT_EQ(scene(), "paint");
}

}  // namespace
}  // namespace paint_test
