// Engine-drawn alerts through the headless harness: answers, the veil, one alert per title
// and message, and how they look.

#include "engine/native/alerts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/harness.h"

namespace engine {
namespace {

class AlertsTest : public ::testing::Test {
 protected:
  // Returns void because ASSERT_TRUE leaves the function with a plain return. Without rendering
  // the tests need only the layout and the input. The look test passes true to get pixels.
  void start(bool render) {
    HarnessOptions options;
    options.render = render;
    auto made = Harness::create(options);
    ASSERT_TRUE(made) << made.error();
    h = std::move(*made);
    alerts = std::make_unique<Alerts>(h->stage(), h->input());
    // As the engine wires it: after scene changes, before drawing.
    h->engine().frameLoop().add(FramePhase::Scenes, [this] { alerts->update(); });

    // A scene object that would notice any touch or tap reaching it.
    under = h->stage().newRect(nullptr, 0, 0, Stage::kContentWidth, Stage::kContentHeight);
    // Anchored at its top left corner, so that a rectangle placed at (0, 0) covers the whole
    // content instead of being centred on that point.
    under->anchorX = under->anchorY = 0;
    under->fill = Paint::solid(Color::rgb255(40, 160, 60));
    under->name = "scene";
    under->onTouch = [this](TouchEvent& e) {
      // Adds the comparison as 0 or 1, so a touch is counted once, at its start, however many
      // moves follow.
      underTouches += e.phase == TouchPhase::Began;
      return true;
    };
    under->onTap = [this](TapEvent&) { return ++underTaps, true; };
  }
  void SetUp() override { start(false); }

  // A missing object is reported by name and gives (0, 0), so the test goes on to its other checks
  // instead of using a null pointer.
  Point centre(const std::string& name) {
    DisplayPtr o = h->find(name);
    EXPECT_TRUE(o) << name;
    return o ? Harness::centreOf(*o) : Point{};
  }

  std::unique_ptr<Harness> h;
  std::unique_ptr<Alerts> alerts;  // goes before the engine it draws on
  std::shared_ptr<Rect> under;
  int underTouches = 0, underTaps = 0;
};

TEST_F(AlertsTest, PressedButtonAnswersItsNumberAndNothingBeneathHearsIt) {
  // Both rounds use the same title and message, so the second gets its own callback only if the
  // first alert was fully closed.
  for (int button : {1, 2}) {
    std::vector<int> answers;
    AlertHandle a =
        alerts->show("EXIT", "ARE YOU SURE?", {"NO", "YES"}, [&](int b) { answers.push_back(b); });
    h->waitMs(500);  // the app runs on under the alert
    ASSERT_TRUE(alerts->isOpen(a));
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(h->find("alertTitle"));

    ASSERT_TRUE(h->tap("alertButton" + std::to_string(button)).ok());
    EXPECT_EQ(answers, std::vector<int>{button});
    EXPECT_FALSE(alerts->isOpen(a));
    EXPECT_FALSE(h->find("alert"));
  }
  EXPECT_EQ(underTouches, 0);
  EXPECT_EQ(underTaps, 0) << "the tap after the release must not fall through the closed alert";
}

TEST_F(AlertsTest, ButtonAnswersOnlyWhenReleasedOverIt) {
  int answered = 0;
  alerts->show("Title", "Message", {"OK"}, [&](int) { ++answered; });
  const Bounds ok = h->find("alertButton1")->contentBounds();
  const double y = (ok.yMin + ok.yMax) / 2;

  // Slid off before release: no answer.
  h->drag({ok.xMin + 10, y}, {ok.xMax + 40, ok.yMin - 40}, 100);
  // The alert is still up after the unanswered release, so the bounds in ok hold for the second
  // try as well.
  EXPECT_EQ(answered, 0);
  // Slid off and back on: answered, though the release is too far away to be a tap.
  h->press({ok.xMin + 5, y});
  h->moveTo({ok.xMax + 40, y});
  h->moveTo({ok.xMax - 5, y});
  h->release({ok.xMax - 5, y});
  EXPECT_EQ(answered, 1);
  EXPECT_EQ(alerts->openCount(), 0u);
  EXPECT_EQ(underTouches + underTaps, 0);
}

TEST_F(AlertsTest, VeilSwallowsEveryTouchAndTheAlertStays) {
  int answered = 0;
  AlertHandle a = alerts->show("EXIT", "ARE YOU SURE?", {"NO", "YES"}, [&](int) { ++answered; });
  // Two points near the corners touch only the veil, the other two the panel and its title. The
  // centres are worked out once, before the first touch.
  for (Point p : {Point{5, 5}, Point{1000, 660}, centre("alertPanel"), centre("alertTitle")}) {
    h->tap(p);
    h->drag(p, {p.x + 3, p.y + 200}, 100);
  }
  EXPECT_EQ(underTouches, 0);
  EXPECT_EQ(underTaps, 0);
  EXPECT_EQ(answered, 0);
  EXPECT_TRUE(alerts->isOpen(a));
}

TEST_F(AlertsTest, OneAlertPerTitleAndMessage) {
  std::vector<std::string> calls;
  AlertHandle first = alerts->show("EXIT", "ARE YOU SURE?", {"NO", "YES"},
                                   [&](int b) { calls.push_back("first " + std::to_string(b)); });
  AlertHandle again = alerts->show("EXIT", "ARE YOU SURE?", {"NO", "YES"},
                                   [&](int b) { calls.push_back("again " + std::to_string(b)); });
  // While an alert is open, showing the same title and message returns its handle and adds
  // nothing, so openCount stays at 1.
  EXPECT_EQ(first, again);
  EXPECT_EQ(alerts->openCount(), 1u);

  AlertHandle other = alerts->show("EXIT", "Something else", {});
  EXPECT_NE(other, first);
  EXPECT_EQ(alerts->openCount(), 2u);
  EXPECT_EQ(h->findAll("alertButton1").size(), 2u) << "an alert without buttons gets an OK";
  // cancel clears the handle it is given, so a copy is needed to try the same alert a second time.
  AlertHandle otherCopy = other;
  EXPECT_TRUE(alerts->cancel(other));
  EXPECT_FALSE(alerts->cancel(otherCopy)) << "cancelling twice does nothing";

  // With the other alert cancelled, only one object is called "alertButton1" again, so the tap
  // can't hit the wrong alert.
  ASSERT_TRUE(h->tap("alertButton1").ok());
  EXPECT_EQ(calls, std::vector<std::string>{"first 1"}) << "the duplicate's callback is dropped";

  // Once closed, the same text shows anew, even from inside the callback.
  calls.clear();
  AlertHandle reopened;
  alerts->show("EXIT", "ARE YOU SURE?", {"NO", "YES"}, [&](int b) {
    calls.push_back("first " + std::to_string(b));
    // This works only if the alert is taken off the list before its callback runs. Otherwise the
    // call would count as a duplicate and hand back the handle of the alert that is closing, and
    // isOpen below would fail.
    reopened = alerts->show("EXIT", "ARE YOU SURE?", {"NO", "YES"});
  });
  ASSERT_TRUE(h->tap("alertButton1").ok());
  EXPECT_EQ(calls, std::vector<std::string>{"first 1"});
  EXPECT_TRUE(alerts->isOpen(reopened));
  EXPECT_EQ(alerts->openCount(), 1u);
}

TEST_F(AlertsTest, CancelClosesWithoutAnswer) {
  int answered = 0;
  AlertHandle a = alerts->show("Error", "No network.", {"OK"}, [&](int) { ++answered; });
  EXPECT_TRUE(alerts->cancel(a));
  EXPECT_FALSE(a);
  EXPECT_EQ(answered, 0);
  EXPECT_FALSE(h->find("alert"));
  // The middle of the content, which the panel covered a moment ago. The tap must now reach the
  // scene.
  h->tap(Point{512, 342});
  EXPECT_EQ(underTaps, 1) << "with the alert gone the scene is usable again";
}

TEST_F(AlertsTest, StaysAboveOverlaysAddedLater) {
  alerts->show("EXIT", "ARE YOU SURE?", {"NO", "YES"});
  // A message box put on the overlay after the alert.
  auto later = h->stage().newRect(h->stage().overlayLayer().get(), 512, 342, 1024, 684);
  int laterTouches = 0;
  later->onTouch = [&](TouchEvent&) { return ++laterTouches, true; };
  // The alerts move back to the front in their update, which runs once per frame. Without this
  // step the new box would still lie on top and take the taps.
  h->step();
  h->tap(Point{512, 342});
  h->tap(Point{20, 20});
  EXPECT_EQ(laterTouches, 0);
  EXPECT_EQ(underTouches, 0);

  // Removed behind the alerts' back (the overlay emptied): no longer up, and shows anew.
  h->find("alert")->removeSelf();
  // The count must follow what is really on the stage: nobody called cancel or pressed a button,
  // yet the alert is gone. A stale entry would also make the next show return a dead handle.
  EXPECT_EQ(alerts->openCount(), 0u);
  EXPECT_TRUE(alerts->isOpen(alerts->show("EXIT", "ARE YOU SURE?", {"NO", "YES"})));
}

TEST_F(AlertsTest, LongMessagesWrapInsideThePanel) {
  std::string message;
  // 60 copies of 22 characters make 1320, far more than fits on one line, so the text has to wrap
  // and the panel has to hold it.
  for (int i = 0; i < 60; ++i) message += "Something went wrong. ";
  alerts->show("A title", message, {"NO", "YES"});
  const Bounds panel = h->find("alertPanel")->contentBounds();
  for (const char* part : {"alertTitle", "alertMessage", "alertButton1", "alertButton2"}) {
    const Bounds b = h->find(part)->contentBounds();
    EXPECT_GE(b.xMin, panel.xMin) << part;
    EXPECT_LE(b.xMax, panel.xMax) << part;
    EXPECT_GE(b.yMin, panel.yMin) << part;
    EXPECT_LE(b.yMax, panel.yMax) << part;
  }
  // y grows downwards, so the message's largest y must lie above the smallest y of the button.
  EXPECT_LT(h->find("alertMessage")->contentBounds().yMax,
            h->find("alertButton1")->contentBounds().yMin);
}

class AlertLookTest : public AlertsTest {
 protected:
  // Replaces the base's SetUp rather than adding to it, so the harness is started once, with
  // rendering on.
  void SetUp() override { start(true); }
};

TEST_F(AlertLookTest, VeilDimsTheSceneUnderAWhitePanelWithBlueButtons) {
  alerts->show("EXIT", "ARE YOU SURE?", {"NO", "YES"});
  // Draws a frame with the alert in it, as the capture below reads what has been drawn.
  h->step();
  auto shot = h->engine().renderer()->captureScreen();
  ASSERT_TRUE(shot) << shot.error();
  // The picture may be larger or smaller than the content, so positions in content units are
  // multiplied by this to find their pixel.
  const double scale = shot->width / Stage::kContentWidth;
  auto at = [&](Point p) {
    return shot->color(static_cast<int>(p.x * scale), static_cast<int>(p.y * scale));
  };
  const Color corner = at({8, 8});  // the green scene under the veil
  // The veil leaves 0.6 of the scene's colour: green 160 / 255 × 0.6 is about 0.38, and red 40 /
  // 255 × 0.6 about 0.09.
  EXPECT_NEAR(corner.g, 160 / 255.0 * 0.6, 0.05);
  EXPECT_NEAR(corner.r, 40 / 255.0 * 0.6, 0.05);

  const Bounds panel = h->find("alertPanel")->contentBounds();
  const Color inPanel = at({panel.xMin + 12, (panel.yMin + panel.yMax) / 2});
  EXPECT_GT(inPanel.r, 0.95);
  EXPECT_GT(inPanel.g, 0.95);
  EXPECT_GT(inPanel.b, 0.95);

  const Bounds yes = h->find("alertButton2")->contentBounds();
  // Close to the left edge, to read the button's own colour beside the word rather than a letter.
  const Color onButton = at({yes.xMin + 8, yes.yMin + 30});
  EXPECT_GT(onButton.b, 0.8);
  EXPECT_LT(onButton.r, 0.4);
  // The button's word is drawn: some light pixels in its middle.
  bool light = false;
  // Moves on by one pixel at a time, so thin strokes aren't stepped over. The button's own red is
  // below 0.4, so a value above 0.8 must come from the lettering.
  for (double x = yes.xMin + 40; x < yes.xMax - 40; x += 1 / scale)
    light = light || at({x, (yes.yMin + yes.yMax) / 2}).r > 0.8;
  EXPECT_TRUE(light);
}

}  // namespace
}  // namespace engine
