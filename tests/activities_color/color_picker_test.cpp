// The gradient picker: where a colour puts the markers, the hue along the bar, the dialog's
// size and places, and touches on the square and the bar.

#include "activities/color/color_picker.h"

#include <cmath>

#include "color_rig.h"
#include "engine/anim/transitions.h"
#include "engine/display/stage.h"

namespace color_test {
namespace {

using activities::ColorPicker;
using activities::Rgba;

constexpr double kSettleMs = engine::TweenParams::kDefaultTimeMs + 50;

TEST(PickerPlace, PutsEachColourWhereTheSquareAndBarShowIt) {
  struct Case {
    const char* name;
    double r, g, b;
    // p is the way down the bar from 0 to 1; u runs across the square from white to the full hue;
    // w runs down it from full brightness to black.
    double p, u, w;
  };
  // Brown traced: the largest channel is 0.5, so w = 1 - 0.5; the smallest is 0, so u = 1; its hue
  // (1, 0.5, 0) lies halfway between yellow at 5/6 and red at the end, so p = 11/12. White, black
  // and grey have no hue and get p = 0 and u = 0.
  const Case cases[] = {
      {"red", 1, 0, 0, 0, 1, 0},
      {"white", 1, 1, 1, 0, 0, 0},
      {"black", 0, 0, 0, 0, 0, 1},
      {"grey", 0.3, 0.3, 0.3, 0, 0, 0.7},
      {"brown", 0.5, 0.25, 0, 11.0 / 12, 1, 0.5},
      {"magenta", 1, 0, 1, 1.0 / 6, 1, 0},
      {"blue", 0, 0, 1, 2.0 / 6, 1, 0},
      {"cyan", 0, 1, 1, 3.0 / 6, 1, 0},
      {"green", 0, 1, 0, 4.0 / 6, 1, 0},
      {"yellow, a tie: r counts as the largest", 1, 1, 0, 5.0 / 6, 1, 0},
      {"pale blue", 0.5, 0.5, 1, 2.0 / 6, 0.5, 0},
      {"dark teal", 0, 0.4, 0.2, (3 + 0.5) / 6, 1, 0.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto place = activities::pickerPlaceOf(c.r, c.g, c.b);
    EXPECT_NEAR(place.p, c.p, 1e-12);
    EXPECT_NEAR(place.u, c.u, 1e-12);
    EXPECT_NEAR(place.w, c.w, 1e-12);
  }
}

TEST(HueAtDepth, BlendsTheTwoStopsAroundThePoint) {
  // Six stretches of 40 units run from red through magenta, blue, cyan, green and yellow back to
  // red.
  const double s = 240, l = s / 6;
  struct Case {
    double depth;
    std::optional<Rgba> hue;
  };
  // Depth 20 is half of the first stretch, red to magenta, so blue is 0.5. Above the bar the
  // answer stays red, but from s on there is none; just short of s it still is red.
  const Case cases[] = {
      {-10, Rgba{1, 0, 0, 1}},      {0, Rgba{1, 0, 0, 1}},     {l / 2, Rgba{1, 0, 0.5, 1}},
      {l, Rgba{1, 0, 1, 1}},        {3 * l, Rgba{0, 1, 1, 1}}, {5.5 * l, Rgba{1, 0.5, 0, 1}},
      {s - 1e-9, Rgba{1, 0, 0, 1}}, {s, std::nullopt},         {s + 50, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    const auto hue = activities::hueAtDepth(c.depth, s);
    // Must stop the test on a mismatch, since the lines below read both optionals.
    ASSERT_EQ(hue.has_value(), c.hue.has_value());
    if (!hue) continue;
    EXPECT_NEAR(hue->r, c.hue->r, 1e-6);
    EXPECT_NEAR(hue->g, c.hue->g, 1e-6);
    EXPECT_NEAR(hue->b, c.hue->b, 1e-6);
  }
}

TEST(ColorPickerSize, FollowsTheVisibleAreaOfTheScreen) {
  struct Case {
    int width, height;
    double unit, visibleHeight;
  };
  // The unit is 0.4 of the visible height. 1920 / 1024 = 1.875 and 1080 / 1.875 = 576 units, so S
  // = 230.4. The 1024 × 768 screen is taller in proportion, yet the height stays at the content's
  // 684 and S at 273.6.
  for (const Case& c :
       {Case{1024, 684, 273.6, 684}, Case{1920, 1080, 230.4, 576}, Case{1024, 768, 273.6, 684}}) {
    SCOPED_TRACE(c.width);
    // The screen size is fixed when the app is made, so a new rig is needed for each case.
    Rig rig({.render = false, .width = c.width, .height = c.height});
    auto& picker = rig.app->module<ColorPicker>();
    // Without a callback the dialog must still open, and OK below must still close it.
    picker.show(nullptr);
    EXPECT_NEAR(picker.unit(), c.unit, 1e-9);
    // Read before any frame has passed, so this is the starting place of the slide.
    EXPECT_NEAR(picker.dialog()->y, 342 + c.visibleHeight, 1e-9);  // starts below the screen
    EXPECT_EQ(picker.dialog()->alpha, 0);
    rig.harness->waitMs(kSettleMs);
    // At rest the dialog sits 0.075 S left of and above the middle: for S = 273.6 that is 20.52
    // units, so x = 491.48.
    EXPECT_NEAR(picker.dialog()->x, 512 - 0.075 * c.unit, 1e-9);
    EXPECT_NEAR(picker.dialog()->y, 342 - 0.075 * c.unit, 1e-9);
    ASSERT_TRUE(rig.harness->tap("ok"));
    // About halfway through the slide out: the dialog is already below the middle but not yet
    // removed.
    rig.harness->waitMs(kSettleMs / 2);
    EXPECT_GT(picker.dialog()->y, 342);
    rig.harness->waitMs(kSettleMs);
    EXPECT_FALSE(picker.isShowing());
  }
}

class ColorPickerTest : public ::testing::Test {
 protected:
  ColorPicker& picker() { return rig.app->module<ColorPicker>(); }
  // Opens and waits out the slide, so that points computed afterwards match the resting dialog. An
  // earlier dialog must be gone first, or show() refuses.
  void open(double r, double g, double b, double a = 1) {
    ASSERT_TRUE(picker().show(answer.callback(), r, g, b, a));
    rig.harness->waitMs(kSettleMs);
  }
  // A point of the square, in its own centred units of S.
  engine::Point onSquare(double u, double v) {
    // u and v run from -0.5 to 0.5 inside the square, with (0.5, -0.5) the top right corner;
    // larger values give points outside it.
    const double s = picker().unit();
    return picker().square()->localToContent({u * s, v * s});
  }
  // The bar's column lies at 0.65 S in the dialog's own coordinates; v = -0.5 is its top and 0.5
  // its bottom.
  engine::Point onBar(double v) {
    return picker().dialog()->localToContent({0.65 * picker().unit(), v * picker().unit()});
  }

  Rig rig;
  Answer answer;
};

TEST_F(ColorPickerTest, OkRightAfterOpeningGivesTheColourBackExactly) {
  for (const Rgba& c :
       {Rgba{0.3, 0.3, 0.3, 0.5}, Rgba{1, 0, 0, 1}, Rgba{0.123, 0.456, 0.789, 0.2}}) {
    open(c.r, c.g, c.b, c.a);
    ASSERT_TRUE(rig.harness->tap("ok"));
    // Exact equality: an untouched colour must come back as given, not recomputed from the marker
    // places, which could round it.
    EXPECT_EQ(answer.r, c.r);
    EXPECT_EQ(answer.g, c.g);
    EXPECT_EQ(answer.b, c.b);
    EXPECT_EQ(answer.a, c.a);
    // Lets the dialog go away, as the next open() would otherwise be refused.
    rig.harness->waitMs(kSettleMs);
  }
  EXPECT_EQ(answer.calls, 3);
  // Nothing given: opaque red.
  open(1, 0, 0);
  EXPECT_EQ(picker().current(), (Rgba{1, 0, 0, 1}));
}

TEST_F(ColorPickerTest, TheMarkersStartAtTheColour) {
  open(0.5, 0.25, 0);
  const double s = picker().unit();
  // Brown has u = 1 and w = 0.5, which is the right edge at half height. Its p of 11/12 puts the
  // bar marker at 5/12 S below the middle.
  EXPECT_NEAR(picker().squareMarker()->x, s / 2, 1e-9);
  EXPECT_NEAR(picker().squareMarker()->y, 0, 1e-9);
  EXPECT_NEAR(picker().barNode()->y, -s / 2 + 11.0 / 12 * s, 1e-9);
  const engine::Color preview = engine::Paint(picker().preview()->fill).color;
  EXPECT_FLOAT_EQ(preview.g, 0.25f);
  // Red sits at the clamped top of the bar, so the square's hue drifts a little.
  rig.harness->tap("ok");
  rig.harness->waitMs(kSettleMs);
  open(1, 0, 0);
  EXPECT_NEAR(picker().barNode()->y, -s / 2 + 0.015 * s, 1e-9);
  // The marker stops 0.015 S from the bar's end. Blue climbs from 0 to 1 over a sixth of the bar,
  // so 0.015 × 6 = 0.09.
  EXPECT_NEAR(picker().hue().b, 0.09, 1e-9);
}

TEST_F(ColorPickerTest, APressAtTheMarkerGivesTheSameColourBack) {
  open(0.5, 0.25, 0, 0.7);
  rig.touchAt(onSquare(0.5, 0));
  // A press computes the colour anew from the marker and hue, hence the tolerance; alpha takes no
  // part in that and stays exact.
  EXPECT_NEAR(picker().current().r, 0.5, 1e-6);
  EXPECT_NEAR(picker().current().g, 0.25, 1e-6);
  EXPECT_NEAR(picker().current().b, 0, 1e-6);
  EXPECT_EQ(picker().current().a, 0.7);
  rig.harness->tap("ok");
  EXPECT_NEAR(answer.g, 0.25, 1e-6);
}

TEST_F(ColorPickerTest, DraggingOffTheSquareStopsTheMarkerAtItsEdge) {
  open(0, 0, 1);
  const double s = picker().unit();
  rig.down(onSquare(0.2, 0.2));
  rig.move(onSquare(0.3, 1.2));  // below the square
  // The touch keeps steering after it leaves the square, with its place held to the edge: the
  // bottom row is black whatever the hue.
  EXPECT_NEAR(picker().squareMarker()->y, s / 2, 1e-6);
  EXPECT_NEAR(picker().current().r, 0, 1e-9);
  EXPECT_NEAR(picker().current().b, 0, 1e-9);
  rig.move(onSquare(-1, -1));  // far up and left: white
  rig.up(onSquare(-1, -1));
  EXPECT_NEAR(picker().squareMarker()->x, -s / 2, 1e-6);
  // The hue is blue, so red and green at 1 can only mean the white corner.
  EXPECT_NEAR(picker().current().r, 1, 1e-9);
  EXPECT_NEAR(picker().current().g, 1, 1e-9);
}

TEST_F(ColorPickerTest, TheBarSetsTheHueAndItsReleaseOnlyMovesTheMarker) {
  open(0, 0, 1);
  const double s = picker().unit();
  // In this corner the picked colour equals the hue itself, so changes of the bar show directly in
  // current().
  rig.touchAt(onSquare(0.5, -0.5));  // full colour, top right
  rig.down(onBar(0));                // the middle: cyan
  EXPECT_NEAR(picker().hue().g, 1, 1e-6);
  EXPECT_NEAR(picker().current().g, 1, 1e-6);
  EXPECT_NEAR(picker().current().r, 0, 1e-6);
  rig.move(onBar(0.9));  // past the bottom: the hue keeps its last value inside
  // The marker is held 0.015 S short of the bottom end, just as at the top.
  EXPECT_NEAR(picker().barNode()->y, s / 2 - 0.015 * s, 1e-6);
  const Rgba before = picker().current();
  // At -0.2 the bar lies between magenta and blue, so a release that also set the hue would change
  // the colour compared below.
  rig.up(onBar(-0.2));
  EXPECT_NEAR(picker().barNode()->y, -0.2 * s, 1e-6);
  EXPECT_EQ(picker().current(), before);
}

TEST_F(ColorPickerTest, ACancelledTouchEndsLikeARelease) {
  open(0, 1, 0);
  rig.down(onSquare(0, 0));
  // The same pointer id as in rig.down(), so this ends that very touch; input must then hold no
  // focus.
  rig.app->input().pointerCancel(1);
  rig.harness->step();
  EXPECT_EQ(rig.app->input().focus(), nullptr);
  // A new move without a press does nothing.
  const Rgba before = picker().current();
  // This place differs from the one pressed, so a picker still following the finger would show
  // another colour.
  rig.move(onSquare(0.4, 0.4));
  EXPECT_EQ(picker().current(), before);
}

TEST_F(ColorPickerTest, OkAnswersOnceAndASecondShowWhileOpenIsIgnored) {
  open(0.2, 0.4, 0.6);
  Answer other;
  EXPECT_FALSE(picker().show(other.callback(), 1, 1, 1));
  ASSERT_TRUE(rig.harness->tap("ok"));
  rig.harness->step();
  // The result is left unchecked, since only the number of answers matters here.
  rig.harness->tap("ok");
  rig.harness->waitMs(kSettleMs);
  EXPECT_EQ(answer.calls, 1);
  EXPECT_EQ(other.calls, 0);
  EXPECT_FALSE(picker().isShowing());
}

TEST_F(ColorPickerTest, NothingBelowTheDialogGetsATouch) {
  int below = 0;
  // Made before open(), so the dialog comes to lie above it.
  auto target = rig.app->stage().newRect(nullptr, 512, 342, 1024, 684);
  target->onTouch = [&](engine::TouchEvent&) { return ++below, true; };
  target->onTap = [&](engine::TapEvent&) { return ++below, true; };
  open(0.2, 0.4, 0.6);
  // A corner, a point low on the screen and one 0.4 S beneath the square. The last depends on the
  // dialog's resting place, so open() must come first.
  for (engine::Point p : {engine::Point{40, 40}, {512, 640}, onSquare(0, 0.9) /* the panel */})
    rig.harness->drag(p, {p.x + 20, p.y + 5}, 100);
  // In the bar's column but 0.15 S under its end: taps must be stopped there too, not only drags.
  rig.harness->tap(
      picker().dialog()->localToContent({0.65 * picker().unit(), 0.65 * picker().unit()}));
  EXPECT_EQ(below, 0);
}

}  // namespace
}  // namespace color_test
