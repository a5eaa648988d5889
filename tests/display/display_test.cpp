/*
 * Checks where display objects end up on screen and how the object tree behaves when they are
 * moved, removed or outlive their stage. Objects are made through the stage and held as shared
 * pointers; bounds are asked for right after a property is written, with no update step in
 * between. The stage gets its image and text sizes from callbacks, so no image files or fonts are
 * needed. Geometry and Tree are two names for one fixture, and each test gets a new stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/stage.h"

namespace engine {
namespace {

// A stage whose images are all 100 x 50 and whose texts are 10 units per character.
struct Fixture : ::testing::Test {
  Fixture() {
    // The return type is spelled out because the lambda returns a plain Size where the probe has
    // to give a Result.
    stage.setImageProbe([](const std::string&) -> Result<Size> { return Size{100, 50}; });
    stage.setTextMeasurer([](const std::string& t, const TextStyle& s) {
      return Size{10.0 * t.size(), s.fontSize};
    });
  }
  Stage stage;
};

void expectBounds(const Bounds& b, double x0, double y0, double x1, double y1) {
  EXPECT_NEAR(b.xMin, x0, 1e-9);
  EXPECT_NEAR(b.yMin, y0, 1e-9);
  EXPECT_NEAR(b.xMax, x1, 1e-9);
  EXPECT_NEAR(b.yMax, y1, 1e-9);
}

using Geometry = Fixture;

TEST_F(Geometry, AnchorsScalesAndParents) {
  auto img = stage.newImage(nullptr, "x.png");
  ASSERT_TRUE(img);
  img->x = 200;
  img->y = 100;
  // The default anchor is the centre, so a 100 x 50 image at (200, 100) reaches 50 to each side
  // and 25 up and down.
  expectBounds(img->contentBounds(), 150, 75, 250, 125);

  img->anchorX = 0;
  img->anchorY = 1;
  // Anchor 0 puts the left edge on x and anchor 1 puts the bottom edge on y: the box runs right
  // from 200 and up from 100.
  expectBounds(img->contentBounds(), 200, 50, 300, 100);

  img->xScale = -2;  // mirrored: the box flips to the left of the anchor
  expectBounds(img->contentBounds(), 0, 50, 200, 100);

  auto g = stage.newGroup();
  g->x = 10;
  g->yScale = 2;
  // The image keeps its own x and y, which now count inside the group: x 0..200 moves by 10 to
  // 10..210, and y 50..100 doubles to 100..200.
  g->insert(img);
  expectBounds(img->contentBounds(), 10, 100, 210, 200);
  expectBounds(g->contentBounds(), 10, 100, 210, 200);
}

TEST_F(Geometry, RotationTurnsClockwise) {
  auto r = stage.newRect(nullptr, 0, 0, 40, 10);
  // With both anchors at 0 the top left corner lies on the rect's origin, the point it turns
  // about.
  r->anchorX = 0;
  r->anchorY = 0;
  r->rotation = 90;
  // The far end of the rect's top edge goes from (40, 0) to (0, 40) on a y-down screen.
  const Point far = r->localToContent({40, 0});
  EXPECT_NEAR(far.x, 0, 1e-9);
  EXPECT_NEAR(far.y, 40, 1e-9);
  const Point back = r->contentToLocal(far);
  EXPECT_NEAR(back.x, 40, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST_F(Geometry, EmptyGroupHasNoAreaAndContainerClipsBounds) {
  auto g = stage.newGroup();
  EXPECT_TRUE(g->contentBounds().empty());
  // Not even its own origin counts as a hit.
  EXPECT_FALSE(g->hitsLocalPoint({0, 0}));

  auto c = stage.newContainer(nullptr, 100, 100);
  c->x = 500;
  c->y = 300;
  stage.newRect(c.get(), 0, 0, 1000, 1000);
  // The container is centred on (500, 300), so it covers 50 to each side; the far larger child
  // does not widen it.
  expectBounds(c->contentBounds(), 450, 250, 550, 350);
}

TEST_F(Geometry, LinesGrowFromTheirFirstPoint) {
  auto l = stage.newLine(nullptr, {10, 10}, {20, 10});
  l->strokeWidth = 4;
  l->append({20, 30});
  EXPECT_EQ(l->points().size(), 3u);
  // The points span 10..20 by 10..30, and half of the stroke width, 2, is added on every side.
  expectBounds(l->contentBounds(), 8, 8, 22, 32);
}

TEST_F(Geometry, TextIsSizedByItsMeasurer) {
  TextStyle style;
  style.fontSize = 20;
  auto t = stage.newText(nullptr, "hello", 100, 100, style);
  EXPECT_DOUBLE_EQ(t->width(), 50);
  t->text = "hi";
  // Two characters at 10 units each: the width follows the new text at once.
  EXPECT_DOUBLE_EQ(t->width(), 20);
}

using Tree = Fixture;

TEST_F(Tree, OrderFrontBackAndMoving) {
  auto g = stage.newGroup();
  auto a = stage.newRect(g.get(), 0, 0, 1, 1);
  auto b = stage.newRect(g.get(), 0, 0, 1, 1);
  auto c = stage.newRect(g.get(), 0, 0, 1, 1);
  a->name = "a";
  b->name = "b";
  c->name = "c";
  // Joins the names in child order, which runs from back to front: toFront moves a child to the
  // end of the string.
  auto names = [&] {
    std::string s;
    for (const auto& ch : g->children()) s += ch->name;
    return s;
  };
  EXPECT_EQ(names(), "abc");
  a->toFront();
  EXPECT_EQ(names(), "bca");
  a->toBack();
  EXPECT_EQ(names(), "abc");

  // Moving to another group is not a removal.
  auto other = stage.newGroup();
  other->insert(b);
  EXPECT_EQ(names(), "ac");
  EXPECT_EQ(b->parent(), other.get());
  EXPECT_FALSE(b->isRemoved());
  // The search from the root goes down through groups, since b now sits inside another one.
  EXPECT_EQ(stage.root().findByName("b"), b);
}

TEST_F(Tree, RemovalReachesChildrenAndObservers) {
  std::vector<std::string> removed;
  stage.addRemovalObserver([&](DisplayObject& o) { removed.push_back(o.name); });
  auto g = stage.newGroup();
  g->name = "g";
  auto a = stage.newRect(g.get(), 0, 0, 1, 1);
  a->name = "a";
  // Set only so that the test can see removal drop it.
  a->onTouch = [](TouchEvent&) { return true; };
  g->removeSelf();
  g->removeSelf();                                           // a second removal does nothing
  EXPECT_EQ(removed, (std::vector<std::string>{"a", "g"}));  // children first
  EXPECT_TRUE(a->isRemoved());
  EXPECT_FALSE(a->hasListener());
  // indexOf gives the number of children when the object is not among them, so equality here means
  // "not found".
  EXPECT_EQ(stage.sceneLayer()->indexOf(g.get()), stage.sceneLayer()->numChildren());
  // A removed object cannot come back.
  stage.sceneLayer()->insert(a);
  EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(Tree, WritesThatChangeNothingLeaveTheDisplayUnchanged) {
  auto r = stage.newRect(nullptr, 5, 5, 10, 10);
  const auto before = displayGeneration();
  // Both writes repeat the value the rect already has; 1 is the default alpha.
  r->x = 5;
  r->alpha = 1;
  EXPECT_EQ(displayGeneration(), before);
  r->x += 1;
  EXPECT_GT(displayGeneration(), before);
}

TEST(TreeLifetime, ChildOutlivingItsStageCanStillBeRemoved) {
  std::shared_ptr<Rect> kept;
  {
    Stage stage;
    // The pointer to the new group ends with this statement, but the stage still holds the group.
    // When the stage goes, only the rect survives, and its links to parent and stage have to be
    // cleared or they would dangle.
    kept = stage.newRect(stage.newGroup().get(), 0, 0, 1, 1);
  }
  EXPECT_EQ(kept->parent(), nullptr);
  EXPECT_EQ(kept->stage(), nullptr);
  kept->removeSelf();
  EXPECT_TRUE(kept->isRemoved());
}

TEST_F(Tree, MissingImageIsNull) {
  // Replaces the fixture's probe with one that fails; newImage reports that as a null pointer, not
  // as an object without a size.
  stage.setImageProbe([](const std::string& p) -> Result<Size> { return Error{"no " + p}; });
  EXPECT_EQ(stage.newImage(nullptr, "missing.png"), nullptr);
}

}  // namespace
}  // namespace engine
