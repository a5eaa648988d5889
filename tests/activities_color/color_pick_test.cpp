// The palette chooser: defaults, swatches, OK once, and nothing reaching what lies below.

#include "activities/color/color_pick.h"

#include "color_rig.h"
#include "engine/anim/transitions.h"
#include "engine/display/stage.h"

namespace color_test {
namespace {

using activities::ColorPick;

// Outlasts a slide of the default tween length by 50 ms, so what follows the wait meets a dialog
// that stands still or is gone.
constexpr double kSettleMs = engine::TweenParams::kDefaultTimeMs + 50;

class ColorPickTest : public ::testing::Test {
 protected:
  ColorPick& pick() { return rig.app->module<ColorPick>(); }
  // Reads the colour the user sees: among the dialog's children it takes the image whose path ends
  // in selected_color.png. The cast gives null for children that are no image, hence the check
  // before path(). The dialog itself is used unchecked, so call this only while a palette is up.
  engine::Color previewTint() {
    auto dialog = std::dynamic_pointer_cast<engine::Group>(
        rig.app->stage().sceneLayer()->findByName("paletteDialog"));
    for (const auto& c : dialog->children()) {
      auto image = std::dynamic_pointer_cast<engine::Image>(c);
      if (image && image->path().ends_with("/selected_color.png")) return image->tint;
    }
    ADD_FAILURE() << "no preview";
    return {};
  }
  // A failed ASSERT leaves only this helper, not the test that called it; the checks after it
  // still run.
  void tapOk() { ASSERT_TRUE(rig.harness->tap("ok")); }

  Rig rig;
  Answer answer;
};

TEST_F(ColorPickTest, WithoutAColourItAnswersOpaqueRed) {
  // Only the callback is passed, so the colour comes from the defaults of show(). Answer starts at
  // -1 in r, g, b and a, so a 0 below was really delivered.
  ASSERT_TRUE(pick().show(answer.callback()));
  rig.harness->waitMs(kSettleMs);
  tapOk();
  EXPECT_EQ(answer.calls, 1);
  EXPECT_EQ(answer.r, 1);
  EXPECT_EQ(answer.g, 0);
  EXPECT_EQ(answer.b, 0);
  EXPECT_EQ(answer.a, 1);
}

TEST_F(ColorPickTest, OkWithoutASwatchGivesTheColourBackUnchanged) {
  pick().show(answer.callback(), 0.3, 0.3, 0.3, 0.5);
  rig.harness->waitMs(kSettleMs);
  const auto tint = previewTint();
  EXPECT_FLOAT_EQ(tint.r, 0.3f);
  EXPECT_FLOAT_EQ(tint.g, 0.3f);
  EXPECT_FLOAT_EQ(tint.b, 0.3f);
  tapOk();
  // Compared exactly and as doubles: the tint holds floats, and 0.3f widened to double is not 0.3,
  // so an answer read back from the preview would fail here.
  EXPECT_EQ(answer.r, 0.3);
  EXPECT_EQ(answer.g, 0.3);
  EXPECT_EQ(answer.b, 0.3);
  EXPECT_EQ(answer.a, 0.5);
}

TEST_F(ColorPickTest, EverySwatchIsReachedAtItsCentreAndSetsItsColour) {
  pick().show(answer.callback(), 0.5, 0.5, 0.5, 0.25);
  rig.harness->waitMs(kSettleMs);
  for (const auto& swatch : ColorPick::swatches()) {
    SCOPED_TRACE(swatch.name);
    // Swatch offsets count from (512, 342), the middle of the 1024 × 684 content.
    rig.touchAt({512 + swatch.offset.x, 342 + swatch.offset.y});
    // The touch alone sets current(), before any OK. The palette stays open through the loop, so
    // each swatch must also replace the colour of the one before.
    EXPECT_DOUBLE_EQ(pick().current().r, swatch.r / 255.0);
    EXPECT_DOUBLE_EQ(pick().current().g, swatch.g / 255.0);
    EXPECT_DOUBLE_EQ(pick().current().b, swatch.b / 255.0);
    EXPECT_FLOAT_EQ(previewTint().b, static_cast<float>(swatch.b / 255.0));
  }
}

TEST_F(ColorPickTest, TheLastSwatchTouchedWinsAndTheAlphaStays) {
  pick().show(answer.callback(), 0.1, 0.2, 0.3, 0.6);
  rig.harness->waitMs(kSettleMs);
  ASSERT_TRUE(rig.harness->tap("white"));
  ASSERT_TRUE(rig.harness->tap("brown"));
  tapOk();
  // Brown is 109, 43, 0 of 255, which gives about 0.427, 0.169 and 0. The swatch brings no alpha,
  // so the 0.6 given to show() must come back.
  EXPECT_DOUBLE_EQ(answer.r, 109 / 255.0);
  EXPECT_DOUBLE_EQ(answer.g, 43 / 255.0);
  EXPECT_DOUBLE_EQ(answer.b, 0);
  EXPECT_EQ(answer.a, 0.6);
}

TEST_F(ColorPickTest, ASwatchChangesNothingOnMoveOrRelease) {
  pick().show(answer.callback());
  rig.harness->waitMs(kSettleMs);
  // The centre of the grey swatch, at (688, 304).
  const engine::Point grey{512 + 176, 342 - 38};
  rig.harness->press(grey);
  // Slides onto another swatch: the focus keeps the touch on grey, and moves do nothing.
  rig.harness->moveTo({512 - 72, 342 - 78});
  rig.harness->release({512 - 72, 342 - 78});
  // 170 / 255 is the grey taken at the press; the slide to (440, 264) and the release there must
  // leave it.
  EXPECT_DOUBLE_EQ(pick().current().r, 170 / 255.0);
  EXPECT_DOUBLE_EQ(pick().current().g, 170 / 255.0);
}

TEST_F(ColorPickTest, TheVeilSwallowsEverythingOutsideTheSwatches) {
  int below = 0;
  // Covers the whole content and is made before show(), so the veil and palette come to lie above
  // it. It counts touches and taps apart from each other, as either could leak through alone.
  auto target = rig.app->stage().newRect(nullptr, 512, 342, 1024, 684);
  target->onTouch = [&](engine::TouchEvent&) {
    ++below;
    return true;
  };
  target->onTap = [&](engine::TapEvent&) {
    ++below;
    return true;
  };
  pick().show(answer.callback(), 0.2, 0.4, 0.6, 1);
  rig.harness->waitMs(kSettleMs);
  // The palette board, the preview, a corner of the veil.
  for (engine::Point p : {engine::Point{300, 500}, {699, 469}, {20, 20}, {1000, 660}}) {
    // A touch in place, then a 100 ms drag, so that presses, moves and releases are tried at the
    // same spot.
    rig.touchAt(p);
    rig.harness->drag(p, {p.x + 30, p.y + 10}, 100);
  }
  EXPECT_EQ(below, 0);
  EXPECT_DOUBLE_EQ(pick().current().g, 0.4);
  EXPECT_EQ(answer.calls, 0);
}

TEST_F(ColorPickTest, OkAnswersAtOnceAndTheObjectsGoWhenTheSlideEnds) {
  // Taken before show(), so the later counts hold whatever else the layer contains.
  const auto before = rig.sceneLayerCount();
  pick().show(answer.callback());
  rig.harness->waitMs(kSettleMs);
  EXPECT_EQ(rig.sceneLayerCount(), before + 2);  // the veil and the palette
  tapOk();
  EXPECT_EQ(answer.calls, 1);
  // Closing has two stages: isOpen() falls with the answer, while isShowing() holds until the
  // slide has ended and the objects are removed.
  EXPECT_TRUE(pick().isShowing());
  EXPECT_FALSE(pick().isOpen());
  rig.harness->waitMs(kSettleMs);
  EXPECT_FALSE(pick().isShowing());
  EXPECT_EQ(rig.sceneLayerCount(), before);
}

TEST_F(ColorPickTest, ASecondOkDuringTheSlideDoesNotAnswerAgain) {
  pick().show(answer.callback());
  rig.harness->waitMs(kSettleMs);
  tapOk();
  // One frame only, which keeps the second tap inside the slide, while the button can still be
  // tapped.
  rig.harness->step();
  tapOk();
  rig.harness->waitMs(kSettleMs);
  EXPECT_EQ(answer.calls, 1);
  EXPECT_FALSE(pick().isShowing());
}

TEST_F(ColorPickTest, ASecondShowWhileOpenIsIgnored) {
  Answer other;
  ASSERT_TRUE(pick().show(answer.callback(), 0, 1, 0, 1));
  rig.harness->step();
  EXPECT_FALSE(pick().show(other.callback(), 0, 0, 1, 1));
  rig.harness->waitMs(kSettleMs);
  // One button means the refused call built no second palette over the first.
  EXPECT_EQ(rig.harness->findAll("ok").size(), 1u);
  tapOk();
  EXPECT_EQ(answer.calls, 1);
  EXPECT_EQ(answer.g, 1);
  EXPECT_EQ(other.calls, 0);
}

TEST_F(ColorPickTest, ShowDuringTheSlideAwayOpensAFreshPalette) {
  const auto before = rig.sceneLayerCount();
  Answer second;
  // Reopens from inside the answer. This works only if the chooser has left its open state before
  // it calls back; otherwise show() would refuse as it does while open.
  pick().show([&](double, double, double, double) {
    ++answer.calls;
    EXPECT_TRUE(pick().show(second.callback(), 0, 0, 1, 1));
  });
  rig.harness->waitMs(kSettleMs);
  tapOk();
  rig.harness->waitMs(kSettleMs);
  // The old palette is gone and its slide did not take the new one with it.
  EXPECT_TRUE(pick().isOpen());
  // Two objects more than at the start: the new veil and palette, with nothing left of the old
  // pair.
  EXPECT_EQ(rig.sceneLayerCount(), before + 2);
  tapOk();
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(second.b, 1);
}

}  // namespace
}  // namespace color_test
