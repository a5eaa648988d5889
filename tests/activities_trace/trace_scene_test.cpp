// The trace scene: items and wrapping, colours, ink, the drawing block, the item sound,
// the menu button and drawTypes it does not know.

#include <cmath>

#include "activities/color/color_picker.h"
#include "trace_rig.h"

namespace trace_test {
namespace {

using activities::Fennick;

// A point on the slate where a moving finger leaves ink.
constexpr engine::Point kOnPad{300, 300};

// Gives an empty string for a null object as well as for one that is not an image, so a missing
// guide fails a comparison and does not crash.
std::string pathOf(const engine::DisplayPtr& object) {
  auto image = std::dynamic_pointer_cast<engine::Image>(object);
  return image ? image->path() : std::string();
}

// Needs no app: it checks the item tables against the asset folder on disk. The fixed total
// catches an item dropped from a table, which the loop alone would pass over.
TEST(TraceItems, EveryItemHasItsGuidePictureAndSound) {
  const fs::path assets = fs::path(FENNICK_SOURCE_DIR) / "assets";
  std::size_t total = 0;
  for (const auto& set : activities::traceItemSets()) {
    for (std::size_t i = 0; i < set.items.size(); ++i) {
      SCOPED_TRACE(set.drawType + " " + std::to_string(i + 1));
      EXPECT_TRUE(fs::exists(assets / set.guidePath(i)));
      EXPECT_TRUE(fs::exists(assets / set.picturePath(i)));
      EXPECT_TRUE(fs::exists(assets / set.items[i].sound));
      EXPECT_FALSE(set.items[i].label.empty());
      ++total;
    }
  }
  EXPECT_EQ(total, 92u);
  EXPECT_EQ(activities::traceItemSet("patterns")->items[3].sound, "patterns/slanting_line.mp3");
  // Indexes into a set start at 0 while the scene's itemNumber starts at 1, so the digit 0 is item
  // 1.
  EXPECT_EQ(activities::traceItemSet("number")->items[0].asset, "0");
  EXPECT_EQ(activities::traceItemSet("object")->items[9].label, "Ice Cream");
}

// Starting on item 1, prev must reach the last item, next must return to 1, and one more next must
// reach 2. Checking the guide's path as well as the number shows that the picture changed with the
// count.
TEST(TraceScene, ArrowsWrapAroundAtBothEndsForEveryDrawType) {
  for (const auto& type : drawTypes()) {
    SCOPED_TRACE(type);
    Rig rig;
    auto* scene = rig.open(type);
    ASSERT_NE(scene, nullptr);
    const std::size_t count = scene->itemCount();
    ASSERT_GT(count, 0u);
    const std::string first = pathOf(scene->guide());
    rig.touch(rig.named("prev"));
    EXPECT_EQ(scene->itemNumber(), count);
    // Only the end is compared, so anything the image path carries in front of the set's own path
    // does not matter.
    EXPECT_TRUE(pathOf(scene->guide()).ends_with(scene->itemSet()->guidePath(count - 1)));
    rig.touch(rig.named("next"));
    EXPECT_EQ(scene->itemNumber(), 1u);
    EXPECT_EQ(pathOf(scene->guide()), first);
    rig.touch(rig.named("next"));
    EXPECT_EQ(scene->itemNumber(), 2u);
    // The ink lies above everything the item change made.
    EXPECT_EQ(scene->view().children().back(), scene->drawingGroup());
  }
}

TEST(TraceScene, ItemsShowAtTheirPlacesWithTheirLabels) {
  Rig rig;
  auto* scene = rig.open("patterns");
  EXPECT_DOUBLE_EQ(scene->guide()->x, 362);
  EXPECT_DOUBLE_EQ(scene->guide()->y, 342);
  EXPECT_DOUBLE_EQ(scene->picture()->xScale, 0.65);
  EXPECT_DOUBLE_EQ(scene->picture()->x, 819);
  EXPECT_EQ(std::string(scene->label()->text), "Standing Line");
  EXPECT_DOUBLE_EQ(scene->label()->xScale, 0.9);
  EXPECT_DOUBLE_EQ(scene->label()->x, 819);
  EXPECT_DOUBLE_EQ(scene->label()->y, 472);
  // The scene sets this while it builds; leaving through the menu button changes it to "rate".
  EXPECT_EQ(rig.app->state().backButtonStatus, "trace");
}

TEST(TraceScene, EveryBuildClearNextAndPreviousDrawsANewColourInRange) {
  Rig rig;
  auto* scene = rig.open("capital");
  // Red may take the full range, but green and blue stop at 200/255, about 0.784. The 1e-12 allows
  // for rounding at that limit.
  auto inRange = [](const activities::Rgba& c) {
    return c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 200 / 255.0 + 1e-12 && c.b >= 0 &&
           c.b <= 200 / 255.0 + 1e-12;
  };
  int changes = 0;
  activities::Rgba last = scene->colour();
  EXPECT_TRUE(inRange(last));
  for (int i = 0; i < 30; ++i) {
    // The taps cycle through clear, next and prev, so the scene only moves between items 1 and 2
    // while the colour changes each time.
    rig.touch(rig.named(i % 3 == 0 ? "clear" : i % 3 == 1 ? "next" : "prev"));
    EXPECT_TRUE(inRange(scene->colour()));
    if (!(scene->colour() == last)) ++changes;
    last = scene->colour();
    // The colour button and the label show it.
    const engine::Color button = scene->colourButton()->tint;
    // The scene keeps its colour in wider numbers than the display does, so the expected value is
    // narrowed before comparing.
    EXPECT_FLOAT_EQ(button.g, static_cast<float>(last.g));
    const engine::Color label = scene->label()->color;
    EXPECT_FLOAT_EQ(label.b, static_cast<float>(last.b));
  }
  // Up to two of the thirty taps may land on the colour already shown, since a fresh draw can
  // repeat the last one.
  EXPECT_GE(changes, 28);
}

// The picker changes the scene's colour and its button at once, but the label keeps the colour it
// was made with until clear draws a new one for both.
TEST(TraceScene, APickedColourTintsTheButtonButNotTheLabelUntilClear) {
  Rig rig;
  auto* scene = rig.open("small");
  const engine::Color labelBefore = scene->label()->color;
  rig.touch(rig.named("color"));
  auto& picker = rig.app->module<activities::ColorPicker>();
  ASSERT_TRUE(picker.isOpen());
  EXPECT_EQ(picker.current().r, scene->colour().r);
  rig.harness->waitMs(600);
  // Bottom-left of the square is black whatever the hue.
  const auto square = picker.square();
  // The square's local origin is its centre and y grows downwards, so half a unit left and half a
  // unit down is the bottom-left corner.
  const engine::Point corner = square->localToContent({-picker.unit() / 2, picker.unit() / 2});
  rig.touchAt(corner);
  ASSERT_TRUE(rig.harness->tap("ok"));
  EXPECT_EQ(scene->colour().r, 0);
  EXPECT_EQ(scene->colour().g, 0);
  const engine::Color button = scene->colourButton()->tint;
  EXPECT_EQ(button.r, 0);
  const engine::Color labelAfter = scene->label()->color;
  EXPECT_EQ(labelAfter, labelBefore);
  // Ink now comes in the picked colour.
  rig.harness->waitMs(600);
  rig.harness->press(kOnPad);
  rig.harness->moveTo({kOnPad.x + 20, kOnPad.y});
  rig.harness->release({kOnPad.x + 20, kOnPad.y});
  ASSERT_FALSE(scene->drawingGroup()->children().empty());
  // A move adds its dot first and its line second, so the last child is a line.
  auto line = std::dynamic_pointer_cast<engine::Line>(scene->drawingGroup()->children().back());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(engine::Color(line->color).g, 0);
  rig.touch(rig.named("clear"));
  EXPECT_EQ(engine::Color(scene->label()->color).r, static_cast<float>(scene->colour().r));
}

// The radius is half the line width, so the dot at the end of a segment rounds it off without
// sticking out.
struct InkCase {
  std::string drawType;
  double radius, width;
};

TEST(TraceScene, EachMoveAddsADotAndALineInTheCurrentColour) {
  for (const InkCase& c : {InkCase{"capital", 15, 30}, InkCase{"object", 7, 14}}) {
    SCOPED_TRACE(c.drawType);
    Rig rig;
    auto* scene = rig.open(c.drawType);
    const auto& ink = scene->drawingGroup();
    rig.harness->press(kOnPad);
    rig.harness->moveTo({kOnPad.x + 10, kOnPad.y + 5});
    // The first move already draws, with the dot at index 0 and the line at index 1. The casts
    // below rely on that order.
    ASSERT_EQ(ink->numChildren(), 2u);
    auto dot = std::dynamic_pointer_cast<engine::Circle>(ink->children()[0]);
    auto line = std::dynamic_pointer_cast<engine::Line>(ink->children()[1]);
    ASSERT_TRUE(dot && line);
    EXPECT_DOUBLE_EQ(dot->radius, c.radius);
    // The dot sits where the finger arrived, while the line starts where it came from.
    EXPECT_DOUBLE_EQ(dot->x, kOnPad.x + 10);
    EXPECT_DOUBLE_EQ(line->strokeWidth, c.width);
    EXPECT_DOUBLE_EQ(line->x, kOnPad.x);  // from the press point
    const engine::Color colour = engine::Paint(dot->fill).color;
    EXPECT_FLOAT_EQ(colour.r, static_cast<float>(scene->colour().r));
    EXPECT_FLOAT_EQ(colour.a, 1);
    rig.harness->moveTo({kOnPad.x + 30, kOnPad.y + 5});
    // Two moves with two objects each make four; the press itself adds none.
    EXPECT_EQ(ink->numChildren(), 4u);
    rig.harness->release({kOnPad.x + 30, kOnPad.y + 5});
    rig.touch(rig.named("clear"));
    EXPECT_EQ(ink->numChildren(), 0u);
  }
}

// Ink comes from moves only, so a plain tap must leave the group empty.
TEST(TraceScene, APressAndReleaseWithoutMovingDrawsNothing) {
  Rig rig;
  auto* scene = rig.open("number");
  rig.touchAt(kOnPad);
  EXPECT_EQ(scene->drawingGroup()->numChildren(), 0u);
}

// Pressing an arrow blocks drawing until that finger lifts, wherever it lifts. Without the block a
// finger sliding from the arrow onto the slate would draw; if only a lift over the arrow ended it,
// the slate would stay dead afterwards.
TEST(TraceScene, AFingerFromAnArrowDrawsNothingAndItsLiftEndsTheBlock) {
  Rig rig;
  auto* scene = rig.open("shapes");
  rig.press(rig.named("next"));
  EXPECT_TRUE(scene->isDrawingBlocked());
  rig.harness->moveTo(kOnPad);
  rig.harness->moveTo({kOnPad.x + 40, kOnPad.y});
  EXPECT_EQ(scene->drawingGroup()->numChildren(), 0u);
  rig.release({kOnPad.x + 40, kOnPad.y});  // lifted far from the arrow
  EXPECT_FALSE(scene->isDrawingBlocked());
  rig.harness->press(kOnPad);
  rig.harness->moveTo({kOnPad.x + 10, kOnPad.y});
  // The next finger draws normally: one move, one dot and one line.
  EXPECT_EQ(scene->drawingGroup()->numChildren(), 2u);
}

// Where the next touch comes from after a stroke that the pad did not see end.
struct NextTouchCase {
  const char* name;
  engine::Point pressAt;
  std::size_t inkAdded;  // by the next touch's one move onto kNextOnPad
};

constexpr engine::Point kOffPad{720, 200};  // beside the slate, nothing there takes touches
constexpr engine::Point kNextOnPad{450, 450};

// The pad gets no release when the finger lifts outside it, so a remembered last point could
// survive into the next touch. Each case runs once with ink already drawn and once without, as the
// first finger may leave before or after its first stroke.
TEST(TraceScene, AStrokeReleasedOffThePadIsNeverJoinedToTheNextTouch) {
  for (const NextTouchCase& c : {NextTouchCase{"pressed elsewhere on the pad", {440, 440}, 2},
                                 NextTouchCase{"pressed off the pad, slid onto it", kOffPad, 0}}) {
    for (const bool drew : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (drew ? ", after a stroke" : ", after a tap"));
      Rig rig;
      auto* scene = rig.open("capital");
      const auto& ink = scene->drawingGroup();
      // The first finger leaves the pad and lifts where the pad does not see it.
      rig.harness->press(kOnPad);
      if (drew) rig.harness->moveTo({kOnPad.x + 20, kOnPad.y});
      rig.harness->moveTo(kOffPad);
      rig.harness->release(kOffPad);
      const std::size_t before = ink->numChildren();
      // The move off the pad adds nothing, so only the optional first move counts.
      ASSERT_EQ(before, drew ? 2u : 0u);

      rig.harness->press(c.pressAt);
      rig.harness->moveTo(kNextOnPad);
      // A press at 440, 440 followed by the move gives a dot and a line. A finger pressed off the
      // pad has no starting point there, so its first move onto the pad adds nothing.
      EXPECT_EQ(ink->numChildren(), before + c.inkAdded);
      // Looks only at children added by the second touch; dots fail the cast and are skipped.
      for (std::size_t i = before; i < ink->numChildren(); ++i)
        if (auto line = std::dynamic_pointer_cast<engine::Line>(ink->children()[i])) {
          EXPECT_DOUBLE_EQ(line->x, c.pressAt.x);  // from the new press, not the old finger
          EXPECT_DOUBLE_EQ(line->y, c.pressAt.y);
        }
      rig.harness->release(kNextOnPad);
    }
  }
}

// The counterpart of the test above: the finger never lifted, so its last point on the pad still
// holds and the stroke goes on from it.
TEST(TraceScene, AFingerThatLeavesThePadAndComesBackDrawsOn) {
  Rig rig;
  auto* scene = rig.open("small");
  const auto& ink = scene->drawingGroup();
  rig.harness->press(kOnPad);
  rig.harness->moveTo({kOnPad.x + 20, kOnPad.y});
  rig.harness->moveTo(kOffPad);
  rig.harness->moveTo(kNextOnPad);
  // Two objects from the move on the pad and two from the return; the step outside adds none.
  ASSERT_EQ(ink->numChildren(), 4u);
  auto line = std::dynamic_pointer_cast<engine::Line>(ink->children()[3]);
  ASSERT_TRUE(line);
  EXPECT_DOUBLE_EQ(line->x, kOnPad.x + 20);  // from where it left the pad
  rig.harness->release(kNextOnPad);
}

// The first item's sound would be due at 1000 ms, but next is pressed at about 400 ms. That must
// cancel the pending sound and start a full delay for the second item, so a.mp3 never plays and
// b.mp3 plays once.
TEST(TraceScene, TheItemSoundPlaysASecondAfterTheItemAndOnlyThenReplays) {
  Rig rig;
  auto* scene = rig.open("capital");
  const double shown = rig.harness->nowMs();
  // Before its first play the picture does nothing.
  rig.touch(scene->picture());
  rig.harness->waitMs(300);
  rig.press(rig.named("next"));  // at about +400 ms
  // Taken between press and release, because the arrow acts on the press and the new delay runs
  // from there.
  const double nextShown = rig.harness->nowMs();
  rig.release({500, 500});
  rig.harness->waitMs(1500);
  EXPECT_TRUE(rig.playTimes("big/a.mp3").empty());
  const auto plays = rig.playTimes("big/b.mp3");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_NEAR(plays[0] - nextShown, Fennick::kItemSoundDelayMs, 34);
  EXPECT_GT(plays[0], shown + Fennick::kItemSoundDelayMs);
  rig.touch(scene->picture());
  // The second play comes straight from the touch, with no further wait.
  EXPECT_EQ(rig.playTimes("big/b.mp3").size(), 2u);
}

// The picture object exists for the digit 0 but is invisible, and an invisible object takes no
// touch. The sound must still play once by its timer.
TEST(TraceScene, TheDigitZeroPictureIsHiddenAndDoesNotReplay) {
  Rig rig;
  auto* scene = rig.open("number");
  ASSERT_NE(scene->picture(), nullptr);
  EXPECT_FALSE(scene->picture()->isVisible);
  rig.harness->waitMs(1200);
  ASSERT_EQ(rig.playTimes("number/0.mp3").size(), 1u);
  // Touches by position, where the picture would be, and the count has to stay at 1.
  rig.touchAt({819, 347});
  EXPECT_EQ(rig.playTimes("number/0.mp3").size(), 1u);
  rig.touch(rig.named("next"));
  EXPECT_TRUE(scene->picture()->isVisible);
}

TEST(TraceScene, TheMenuButtonActsOnReleaseAndALaunchLinkLeavesItOut) {
  {
    Rig rig;
    rig.open("object");
    rig.press(rig.named("menu"));
    EXPECT_EQ(rig.harness->currentScene(), "fennick");
    rig.release({500, 400});  // lifted away from it: still its release
    // One more frame after the release lets the scene change take effect.
    rig.harness->step();
    EXPECT_EQ(rig.harness->currentScene(), "menu_page");
    EXPECT_EQ(rig.app->state().backButtonStatus, "rate");
  }
  {
    Rig rig;
    // Set before the scene opens, since the menu button is left out while building.
    rig.app->state().gotoLevelArr = shell::LaunchLevels({"trace", "object"});
    auto* scene = rig.open("object");
    EXPECT_EQ(scene->menuButton(), nullptr);
    EXPECT_EQ(rig.named("menu"), nullptr);
  }
}

// Names must match exactly, so "Capital" is as unknown as an empty one. With no item set there is
// no guide, no recording and no ink, and the arrows have a count of zero to wrap around. The menu
// button must remain as the way out.
TEST(TraceScene, AnUnknownDrawTypeShowsNoItemAndCrashesNothing) {
  for (const std::string type : {"", "Capital", "../etc", "paint"}) {
    SCOPED_TRACE(type);
    Rig rig;
    auto* scene = rig.open(type);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->itemCount(), 0u);
    EXPECT_EQ(scene->guide(), nullptr);
    EXPECT_EQ(scene->recording(), nullptr);
    EXPECT_EQ(rig.named("startRecording"), nullptr);
    rig.touch(rig.named("next"));
    rig.touch(rig.named("prev"));
    rig.harness->press(kOnPad);
    rig.harness->moveTo({kOnPad.x + 10, kOnPad.y});
    rig.harness->release({kOnPad.x + 10, kOnPad.y});
    // Longer than the item sound delay, so a timer started by mistake would fire within the test.
    rig.harness->waitMs(1500);
    EXPECT_EQ(scene->drawingGroup()->numChildren(), 0u);
    EXPECT_NE(rig.named("menu"), nullptr);
  }
}

TEST(TraceScene, LeavingRemovesTheScreenTheSoundAndEveryTimer) {
  Rig rig;
  // This pointer is read again after the scene is left, so the test relies on the scene object
  // outliving the change.
  auto* scene = rig.open("small");
  rig.harness->waitMs(1100);  // the item sound has loaded
  rig.harness->press(kOnPad);
  rig.harness->moveTo({kOnPad.x + 10, kOnPad.y});
  rig.harness->release({kOnPad.x + 10, kOnPad.y});
  rig.touch(rig.named("next"));  // a sound timer pending again
  rig.app->scenes().gotoScene("menu_page");
  rig.harness->step(2);
  EXPECT_EQ(scene->drawingGroup()->numChildren(), 0u);
  EXPECT_EQ(scene->view().numChildren(), 1u);  // only the (empty) drawing group stays
  EXPECT_EQ(rig.app->timers().pendingCount(), 0u);
  std::size_t disposed = 0;
  for (const auto& e : rig.audio().log())
    if (e.event == engine::VirtualAudio::Event::Dispose && e.path.ends_with("small/a.mp3"))
      ++disposed;
  // Exactly one: zero would mean the loaded sound leaked, two that it was released both by the
  // item change and by leaving.
  EXPECT_EQ(disposed, 1u);
  rig.harness->waitMs(2000);
  EXPECT_TRUE(rig.playTimes("small/b.mp3").empty());
}

TEST(TraceScene, TheMusicStopsWhenTheSceneBuilds) {
  Rig rig;
  auto sound = rig.app->audio().loadSound("big/a.mp3");
  ASSERT_TRUE(sound);
  // Loops without end, so it can only fall silent because the scene stopped it.
  rig.app->audio().play(*sound, {.channel = engine::Audio::kMusicChannel, .loops = -1});
  // Set to true first, so that finding it false afterwards proves the scene cleared it.
  rig.app->state().isSoundOn = true;
  rig.open("capital");
  EXPECT_FALSE(rig.app->audio().isChannelPlaying(engine::Audio::kMusicChannel));
  EXPECT_FALSE(rig.app->state().isSoundOn);
}

}  // namespace
}  // namespace trace_test

namespace trace_test {
namespace {

TEST(TraceScene, WhileThePickerIsUpTheSlateTakesNoInk) {
  Rig rig;
  auto* scene = rig.open("capital");
  rig.touch(rig.named("color"));
  rig.harness->waitMs(600);
  // Left of the dialog, over the pad.
  rig.harness->drag({150, 300}, {200, 320}, 200);
  rig.harness->drag({120, 500}, {200, 520}, 200);
  EXPECT_EQ(scene->drawingGroup()->numChildren(), 0u);
  // No block may remain after these drags, or later strokes would be refused.
  EXPECT_FALSE(scene->isDrawingBlocked());
}

}  // namespace
}  // namespace trace_test
