/*
 * Exercises the harness that tests use to act as a user: it places named boxes on a stage, then
 * finds, taps and drags them, sends keys and text, and steps time in whole frames. Each
 * HarnessTest case gets its own harness without rendering, and listeners record what reached the
 * app. The last test needs no harness and runs a table of addresses through the web address check.
 */
#include "engine/testing/harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class HarnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto made = Harness::create({.render = false});
    // A fatal failure in SetUp keeps googletest from running the test body, so no test meets a
    // null h.
    ASSERT_TRUE(made) << made.error();
    h = std::move(*made);
  }
  std::shared_ptr<Rect> box(const char* name, double x, double y, Group* parent = nullptr) {
    auto r = h->stage().newRect(parent, x, y, 100, 100);
    r->name = name;
    return r;
  }
  std::unique_ptr<Harness> h;
};

TEST_F(HarnessTest, FindsTheTopmostVisibleObjectByName) {
  // Three objects share one name, each drawn above the one before. Hiding the top one uncovers the
  // next.
  auto low = box("twin", 100, 100);
  auto g = h->stage().newGroup();
  auto high = box("twin", 300, 100, g.get());
  auto overlay = box("twin", 500, 100, h->stage().overlayLayer().get());
  EXPECT_EQ(h->find("twin"), overlay);
  overlay->isVisible = false;
  EXPECT_EQ(h->find("twin"), high);
  g->isVisible = false;  // hidden through its parent
  EXPECT_EQ(h->find("twin"), low);
  EXPECT_EQ(h->findAll("twin").size(), 1u);
  EXPECT_EQ(h->find("nobody"), nullptr);
}

TEST_F(HarnessTest, TapByNameHitsTheCentreAndDragMovesInSteps) {
  auto button = box("button", 200, 150);
  // With its anchor at the top left, the box covers x 200 to 300 and y 150 to 250, so the tap must
  // land at 250, 200.
  button->anchorX = 0;  // centre of what it shows, not its anchor point
  button->anchorY = 0;
  std::vector<TouchPhase> phases;
  std::vector<Point> points;
  button->onTouch = [&](TouchEvent& t) {
    // Takes the focus so that later phases keep arriving once the drag has left the box, whose
    // right edge is at x = 300.
    if (t.phase == TouchPhase::Began) h->input().setFocus(t.target);
    phases.push_back(t.phase);
    points.push_back({t.x, t.y});
    return true;
  };
  int taps = 0;
  button->onTap = [&](TapEvent&) {
    ++taps;
    return true;
  };
  ASSERT_TRUE(h->tap("button"));
  EXPECT_EQ(taps, 1);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0].x, 250, 0.5);
  EXPECT_NEAR(points[0].y, 200, 0.5);
  EXPECT_FALSE(h->tap("missing"));

  phases.clear();
  points.clear();
  h->drag({250, 200}, {550, 200}, 100);  // 100 ms: 6 moves
  // Began, six moves and Ended make 8. The 300 units split into steps of 50, so the first move is
  // at 250 + 50 = 300.
  ASSERT_EQ(phases.size(), 8u);
  EXPECT_EQ(phases.front(), TouchPhase::Began);
  EXPECT_EQ(phases[1], TouchPhase::Moved);
  EXPECT_EQ(phases.back(), TouchPhase::Ended);
  EXPECT_NEAR(points[1].x, 300, 0.5);
  EXPECT_NEAR(points.back().x, 550, 0.5);
  EXPECT_EQ(taps, 1);  // a drag is no tap
}

TEST_F(HarnessTest, WaitStepsWholeFrames) {
  const auto f0 = h->engine().frameCount();
  h->waitMs(100);
  EXPECT_EQ(h->engine().frameCount() - f0, 6u);
  // Counts from frame zero, so the frames before the wait must have added exactly kFrameMs each as
  // well.
  EXPECT_NEAR(h->nowMs(), static_cast<double>(f0 + 6) * Engine::kFrameMs, 1e-9);
}

TEST_F(HarnessTest, KeysTextAndLinks) {
  std::vector<std::string> keys;
  h->input().addKeyListener([&](const KeyEvent& k) {
    keys.push_back(k.keyName + (k.phase == KeyPhase::Down ? "+" : "-"));
    return true;
  });
  std::string typed;
  h->input().addTextListener([&](const TextInputEvent& t) {
    typed += t.text;
    return true;
  });
  ASSERT_TRUE(h->key("back"));
  ASSERT_TRUE(h->key("a"));
  EXPECT_FALSE(h->key("no such key"));
  h->type("hello world");
  // Neither the unknown key name nor the typed text may leave a key event here.
  EXPECT_EQ(keys, (std::vector<std::string>{"back+", "back-", "a+", "a-"}));
  EXPECT_EQ(typed, "hello world");

  EXPECT_TRUE(h->engine().urlOpener().open("https://example.org/page"));
  EXPECT_FALSE(h->engine().urlOpener().open("file:///etc/passwd"));
  // The opener records the refused address too, so a test can see what the app tried to open.
  EXPECT_EQ(h->urlOpener().opened,
            (std::vector<std::string>{"https://example.org/page", "file:///etc/passwd"}));
}

TEST_F(HarnessTest, UnhandledBackKeyEndsTheRunAfterTheExitEvent) {
  std::vector<AppEvent> events;
  h->input().addAppListener([&](AppEvent e) { events.push_back(e); });
  // No key listener takes the key, so it becomes an exit request, and the event arrives before
  // run() is even called.
  ASSERT_TRUE(h->key("back"));
  EXPECT_TRUE(h->engine().exitRequested());
  EXPECT_EQ(events, std::vector<AppEvent>{AppEvent::Exit});
  EXPECT_EQ(h->engine().run(), 0);  // the loop ends at once
}

TEST(WebUrls, OnlyHttpAndHttpsWithAHost) {
  // The scheme may be in either case, and a user part, a numeric port or a bracketed IPv6 host is
  // accepted. A trailing newline spoils an otherwise good address.
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://example.org", true},
      {"HTTP://example.org/a?b=c", true},
      {"https://", false},
      {"ftp://example.org", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://example.org/\n", false},
      {"", false},
      {"https:///path", false},  // no host
      {"http://?q=1", false},
      {"http://exa mple.org", false},  // blanks
      {"https://user@example.org:8080/x", true},
      {"https://example.org:80a/", false},  // a port is digits
      {"http://[::1]:3000/", true},
  };
  for (const auto& c : cases) EXPECT_EQ(isWebUrl(c.url), c.ok) << c.url;
}

}  // namespace
}  // namespace engine
