// Engine-drawn alerts: answers, the veil, one alert per title and message.

#include "engine/native/alerts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"

namespace engine {
namespace {

Point centreOf(const DisplayObject& o) {
  const Bounds b = o.contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

class AlertsTest : public ::testing::Test {
 protected:
  AlertsTest() {
    // Something on the scene that would notice any touch or tap reaching it.
    under = stage.newRect(nullptr, 0, 0, Stage::kContentWidth, Stage::kContentHeight);
    under->anchorX = under->anchorY = 0;
    under->onTouch = [this](TouchEvent&) { return ++underTouches, true; };
    under->onTap = [this](TapEvent&) { return ++underTaps, true; };
  }

  DisplayPtr named(const std::string& name) { return stage.root().findByName(name); }

  void drag(Point from, Point to) {
    input.pointerDown(1, from);
    input.pointerMove(1, to);
    input.pointerUp(1, to);
  }
  void tap(Point at) { drag(at, at); }

  Stage stage;
  VirtualClock clock;
  Input input{stage, clock};
  Alerts alerts{stage, input};
  std::shared_ptr<Rect> under;
  int underTouches = 0, underTaps = 0;
};

TEST_F(AlertsTest, PressedButtonAnswersItsNumberAndNothingBeneathHearsIt) {
  for (int button : {1, 2}) {
    std::vector<int> answers;
    AlertHandle h =
        alerts.show("EXIT", "ARE YOU SURE?", {"NO", "YES"}, [&](int b) { answers.push_back(b); });
    ASSERT_TRUE(alerts.isOpen(h));
    EXPECT_EQ(alerts.viewOf(h)->parent()->parent(), stage.overlayLayer().get());
    EXPECT_TRUE(answers.empty()) << "showing must not wait for or invent an answer";

    auto b = named("alertButton" + std::to_string(button));
    ASSERT_TRUE(b);
    tap(centreOf(*b));
    EXPECT_EQ(answers, std::vector<int>{button});
    EXPECT_FALSE(alerts.isOpen(h));
    EXPECT_FALSE(named("alert"));
  }
  EXPECT_EQ(underTouches, 0);
  EXPECT_EQ(underTaps, 0) << "the tap after the release must not fall through the closed alert";
}

TEST_F(AlertsTest, ButtonAnswersOnlyWhenReleasedOverIt) {
  int answered = 0;
  alerts.show("Title", "Message", {"OK"}, [&](int) { ++answered; });
  auto ok = named("alertButton1");
  const Bounds box = ok->contentBounds();

  // Slid off before release: no answer.
  drag(centreOf(*ok), {box.xMax + 40, box.yMin - 40});
  EXPECT_EQ(answered, 0);
  // Released inside but further than a tap from where it went down: answered at release.
  drag({box.xMin + 5, centreOf(*ok).y}, {box.xMax - 5, centreOf(*ok).y});
  EXPECT_EQ(answered, 1);
  EXPECT_EQ(alerts.openCount(), 0u);
  EXPECT_EQ(underTouches + underTaps, 0);
}

TEST_F(AlertsTest, VeilSwallowsEveryTouchAndTheAlertStays) {
  int answered = 0;
  AlertHandle h = alerts.show("EXIT", "ARE YOU SURE?", {"NO", "YES"}, [&](int) { ++answered; });
  for (Point p : {Point{5, 5}, Point{1000, 660}, centreOf(*named("alertPanel")),
                  centreOf(*named("alertTitle"))}) {
    tap(p);
    drag(p, {p.x + 3, p.y + 200});
  }
  EXPECT_EQ(underTouches, 0);
  EXPECT_EQ(underTaps, 0);
  EXPECT_EQ(answered, 0);
  EXPECT_TRUE(alerts.isOpen(h));
}

TEST_F(AlertsTest, OneAlertPerTitleAndMessage) {
  std::vector<std::string> calls;
  AlertHandle first = alerts.show("EXIT", "ARE YOU SURE?", {"NO", "YES"},
                                  [&](int b) { calls.push_back("first " + std::to_string(b)); });
  AlertHandle again = alerts.show("EXIT", "ARE YOU SURE?", {"NO", "YES"},
                                  [&](int b) { calls.push_back("again " + std::to_string(b)); });
  EXPECT_EQ(first, again);
  EXPECT_EQ(alerts.openCount(), 1u);

  AlertHandle other = alerts.show("EXIT", "Something else", {});
  EXPECT_NE(other, first);
  EXPECT_EQ(alerts.openCount(), 2u);
  EXPECT_TRUE(named("alertButton1")) << "an alert without buttons gets an OK";
  AlertHandle otherCopy = other;
  EXPECT_TRUE(alerts.cancel(other));
  EXPECT_FALSE(alerts.cancel(otherCopy)) << "cancelling twice does nothing";

  // The first alert's callback answers. Once it is closed the same text shows anew, even
  // from inside that callback (the back key pressed again right away).
  tap(centreOf(*named("alertButton1")));
  EXPECT_EQ(calls, std::vector<std::string>{"first 1"}) << "the duplicate's callback is dropped";
  calls.clear();

  AlertHandle reopened;
  alerts.show("EXIT", "ARE YOU SURE?", {"NO", "YES"}, [&](int b) {
    calls.push_back("first " + std::to_string(b));
    reopened = alerts.show("EXIT", "ARE YOU SURE?", {"NO", "YES"});
  });
  tap(centreOf(*named("alertButton1")));
  EXPECT_EQ(calls, std::vector<std::string>{"first 1"});
  EXPECT_TRUE(alerts.isOpen(reopened));
  EXPECT_EQ(alerts.openCount(), 1u);
}

TEST_F(AlertsTest, CancelClosesWithoutAnswer) {
  int answered = 0;
  AlertHandle h = alerts.show("Error", "No network.", {"OK"}, [&](int) { ++answered; });
  EXPECT_TRUE(alerts.cancel(h));
  EXPECT_FALSE(h);
  EXPECT_EQ(answered, 0);
  EXPECT_FALSE(named("alert"));
  tap({512, 342});
  EXPECT_EQ(underTaps, 1) << "with the alert gone the scene is usable again";
}

TEST_F(AlertsTest, StaysAboveOverlaysAddedLaterAndOverTheVisibleArea) {
  alerts.show("EXIT", "ARE YOU SURE?", {"NO", "YES"});
  // A message box put on the overlay after the alert.
  auto later = stage.newRect(stage.overlayLayer().get(), 512, 342, 1024, 684);
  int laterTouches = 0;
  later->onTouch = [&](TouchEvent&) { return ++laterTouches, true; };
  stage.setVisibleArea({-100, 0, 1124, 684});  // a wider window than the content area
  alerts.update();

  tap({-50, 300});
  tap({512, 342});
  EXPECT_EQ(laterTouches, 0);
  EXPECT_EQ(underTouches, 0);
  // Removed behind the engine's back (the overlay emptied): no longer counted as up.
  named("alert")->removeSelf();
  EXPECT_EQ(alerts.openCount(), 0u);
  EXPECT_TRUE(alerts.isOpen(alerts.show("EXIT", "ARE YOU SURE?", {"NO", "YES"})));
}

TEST_F(AlertsTest, LongMessagesWrapInsideThePanel) {
  const std::string message(400, 'x');
  alerts.show("A title", message + " " + message, {"NO", "YES"});
  const Bounds panel = named("alertPanel")->contentBounds();
  for (const char* part : {"alertTitle", "alertMessage", "alertButton1", "alertButton2"}) {
    const Bounds b = named(part)->contentBounds();
    EXPECT_GE(b.xMin, panel.xMin) << part;
    EXPECT_LE(b.xMax, panel.xMax) << part;
    EXPECT_GE(b.yMin, panel.yMin) << part;
    EXPECT_LE(b.yMax, panel.yMax) << part;
  }
  EXPECT_LT(named("alertMessage")->contentBounds().yMax,
            named("alertButton1")->contentBounds().yMin);
}

}  // namespace
}  // namespace engine
