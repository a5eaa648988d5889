// The scroll view: rows first, the 10-unit hand-over, following the finger within limits.

#include "engine/widget/scroll_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/testing/harness.h"

namespace engine {
namespace {

constexpr double kLeft = 20, kTop = 80, kWidth = 984, kHeight = 584;
constexpr int kRows = 40;
constexpr double kRowStep = 35, kFirstRow = 10;

// A country-code list: rows that take the focus on touch down and choose on release, as
// the registration page's rows do. Touches go in through the headless harness.
class ScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HarnessOptions options;
    options.render = false;
    auto made = Harness::create(options);
    ASSERT_TRUE(made) << made.error();
    h = std::move(*made);
    Stage& stage = h->stage();
    backdrop = stage.newRect(nullptr, 512, 342, 1004, 664);
    backdrop->onTouch = [this](TouchEvent&) { return ++backdropTouches, true; };
    backdrop->onTap = [this](TapEvent&) { return ++backdropTaps, true; };
    list = ScrollView::make(stage, h->input(), nullptr, kLeft, kTop, kWidth, kHeight);
    for (int i = 0; i < kRows; ++i) {
      auto row = stage.newText(list->content().get(), "Country " + std::to_string(i), 10,
                               kFirstRow + kRowStep * i);
      row->anchorX = row->anchorY = 0;
      row->onTouch = [this, i](TouchEvent& e) {
        phases.push_back(phaseName(e.phase) + std::to_string(i));
        if (e.phase == TouchPhase::Began) h->input().setFocus(e.target);
        if (e.phase == TouchPhase::Ended) {
          chosen = i;
          h->input().setFocus(nullptr);
        }
        return true;
      };
      rows.push_back(row);
    }
  }

  static std::string phaseName(TouchPhase p) {
    switch (p) {
      case TouchPhase::Began:
        return "began";
      case TouchPhase::Moved:
        return "moved";
      case TouchPhase::Ended:
        return "ended";
      case TouchPhase::Cancelled:
        return "cancelled";
    }
    return "?";
  }

  // Screen point inside row i while the list is not scrolled.
  static Point rowPoint(int i) { return {kLeft + 30, kTop + kFirstRow + kRowStep * i + 8}; }

  // Moves the finger in steps of at most 4 units, a frame each, as a real drag arrives.
  void drag(Point from, Point to, bool release = true) {
    h->press(from);
    const double d = std::hypot(to.x - from.x, to.y - from.y);
    const int steps = std::max(1, static_cast<int>(std::ceil(d / 4)));
    for (int s = 1; s <= steps; ++s)
      h->moveTo({from.x + (to.x - from.x) * s / steps, from.y + (to.y - from.y) * s / steps});
    if (release) h->release(to);
  }

  std::unique_ptr<Harness> h;
  std::shared_ptr<Rect> backdrop;
  std::shared_ptr<ScrollView> list;
  std::vector<std::shared_ptr<Text>> rows;
  std::vector<std::string> phases;
  int chosen = -1;
  int backdropTouches = 0, backdropTaps = 0;
};

TEST_F(ScrollViewTest, TouchIsHandedOverOnceItMovesMoreThanTenUnitsVertically) {
  struct Case {
    double dx, dy;
    bool chooses;
    double scrolled;  // scrollY after the drag
  };
  const Case cases[] = {
      {0, 0, true, 0},
      {0, -5, true, 0},
      {0, -10, true, 0},
      {0, 10, true, 0},
      {60, -10, true, 0},
      {0, -11, false, -11},
      {0, 11, false, 0},  // handed over, but the top cannot move further down
      {0, -30, false, -30},
      {25, -40, false, -40},
  };
  for (const Case& c : cases) {
    list->content()->y = 0;
    chosen = -1;
    phases.clear();
    const Point from = rowPoint(5);
    drag(from, {from.x + c.dx, from.y + c.dy});
    SCOPED_TRACE("drag " + std::to_string(c.dx) + ", " + std::to_string(c.dy));
    EXPECT_EQ(chosen, c.chooses ? 5 : -1);
    EXPECT_DOUBLE_EQ(list->scrollY(), c.scrolled);
    ASSERT_FALSE(phases.empty());
    EXPECT_EQ(phases.front(), "began5");
    EXPECT_EQ(phases.back(), c.chooses ? "ended5" : "cancelled5");
    for (const std::string& p : phases) EXPECT_EQ(p.back(), '5') << "only the touched row hears it";
  }
  EXPECT_EQ(backdropTouches + backdropTaps, 0);
}

TEST_F(ScrollViewTest, MouseWheelScrollsTheListUnderThePointerWithinItsLimits) {
  const double lowest = list->minScrollY();
  h->wheel(rowPoint(3), -2);  // towards the user: further down the list
  EXPECT_DOUBLE_EQ(list->scrollY(), -2 * ScrollView::kWheelStep);
  h->wheel(rowPoint(3), 1);
  EXPECT_DOUBLE_EQ(list->scrollY(), -ScrollView::kWheelStep);
  h->wheel(rowPoint(3), -1000);
  EXPECT_DOUBLE_EQ(list->scrollY(), lowest);
  h->wheel(rowPoint(3), 1000);
  EXPECT_DOUBLE_EQ(list->scrollY(), 0);

  // Outside the box the wheel does nothing to it.
  h->wheel({kLeft + 30, kTop - 30}, -2);
  EXPECT_DOUBLE_EQ(list->scrollY(), 0);
  // Nor under a veil that takes touches over it.
  auto veil = h->stage().newRect(nullptr, 512, 342, 1024, 684);
  veil->onTouch = [](TouchEvent&) { return true; };
  h->wheel(rowPoint(3), -2);
  EXPECT_DOUBLE_EQ(list->scrollY(), 0);
  veil->removeSelf();
  h->wheel(rowPoint(3), -2);
  EXPECT_DOUBLE_EQ(list->scrollY(), -2 * ScrollView::kWheelStep);
  EXPECT_EQ(chosen, -1);
  EXPECT_TRUE(phases.empty()) << "the wheel is no touch";
}

TEST_F(ScrollViewTest, ContentFollowsTheFingerWithinItsLimits) {
  const double bottom = rows.back()->contentBounds().yMax - kTop;  // content's own bottom
  const double lowest = kHeight - bottom;
  EXPECT_NEAR(list->minScrollY(), lowest, 1e-9);

  // Mid-drag the content sits under the finger, exactly.
  drag(rowPoint(12), {rowPoint(12).x, rowPoint(12).y - 200}, false);
  EXPECT_TRUE(list->isDragging());
  EXPECT_DOUBLE_EQ(list->scrollY(), -200);
  h->release({rowPoint(12).x, rowPoint(12).y - 200});
  EXPECT_FALSE(list->isDragging());

  drag(rowPoint(14), {rowPoint(14).x, -5000});
  EXPECT_DOUBLE_EQ(list->scrollY(), lowest);
  EXPECT_NEAR(rows.back()->contentBounds().yMax, kTop + kHeight, 1e-9);
  drag(rowPoint(1), {rowPoint(1).x, 5000});
  EXPECT_DOUBLE_EQ(list->scrollY(), 0);
  EXPECT_EQ(chosen, -1);
}

TEST_F(ScrollViewTest, ScrolledRowsAreChosenWhereTheyNowAreAndClippedOnesNotAtAll) {
  drag(rowPoint(12), {rowPoint(12).x, rowPoint(12).y - 10 * kRowStep});
  ASSERT_DOUBLE_EQ(list->scrollY(), -10 * kRowStep);

  drag(rowPoint(0), rowPoint(0));
  EXPECT_EQ(chosen, 10);
  // Row 9 now sits above the box: a touch there reaches the backdrop, not the row.
  chosen = -1;
  const Point above = {rowPoint(0).x, kTop - kRowStep + 8};
  drag(above, above);
  EXPECT_EQ(chosen, -1);
  EXPECT_GT(backdropTouches, 0);
}

TEST_F(ScrollViewTest, EmptyPartsScrollAndSwallowTouchesAndTaps) {
  const Point empty = {kLeft + 700, kTop + 100};  // right of every row
  drag(empty, empty);
  drag(empty, {empty.x, empty.y - 15});  // short enough to be a tap as well
  EXPECT_DOUBLE_EQ(list->scrollY(), -15);
  EXPECT_EQ(backdropTouches + backdropTaps, 0);
  EXPECT_EQ(chosen, -1);
}

TEST_F(ScrollViewTest, TapsReachRowsUnlessTheTouchScrolled) {
  int rowTaps = 0;
  rows[3]->onTap = [&](TapEvent& e) {
    EXPECT_EQ(e.target, rows[3].get());
    return ++rowTaps, true;
  };
  drag(rowPoint(3), rowPoint(3));
  EXPECT_EQ(rowTaps, 1);
  drag(rowPoint(3), {rowPoint(3).x, rowPoint(3).y + 15});  // handed over, but within tap reach
  EXPECT_EQ(rowTaps, 1);
  EXPECT_EQ(backdropTaps, 0);
}

TEST_F(ScrollViewTest, RowMayCloseTheListWhenChosen) {
  // Choosing closes the drop-down: the list goes and its handle is dropped mid-touch.
  rows[2]->onTouch = [this](TouchEvent& e) {
    if (e.phase == TouchPhase::Began) h->input().setFocus(e.target);
    if (e.phase == TouchPhase::Ended) {
      chosen = 2;
      list->removeSelf();
      list.reset();
    }
    return true;
  };
  rows.clear();
  drag(rowPoint(2), rowPoint(2));
  EXPECT_EQ(chosen, 2);
  EXPECT_FALSE(list);
}

TEST_F(ScrollViewTest, HiddenListTakesNoTouches) {
  list->view()->isVisible = false;
  drag(rowPoint(4), {rowPoint(4).x, rowPoint(4).y - 50});
  EXPECT_EQ(chosen, -1);
  EXPECT_TRUE(phases.empty());
  EXPECT_GT(backdropTouches, 0);
  EXPECT_DOUBLE_EQ(list->scrollY(), 0);
}

}  // namespace
}  // namespace engine
