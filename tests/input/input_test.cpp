/*
 * Drives an Input over a Stage with made-up touches, taps, wheel turns, keys, text and app events,
 * and compares what the listeners heard with an expected list. The gesture tests call pointerDown,
 * pointerMove and pointerUp with stage coordinates, while the device tests pass SDL events to
 * handleSdlEvent, which adds viewport mapping and filtering. Listeners append to a log as they are
 * called, so the order of its entries is the order of delivery. The table tests run all their rows
 * on one fixture, so each row has to clear the objects, listeners or records that would affect the
 * next.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/display/stage.h"
#include "engine/input/hit_test.h"
#include "engine/input/release_button.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

class InputTest : public ::testing::Test {
 public:  // the case tables build through these
  // A listener that logs "name:phase" and answers `swallow`.
  void listen(const DisplayPtr& o, bool swallow = true) {
    // Captures the raw pointer on purpose: a shared_ptr held by a function stored in the object
    // itself would keep that object alive for good.
    o->onTouch = [this, o = o.get(), swallow](TouchEvent& t) {
      // Indexed by the numeric value of TouchPhase, so the order here must follow the enum.
      static const char* phases[] = {"began", "moved", "ended", "cancelled"};
      log.push_back(o->name + ":" + phases[static_cast<int>(t.phase)]);
      return swallow;
    };
  }
  // x and y are the centre: a box 50 wide at 100 spans 75 to 125. Without a parent it goes to the
  // scene layer, above the boxes made before it.
  std::shared_ptr<Rect> box(const char* name, double x, double y, double w, double h,
                            Group* parent = nullptr) {
    auto r = stage.newRect(parent, x, y, w, h);
    r->name = name;
    return r;
  }
  void screenListener() {
    // Hears every phase that reaches the screen but logs only the press, so a test using it sees
    // one entry per touch.
    input.addTouchListener([this](TouchEvent& t) {
      if (t.phase == TouchPhase::Began) log.push_back("screen:began");
      return true;
    });
  }

  // The order of these members matters: input is built from stage and clock, so both must be
  // declared before it, and it is destroyed before them.
  VirtualClock clock;
  Stage stage;
  Input input{stage, clock};
  Log log;
};

// Each case puts objects over "bottom" and touches (100, 100). A result of "bottom:began"
// therefore means that the added objects were passed over, and a list without it means that
// something above swallowed the touch.
TEST_F(InputTest, HitTestingRules) {
  struct Case {
    const char* name;
    // Builds on a fixture of "bottom" (a 200 × 200 box with a swallowing listener) under the
    // point (100, 100); returns nothing, logs what the touch reached.
    std::function<void(InputTest&)> build;
    Log want;
  } cases[] = {
      {"the topmost object takes it first",
       [](InputTest& t) { t.listen(t.box("top", 100, 100, 50, 50)); },
       {"top:began"}},
      {"an object without a listener lets it through",
       [](InputTest& t) { t.box("top", 100, 100, 50, 50); },
       {"bottom:began"}},
      {"a hidden object takes nothing",
       [](InputTest& t) {
         auto top = t.box("top", 100, 100, 50, 50);
         t.listen(top);
         top->isVisible = false;
       },
       {"bottom:began"}},
      {"a child of a hidden group takes nothing",
       [](InputTest& t) {
         auto g = t.stage.newGroup();
         t.listen(t.box("child", 100, 100, 50, 50, g.get()));
         g->isVisible = false;
       },
       {"bottom:began"}},
      {"alpha 0.001 still takes it",
       [](InputTest& t) {
         auto top = t.box("top", 100, 100, 50, 50);
         t.listen(top);
         top->alpha = 0.001;
       },
       {"top:began"}},
      {"alpha 0 takes it too (invisible veils)",
       [](InputTest& t) {
         auto top = t.box("veil", 100, 100, 50, 50);
         t.listen(top);
         top->alpha = 0;
       },
       {"veil:began"}},
      {"a touch not swallowed goes on to the next object below",
       [](InputTest& t) {
         // Made first, so it lies under "top". It swallows the touch, which is why "bottom" is
         // missing from the expected list.
         t.listen(t.box("middle", 100, 100, 80, 80), true);
         t.listen(t.box("top", 100, 100, 50, 50), false);
       },
       {"top:began", "middle:began"}},
      {"a touch outside the top object reaches the one below",
       [](InputTest& t) { t.listen(t.box("top", 300, 300, 50, 50)); },
       {"bottom:began"}},
      {"an empty group has no area",
       [](InputTest& t) {
         auto g = t.stage.newGroup();
         g->name = "empty";
         t.listen(g);
       },
       {"bottom:began"}},
      {"a group takes touches on its children, after them",
       [](InputTest& t) {
         auto g = t.stage.newGroup();
         g->name = "group";
         t.listen(g);
         // The child declines, so the touch passes to its group, which swallows it before "bottom"
         // is asked.
         t.listen(t.box("child", 100, 100, 20, 20, g.get()), false);
       },
       {"child:began", "group:began"}},
      {"a group's area is the box of its visible children",
       [](InputTest& t) {
         auto g = t.stage.newGroup();
         g->name = "group";
         t.listen(g);
         // The children span x 50 to 70 and 130 to 150. Their common box runs from 50 to 150 and
         // holds the point, though neither child does.
         t.box("left", 60, 100, 20, 20, g.get());
         t.box("right", 140, 100, 20, 20, g.get());  // (100, 100) lies between them
       },
       {"group:began"}},
      {"a group whose children are all hidden has no area",
       [](InputTest& t) {
         auto g = t.stage.newGroup();
         g->name = "group";
         t.listen(g);
         t.box("child", 100, 100, 20, 20, g.get())->isVisible = false;
       },
       {"bottom:began"}},
      {"a clipping container hides its children's touches outside its box",
       [](InputTest& t) {
         // Only 20 units wide and near (300, 300), while the child's offset of -200 puts it around
         // (100, 100). Without clipping the child would take the touch.
         auto c = t.stage.newContainer(nullptr, 20, 20);
         c->x = 300;
         c->y = 300;
         // The child reaches (100, 100) but lies outside the container's box there.
         t.listen(t.box("clipped", -200, -200, 50, 50, c.get()));
       },
       {"bottom:began"}},
      {"the overlay layer lies over the scene layer",
       [](InputTest& t) {
         // Made before the scene box, so the layer and not the order of creation decides who is on
         // top.
         t.listen(t.box("overlay", 100, 100, 50, 50, t.stage.overlayLayer().get()));
         t.listen(t.box("scene", 100, 100, 50, 50));
       },
       {"overlay:began"}},
      {"rotated and scaled objects are hit in their own box",
       [](InputTest& t) {
         // Upright, the bar spans x 125 to 135 and misses the point. Turned by 90 degrees, its
         // height of 100 lies along x from 80 to 180, and its doubled width covers y 90 to 110, so
         // the point is inside.
         auto top = t.box("top", 130, 100, 10, 100);  // a thin bar, then turned flat
         top->rotation = 90;
         top->xScale = 2;
         t.listen(top);
       },
       {"top:began"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Loops over a copy, because removeSelf changes the layer's own list of children. The copy
    // also keeps each object alive until its turn is over.
    for (auto& kid : std::vector<DisplayPtr>(stage.sceneLayer()->children())) kid->removeSelf();
    for (auto& kid : std::vector<DisplayPtr>(stage.overlayLayer()->children())) kid->removeSelf();
    log.clear();
    listen(box("bottom", 100, 100, 200, 200));
    c.build(*this);
    input.pointerDown(1, {100, 100});
    input.pointerUp(1, {100, 100});
    // The lift is logged as well, so only the presses are kept for the comparison.
    Log began;
    for (const auto& l : log)
      if (l.ends_with(":began")) began.push_back(l);
    EXPECT_EQ(began, c.want);
  }
}

TEST_F(InputTest, TouchNoObjectTakesGoesToTheScreenListener) {
  screenListener();
  // Has no listener, so it must be passed over without a log entry. "declines" lies above it and
  // answers false, which leaves the touch to the screen.
  auto passive = box("passive", 100, 100, 50, 50);
  listen(box("declines", 100, 100, 50, 50), false);
  input.pointerDown(1, {100, 100});
  EXPECT_EQ(log, (Log{"declines:began", "screen:began"}));
}

// The boxes span x 50 to 150 and 250 to 350. "b" gets the move and the lift without ever having
// had a press, and "a" is not told that the touch ended, so a listener that needs the whole touch
// has to take the focus.
TEST_F(InputTest, WithoutFocusEveryPhaseIsHitTestedAgain) {
  auto a = box("a", 100, 100, 100, 100);
  auto b = box("b", 300, 100, 100, 100);
  listen(a);
  listen(b);
  input.pointerDown(1, {100, 100});
  input.pointerMove(1, {300, 100});
  input.pointerUp(1, {300, 100});
  EXPECT_EQ(log, (Log{"a:began", "b:moved", "b:ended"}));
}

TEST_F(InputTest, FocusKeepsTheTouchAndEndsWithIt) {
  auto a = box("a", 100, 100, 100, 100);
  auto b = box("b", 300, 100, 100, 100);
  listen(b);
  a->onTouch = [&](TouchEvent& t) {
    log.push_back(std::string("a:") + (t.phase == TouchPhase::Began ? "began" : "other"));
    // Set during the press, so the move and the lift come here although they happen over "b".
    if (t.phase == TouchPhase::Began) input.setFocus(t.target);
    EXPECT_EQ(t.target, a.get());
    return true;
  };
  input.pointerDown(1, {100, 100});
  EXPECT_EQ(input.focus(), a.get());
  input.pointerMove(1, {300, 100});  // over b, still a's
  input.pointerUp(1, {300, 100});
  // The lift itself clears the focus; the listener never gives it back.
  EXPECT_EQ(input.focus(), nullptr);
  input.pointerDown(2, {300, 100});  // a new touch is hit-tested afresh
  EXPECT_EQ(log, (Log{"a:began", "a:other", "a:other", "b:began"}));
}

// Once the object that took the press is gone, the touch counts as orphaned until the finger
// lifts. Neither the object below nor the screen listener may receive the rest of it, as a move, a
// lift or a tap.
TEST_F(InputTest, TheRestOfATouchWhoseOwnerIsRemovedGoesNowhere) {
  struct Case {
    const char* name;
    bool takesFocus;    // the owner holds the focus, or only took "began"
    bool removeParent;  // its group is removed rather than the object itself
    bool duringBegan;   // removed by its own "began" (a button that changes the screen)
  } cases[] = {
      {"focused object", true, false, false},
      {"focused object's group", true, true, false},
      {"object that took began", false, false, false},
      {"its group", false, true, false},
      {"focused object removed by its own press", true, false, true},
      {"object removed by its own press", false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    auto under = box("under", 100, 100, 300, 300);
    listen(under);
    under->onTap = [&](TapEvent&) {
      log.push_back("under:tap");
      return true;
    };
    int screen = 0;
    // Counts every phase and swallows it. The id is kept because the listener refers to a local of
    // this loop round and must be removed before that local goes.
    const auto screenId = input.addTouchListener([&](TouchEvent&) { return ++screen, true; });
    auto g = stage.newGroup();
    auto a = box("a", 100, 100, 50, 50, g.get());
    // The cast gives both branches a common type, since a Group and a Rect do not convert to each
    // other.
    DisplayObject& removed = c.removeParent ? static_cast<DisplayObject&>(*g) : *a;
    a->onTouch = [&](TouchEvent& t) {
      // The focus is taken before any removal below, so the later check for a null focus shows
      // that the removal cleared it.
      if (t.phase == TouchPhase::Began && c.takesFocus) input.setFocus(t.target);
      log.push_back("a");
      if (c.duringBegan) removed.removeSelf();
      return true;
    };
    input.pointerDown(1, {100, 100});
    // For the other rows the owner goes here, between the press and the first move.
    if (!c.duringBegan) removed.removeSelf();
    EXPECT_EQ(input.focus(), nullptr);
    EXPECT_TRUE(input.isTouchOrphaned());
    input.pointerMove(1, {120, 120});
    input.pointerUp(1, {105, 105});  // close enough for a tap
    // A single "a" also shows that the removed owner itself hears nothing after its press.
    EXPECT_EQ(log, (Log{"a"})) << "never offered to what lies under the finger";
    EXPECT_EQ(screen, 0);
    input.pointerDown(1, {100, 100});  // the next touch is everyone's again
    input.pointerCancel(1);
    EXPECT_EQ(log, (Log{"a", "under:began", "under:cancelled"}));
    // The listener and "under" would otherwise still be there in the next row, adding entries and
    // holding references to variables that no longer exist.
    input.removeListener(screenId);
    under->removeSelf();
  }
}

// A spans x 50 to 150 and B 450 to 550, with a veil behind both. With LiftArea::Anywhere a press
// on A acts wherever the finger lifts, even over B. With OverButton the finger must be back over A
// at the lift, though it may leave in between. A press on the veil never makes a button act.
TEST_F(InputTest, ReleaseButtonsActOnlyForATouchThatBeganOnThem) {
  struct Case {
    const char* name;
    Point down, slideTo, up;
    LiftArea area;
    std::vector<std::string> want;
  } cases[] = {
      {"press and lift on A", {100, 100}, {110, 110}, {110, 110}, LiftArea::Anywhere, {"A"}},
      {"press A, slide off, lift anywhere",
       {100, 100},
       {300, 300},
       {300, 300},
       LiftArea::Anywhere,
       {"A"}},
      {"press A, slide onto B", {100, 100}, {500, 100}, {500, 100}, LiftArea::Anywhere, {"A"}},
      {"press A, slide off, over-button lift",
       {100, 100},
       {300, 300},
       {300, 300},
       LiftArea::OverButton,
       {}},
      {"press A, slide off and back",
       {100, 100},
       {300, 300},
       {100, 100},
       LiftArea::OverButton,
       {"A"}},
      {"press the veil, slide onto A", {300, 300}, {100, 100}, {100, 100}, LiftArea::Anywhere, {}},
      {"press the veil, slide onto B",
       {300, 300},
       {500, 100},
       {500, 100},
       LiftArea::OverButton,
       {}},
      {"press and lift on the veil", {300, 300}, {300, 300}, {300, 300}, LiftArea::Anywhere, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> acted;
    auto veil = box("veil", 0, 0, 2000, 2000);
    listen(veil);  // swallows every touch, and takes no focus
    auto a = box("A", 100, 100, 100, 100);
    auto b = box("B", 500, 100, 100, 100);
    for (auto* button : {a.get(), b.get()}) {
      // `button` is captured by value because the loop variable changes. The references to `c` and
      // `acted` hold because the buttons are removed before the row ends.
      button->onTouch = [&, button](TouchEvent& t) {
        if (releasedOnButton(input, t, c.area)) acted.push_back(button->name);
        return true;
      };
    }
    input.pointerDown(1, c.down);
    input.pointerMove(1, c.slideTo);
    input.pointerUp(1, c.up);
    EXPECT_EQ(acted, c.want);
    // Holds for every row, whether a button took the focus and gave it up at the lift or the veil
    // took the press and no focus was set.
    EXPECT_EQ(input.focus(), nullptr);
    for (auto* o : {veil.get(), a.get(), b.get()}) o->removeSelf();
  }
}

TEST_F(InputTest, AReleaseButtonUnderTheLiftOfAScreenChangingPressDoesNotAct) {
  // A button acts on press and its screen goes; the lift lands on the next screen's button.
  bool acted = false;
  auto next = box("next", 100, 100, 100, 100);
  // The short circuit keeps `acted` true once set, and the comma makes the listener swallow every
  // phase whatever the helper answers.
  next->onTouch = [&](TouchEvent& t) { return acted = acted || releasedOnButton(input, t), true; };
  auto page = stage.newGroup();
  auto press = box("press", 100, 100, 100, 100, page.get());
  press->onTouch = [&](TouchEvent& t) {
    // Removing the page orphans the touch, so the lift is not delivered to "next", although that
    // box is now the topmost one under the finger.
    if (t.phase == TouchPhase::Began) page->removeSelf();
    return true;
  };
  input.pointerDown(1, {100, 100});
  input.pointerUp(1, {100, 100});
  EXPECT_FALSE(acted);
  input.pointerDown(1, {100, 100});  // a fresh press on it does
  input.pointerUp(1, {100, 100});
  EXPECT_TRUE(acted);
}

TEST_F(InputTest, ListenerRemovingObjectsBelowDuringDispatchIsSafe) {
  auto bottom = box("bottom", 100, 100, 200, 200);
  listen(bottom);
  auto top = box("top", 100, 100, 50, 50);
  // Returns false after removing both objects, so dispatch goes on with "bottom" already gone. It
  // must skip that object and reach the screen listener; a "bottom:began" in the log would mean
  // that a removed object was still called.
  top->onTouch = [&](TouchEvent&) {
    bottom->removeSelf();
    top->removeSelf();  // drops its own listener while it runs
    return false;
  };
  screenListener();
  input.pointerDown(1, {100, 100});
  EXPECT_EQ(log, (Log{"screen:began"}));
}

// The second finger is ignored for its whole touch: its move and lift neither reach "a" nor end
// the first finger's touch.
TEST_F(InputTest, OneFingerAtATime) {
  listen(box("a", 100, 100, 400, 400));
  input.pointerDown(1, {100, 100});
  input.pointerDown(2, {150, 150});  // ignored while finger 1 is down
  input.pointerMove(2, {160, 160});
  input.pointerUp(2, {160, 160});
  input.pointerMove(1, {110, 110});
  input.pointerUp(1, {110, 110});
  input.pointerDown(2, {150, 150});  // finger 1 is up: now it counts
  EXPECT_EQ(log, (Log{"a:began", "a:moved", "a:ended", "a:began"}));
}

// Taps are found apart from touches: the veil above swallows each touch, yet the button below
// still gets the tap, because the veil has no onTap.
TEST_F(InputTest, TapsAndTheirCount) {
  auto b = box("button", 100, 100, 100, 100);
  std::vector<int> taps;
  b->onTap = [&](TapEvent& e) {
    taps.push_back(e.numTaps);
    EXPECT_EQ(e.target, b.get());
    return true;
  };
  listen(box("veil", 100, 100, 400, 400));  // takes the touches; taps are separate
  // Press times in virtual milliseconds. The second tap comes 200 ms after the first and counts as
  // 2, the third comes 800 ms after that and starts again at 1, and the last step moves one unit
  // past kTapSlop and adds nothing.
  struct Step {
    double atMs;
    Point down, up;
  } steps[] = {
      {0, {100, 100}, {110, 105}},     // small wobble: a tap
      {200, {100, 100}, {100, 100}},   // soon after: the second of a double tap
      {1000, {100, 100}, {100, 100}},  // later: a single tap again
      {2000, {100, 100}, {100 + Input::kTapSlop + 1, 100}},  // moved too far: no tap
  };
  for (const auto& s : steps) {
    clock.set(s.atMs);
    input.pointerDown(1, s.down);
    input.pointerMove(1, s.up);
    input.pointerUp(1, s.up);
  }
  input.pointerDown(1, {100, 100});
  // The finger has not moved, so only the cancel can be what prevents a tap.
  input.pointerCancel(1);  // cancelled: no tap
  EXPECT_EQ(taps, (std::vector<int>{1, 2, 1}));
}

TEST_F(InputTest, TapNoObjectTakesGoesToTheScreen) {
  int screenTaps = 0;
  input.addTapListener([&](TapEvent& e) {
    ++screenTaps;
    EXPECT_EQ(e.target, nullptr);
    return true;
  });
  auto declines = box("declines", 100, 100, 50, 50);
  // Declining hands the tap on to the screen listener, where the target is null because no object
  // took it.
  declines->onTap = [](TapEvent&) { return false; };
  input.pointerDown(1, {100, 100});
  input.pointerUp(1, {100, 100});
  EXPECT_EQ(screenTaps, 1);
}

// The larger of the two scales is used and the overflow is cut equally on both sides. At 1920 x
// 1080 the scale is 1.875, so 1080 / 1.875 = 576 of the 684 units show and the window's top left
// is at y = (684 - 576) / 2 = 54. At 1024 x 768 the visible width is 912, and the top left is at x
// = (1024 - 912) / 2 = 56.
TEST_F(InputTest, MouseAndFingersMapThroughTheFillAndCropViewport) {
  struct Case {
    const char* name;
    double w, h;
    Point window;
    Point want;
  } cases[] = {
      // 16:9 is wider than the content: scale 1920/1024, top and bottom cropped.
      {"16:9 centre", 1920, 1080, {960, 540}, {512, 342}},
      {"16:9 top left", 1920, 1080, {0, 0}, {0, (684 - 1080 / 1.875) / 2}},
      // 4:3 is narrower: scale 768/684, left and right cropped.
      {"4:3 centre", 1024, 768, {512, 384}, {512, 342}},
      {"4:3 top left", 1024, 768, {0, 0}, {(1024 - 1024 / (768.0 / 684)) / 2, 0}},
  };
  // Larger than the content on all sides, so each mapped point lands on it.
  auto target = box("all", 512, 342, 2000, 2000);
  Point got;
  target->onTouch = [&](TouchEvent& t) {
    got = {t.x, t.y};
    return true;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    input.setViewport(Viewport::fillAndCrop(c.w, c.h));
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(c.window.x);
    e.button.y = static_cast<int>(c.window.y);
    input.handleSdlEvent(e);
    EXPECT_NEAR(got.x, c.want.x, 1e-9);
    EXPECT_NEAR(got.y, c.want.y, 1e-9);
    // Ends the mouse touch first; while it is down, the finger press below would be ignored as a
    // second finger.
    e.type = SDL_MOUSEBUTTONUP;
    input.handleSdlEvent(e);

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = 1;
    f.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window, so 960 of 1920 becomes 0.5.
    f.tfinger.x = static_cast<float>(c.window.x / c.w);
    f.tfinger.y = static_cast<float>(c.window.y / c.h);
    input.handleSdlEvent(f);
    // A wider tolerance than for the mouse, since the fractions pass through float.
    EXPECT_NEAR(got.x, c.want.x, 1e-3);
    EXPECT_NEAR(got.y, c.want.y, 1e-3);
    f.type = SDL_FINGERUP;
    input.handleSdlEvent(f);
  }
}

TEST_F(InputTest, MadeUpMouseEventsFromTouchScreensAreIgnored) {
  listen(box("a", 100, 100, 100, 100));
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  // SDL marks the mouse events it makes from touches with this id. Accepting them beside the
  // finger events would deliver one touch twice.
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 100;
  input.handleSdlEvent(e);
  // An ordinary mouse again, so the button alone must be the reason for ignoring the next event.
  e.button.which = 0;
  e.button.button = SDL_BUTTON_RIGHT;  // only the left button is a finger
  input.handleSdlEvent(e);
  EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, WheelGoesToTheTopmostObjectUnderThePointer) {
  struct Case {
    const char* name;
    SDL_MouseWheelEvent wheel;
    Log want;
  };
  auto wheelAt = [](int x, int y, float dy, Uint32 direction) {
    SDL_MouseWheelEvent w{};
    w.type = SDL_MOUSEWHEEL;
    w.mouseX = x;
    w.mouseY = y;
    w.preciseY = dy;
    // The whole-number field loses the fraction: -1.5 becomes -1. The expected "list:-1.5" thus
    // shows that preciseY is the value used.
    w.y = static_cast<Sint32>(dy);
    w.direction = direction;
    return w;
  };
  const Case cases[] = {
      {"over the list", wheelAt(100, 100, -1.5f, SDL_MOUSEWHEEL_NORMAL), {"list:-1.5"}},
      {"a flipped wheel turns the same way",
       wheelAt(100, 100, 2, SDL_MOUSEWHEEL_FLIPPED),
       {"list:-2"}},
      {"a veil that takes touches covers it", wheelAt(300, 300, 1, SDL_MOUSEWHEEL_NORMAL), {}},
      {"nothing there", wheelAt(600, 600, 1, SDL_MOUSEWHEEL_NORMAL), {}},
  };
  // The window has the size of the content, so the scale is 1 and pointer positions equal stage
  // positions.
  input.setViewport(Viewport::fillAndCrop(1024, 684));
  auto list = box("list", 200, 200, 400, 400);
  // The list spans 0 to 400 both ways. At (300, 300) the veil lies over it, and although the veil
  // has no onWheel, its touch listener is enough to keep the wheel from the list.
  list->onWheel = [this](WheelEvent& w) {
    char dy[16];
    std::snprintf(dy, sizeof dy, "%g", w.dy);
    log.push_back(w.target->name + ":" + dy);
    return true;
  };
  listen(box("veil", 300, 300, 50, 50));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    SDL_Event e{};
    // SDL_Event is a union whose members begin with the type, so this copy sets e.type as well.
    e.wheel = c.wheel;
    input.handleSdlEvent(e);
    EXPECT_EQ(log, c.want);
  }
}

TEST_F(InputTest, KeysAreNamedAndOfferedNewestFirst) {
  struct Case {
    SDL_Keycode key;
    // In simulator mode the "b" key stands in for the back key; otherwise it keeps its own name.
    bool simulator;
    const char* want;
  } cases[] = {
      {SDLK_ESCAPE, false, "back"}, {SDLK_AC_BACK, false, "back"}, {SDLK_b, false, "b"},
      {SDLK_b, true, "back"},       {SDLK_a, true, "a"},           {SDLK_RETURN, false, "return"},
  };
  std::vector<std::string> heard;
  // Registered first, so it is asked last and hears only the keys that the newer listener lets
  // through.
  input.addKeyListener([&](const KeyEvent&) {
    heard.push_back("old");
    return true;
  });
  input.addKeyListener([&](const KeyEvent& k) {
    heard.push_back(k.keyName + (k.phase == KeyPhase::Down ? "/down" : "/up"));
    return k.keyName != "back";  // lets the back key through to the older listener
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    heard.clear();
    input.setSimulator(c.simulator);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = c.key;
    input.handleSdlEvent(e);
    e.key.repeat = 1;  // held down: not delivered again
    input.handleSdlEvent(e);
    e.type = SDL_KEYUP;
    e.key.repeat = 0;
    input.handleSdlEvent(e);
    const std::string name = c.want;
    // The back key is declined by the newer listener, so both hear each phase and four entries
    // result. Other keys stop at the newer one and leave two. The repeated key-down adds none in
    // either case.
    Log want = name == "back" ? Log{"back/down", "old", "back/up", "old"}
                              : Log{name + "/down", name + "/up"};
    EXPECT_EQ(heard, want);
  }
}

// Suspend and resume act as a switch: two focus losses and a move to the background give one
// Suspend, and two focus gains give one Resume. Exit, too, is heard once however often it is
// delivered.
TEST_F(InputTest, AppEventsSuspendAndResumeOnceAndCancelTheTouch) {
  std::vector<AppEvent> heard;
  input.addAppListener([&](AppEvent e) { heard.push_back(e); });
  listen(box("a", 100, 100, 100, 100));
  auto window = [&](SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    input.handleSdlEvent(e);
  };
  window(SDL_WINDOWEVENT_FOCUS_GAINED);  // at start: no resume without a suspend
  input.pointerDown(1, {100, 100});
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  SDL_Event bg{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  input.handleSdlEvent(bg);
  // The first suspend has already cancelled the touch, which accounts for the single "a:cancelled"
  // in the log.
  EXPECT_FALSE(input.isTouchDown());
  input.pointerUp(1, {100, 100});  // the finger of a cancelled touch: nothing
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  window(SDL_WINDOWEVENT_FOCUS_GAINED);
  input.deliverAppEvent(AppEvent::Exit);
  input.deliverAppEvent(AppEvent::Exit);
  EXPECT_EQ(heard, (std::vector<AppEvent>{AppEvent::Suspend, AppEvent::Resume, AppEvent::Exit}));
  EXPECT_EQ(log, (Log{"a:began", "a:cancelled"}));
}

TEST_F(InputTest, TextInputReachesTextListeners) {
  std::string typed;
  auto id = input.addTextListener([&](const TextInputEvent& t) {
    typed += t.text;
    return true;
  });
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The last two bytes form one UTF-8 character, so the text must arrive byte for byte. snprintf
  // ends it with a null inside SDL's fixed array.
  std::snprintf(e.text.text, sizeof e.text.text, "%s", "ab\xc3\xa9");
  input.handleSdlEvent(e);
  // Skips SDL and reaches the same listener. After the removal below, "d" must no longer be heard.
  input.deliverText("c");
  input.removeListener(id);
  input.deliverText("d");
  // The literal is split because a hex escape takes in all the hex digits after it, and a "c"
  // directly behind would become part of the escape.
  EXPECT_EQ(typed,
            "ab\xc3\xa9"
            "c");
}

}  // namespace
}  // namespace engine
