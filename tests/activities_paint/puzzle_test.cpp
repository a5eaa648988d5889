// The puzzle: its rules, the cut into quarter files (in pixels), the fly-in, dragging and
// snapping, and the star bursts.

#include "activities/paint/puzzle.h"

#include "activities/paint/puzzle_rules.h"
#include "activities/paint/star_bursts.h"
#include "paint_fixture.h"

namespace paint_test {
namespace {

using activities::paint::Puzzle;
using engine::Bounds;
using engine::Point;

Bounds box(Point c, double w, double h) {
  return {c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2};
}

TEST(PuzzleRules, SnapsWithinHalfAPieceOfTheTarget) {
  const double w = 225, h = 150;
  const Point t{300, 200};
  struct Case {
    double dx, dy;
    bool snaps;
  } cases[] = {{0, 0, true},           {w / 2, 0, true},      {-w / 2, h / 2, true},
               {w / 2 + 1, 0, false},  {0, h / 2 + 1, false}, {0, -h / 2 - 1, false},
               {-w / 2 - 1, 0, false}, {w / 2, h / 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    EXPECT_EQ(activities::paint::isInnerOverlap(box({t.x + c.dx, t.y + c.dy}, w, h), box(t, w, h)),
              c.snaps);
  }
  EXPECT_FALSE(activities::paint::isInnerOverlap(Bounds{}, box(t, w, h)));
}

TEST(PuzzleRules, ClampKeepsPartOfThePieceOnScreen) {
  const double hw = 100, hh = 60;
  struct Case {
    Point in, out;
  } cases[] = {{{-900, 300}, {0, 300}},
               {{2000, 300}, {1024, 300}},
               {{500, -900}, {500, 40}},
               {{500, 2000}, {500, 644}},
               {{500, 300}, {500, 300}}};
  for (const Case& c : cases) {
    const Point got = activities::paint::clampPieceCentre(c.in, hw, hh);
    EXPECT_EQ(got, c.out);
  }
  // Dragged far left, the right edge stops at x = 100; far down, the top edge at y = 584.
  EXPECT_EQ(activities::paint::clampPieceCentre({-900, 0}, hw, hh).x + hw, 100);
  EXPECT_EQ(activities::paint::clampPieceCentre({0, 2000}, hw, hh).y - hh, 584);
}

TEST(PuzzleRules, FitAndArrows) {
  struct Fit {
    double w, h, s;
  } fits[] = {{750, 450, 1}, {1500, 900, 0.5}, {600, 600, 0.75}, {900, 750, 0.6}};
  for (const Fit& f : fits) EXPECT_DOUBLE_EQ(activities::paint::fitScale(f.w, f.h), f.s);

  auto prev = engine::Rect::make(10, 10), next = engine::Rect::make(10, 10);
  struct Arrows {
    int index, n;
    bool prev, next;
  } rows[] = {{1, 5, false, true}, {1, 1, false, false}, {5, 5, true, false}, {3, 5, true, true}};
  for (const Arrows& r : rows) {
    activities::paint::updatePictureArrows(prev.get(), next.get(), r.index, r.n);
    EXPECT_EQ(bool(prev->isVisible), r.prev) << r.index << "/" << r.n;
    EXPECT_EQ(bool(next->isVisible), r.next) << r.index << "/" << r.n;
  }
  EXPECT_EQ(activities::paint::stepIndex(5, 1, 5), 5);
  EXPECT_EQ(activities::paint::stepIndex(1, -1, 5), 1);
}

// Every star's motion lies within the ranges of its burst and branch.
TEST(PuzzleRules, StarMotionsStayInTheirRanges) {
  using activities::paint::Burst;
  engine::Random random(7);
  const Bounds picture{137, 147, 887, 597};
  int bigKept = 0, smallKept = 0, big = 0, small = 0;
  for (int k = 0; k < 4000; ++k) {
    const Burst burst = k % 2 ? Burst::One : Burst::Two;
    const auto m = activities::paint::planStar(random, burst, picture);
    ASSERT_GE(m.image, 1);
    ASSERT_LE(m.image, 4);
    ASSERT_TRUE(picture.contains(m.startX, m.startY));
    ASSERT_EQ(m.startX, std::floor(m.startX));
    ASSERT_TRUE(m.startScale == 0.5 || m.startScale == 0.2);
    const double dx = std::abs(m.endX - m.startX), dy = std::abs(m.endY - m.startY);
    if (burst == Burst::One) {
      EXPECT_LE(dx, 80);
      EXPECT_GE(dy, 2);
      EXPECT_LE(dy, 100);
      EXPECT_GE(m.rotation, 0);
      EXPECT_LE(m.rotation, 460);
      EXPECT_GE(m.time, 700);
      EXPECT_LE(m.time, 2000);
      EXPECT_LE(m.delay, 100);
      EXPECT_EQ(m.easing, engine::Easing::Linear);
    } else if (m.startScale == 0.5) {
      ++big;
      EXPECT_GE(dx, 100);
      EXPECT_LE(dx, 500);
      EXPECT_GE(dy, 2);
      EXPECT_LE(dy, 400);
      EXPECT_LE(std::abs(m.rotation), 960);
      EXPECT_GE(m.delay, 600);
      EXPECT_LE(m.delay, 1000);
      EXPECT_EQ(m.easing, engine::Easing::InBack);
      if (m.keepsScale) {
        ++bigKept;
        EXPECT_EQ(m.endScale, 0.5);
        EXPECT_GT(m.endY, m.startY);
        EXPECT_GE(m.time, 900);
      }
      // Turning and heading agree: right and down or left and up turn one way.
      const bool right = m.endX > m.startX, down = m.endY > m.startY;
      if (m.rotation != 0) {
        EXPECT_EQ(m.rotation > 0, right == down) << m.rotation;
      }
      EXPECT_GE(m.time, 700);
      EXPECT_LE(m.time, 1800);
    } else {
      ++small;
      EXPECT_GE(m.endX, m.startX);
      EXPECT_LE(m.endX, 924);
      EXPECT_LE(std::abs(m.rotation), 960);
      EXPECT_GE(m.time, 500);
      EXPECT_LE(m.time, 1800);
      EXPECT_GE(m.delay, 300);
      EXPECT_LE(m.delay, 800);
      EXPECT_GE(dy, 2);
      EXPECT_LE(dy, 100);
      if (m.keepsScale) {
        ++smallKept;
        EXPECT_EQ(m.endScale, 0.2);
        EXPECT_GT(m.endY, m.startY);
        EXPECT_LE(dy, 60);
      }
    }
    EXPECT_GE(m.endScale, 0.1);
    EXPECT_LE(m.endScale, 2.0);
  }
  // A quarter of the big stars keep their scale (and head down); a quarter of the small.
  EXPECT_NEAR(double(bigKept) / big, 0.25, 0.05);
  EXPECT_NEAR(double(smallKept) / small, 0.25, 0.05);
}

class PuzzleScene : public PaintTest {
 protected:
  Puzzle& puzzle() { return current<Puzzle>(); }
  // Past the cut and the fly-in: every piece rests near the centre.
  void waitForPieces() { harness->waitMs(500 + 3200); }
  Point centre(int i) {
    const auto& o = *puzzle().pieces()[i - 1].object;
    return {o.x, o.y};
  }
  // Near the top-left corner, which the pieces fanned out after it leave uncovered.
  Point grip(int i) {
    const Bounds b = puzzle().pieces()[i - 1].object->contentBounds();
    return {b.xMin + 20, b.yMin + 15};
  }
  // Drags piece i so that its centre ends at `to`.
  void dragPiece(int i, Point to) {
    const Point from = grip(i), c = centre(i);
    const Point end{from.x + to.x - c.x, from.y + to.y - c.y};
    harness->press(from);
    harness->moveTo({(from.x + end.x) / 2, (from.y + end.y) / 2});
    harness->moveTo(end);
    harness->release(end);
  }
  void solve() {
    for (int i = 1; i <= 4; ++i)
      dragPiece(
          i, activities::paint::quarterCentre(i, puzzle().fittedWidth(), puzzle().fittedHeight()));
  }
  engine::Pixels picture(const std::string& name) {
    auto p = engine::loadImageFile(std::string(FENNICK_SOURCE_DIR) + "/assets/magicImg/" + name +
                                   ".jpg");
    EXPECT_TRUE(p) << p.error();
    return p ? *p : engine::Pixels{};
  }
  engine::Pixels quarterFile(int i) {
    auto p = engine::loadImageFile(temp("part" + std::to_string(i) + ".png"));
    EXPECT_TRUE(p) << p.error();
    return p ? *p : engine::Pixels{};
  }
};

TEST_F(PuzzleScene, QuarterFilesHoldTheFourQuartersOfThePicture) {
  start();
  app->state().puzzleType = "sea";
  goTo("puzzle");
  harness->waitMs(100);
  EXPECT_FALSE(fs::exists(temp("part1.png")));  // the cut waits 500 ms
  waitForPieces();
  const engine::Pixels whole = picture("sea_image1");
  ASSERT_EQ(whole.width, 750);
  const int qw = 375, qh = 225;
  const Point corner[4] = {{0, 0}, {375, 0}, {0, 225}, {375, 225}};
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const engine::Pixels part = quarterFile(i);
    ASSERT_EQ(part.width, qw);
    ASSERT_EQ(part.height, qh);
    for (int j = 1; j <= 4; ++j) {
      const engine::Pixels expected =
          cropPixels(whole, int(corner[j - 1].x), int(corner[j - 1].y), qw, qh);
      if (i == j)
        EXPECT_LT(meanDiff(part, expected), 1.5);
      else
        EXPECT_GT(meanDiff(part, expected), 4);
    }
    // What the piece shows is that file.
    auto shown = renderer().renderObject(*puzzle().pieces()[i - 1].object);
    ASSERT_TRUE(shown);
    EXPECT_LT(meanDiff(*shown, part), 1.5);
  }

  // The next picture is cut into fresh files, and the pieces show them, not the old ones.
  const engine::Pixels oldPart1 = quarterFile(1);
  ASSERT_TRUE(harness->tap("next"));
  waitForPieces();
  const engine::Pixels newPart1 = quarterFile(1);
  EXPECT_GT(meanDiff(oldPart1, newPart1), 4);
  EXPECT_LT(meanDiff(newPart1, cropPixels(picture("sea_image2"), 0, 0, qw, qh)), 1.5);
  auto shown = renderer().renderObject(*puzzle().pieces()[0].object);
  ASSERT_TRUE(shown);
  EXPECT_LT(meanDiff(*shown, newPart1), 1.5);
}

TEST_F(PuzzleScene, QuartersAreWrittenAtTheScreensResolution) {
  start({.deviceScale = 2});
  goTo("puzzle");
  waitForPieces();
  const engine::Pixels part = quarterFile(4);
  EXPECT_EQ(part.width, 750);
  EXPECT_EQ(part.height, 450);
  EXPECT_DOUBLE_EQ(puzzle().pieces()[3].object->contentWidth(), 375);
}

TEST_F(PuzzleScene, AQuarterThatCannotBeWrittenComesFromMemory) {
  start();
  // A folder where the file should go: the write fails.
  fs::create_directories(temp("part2.png"));
  goTo("puzzle");
  waitForPieces();
  const auto& piece = puzzle().pieces()[1].object;
  ASSERT_TRUE(piece);
  EXPECT_EQ(piece->kind(), engine::Kind::Container);
  auto shown = renderer().renderObject(*piece);
  ASSERT_TRUE(shown);
  EXPECT_LT(meanDiff(*shown, cropPixels(picture("fairyland1"), 375, 0, 375, 225)), 1.5);
}

// Leaving keeps none of its pictures: the textures are those of the scene shown, the decoded
// pictures kept are within the cache's small budget, and the freed memory goes back.
TEST_F(PuzzleScene, LeavingKeepsNoneOfItsPictures) {
  start();
  goTo("back");
  harness->waitMs(500);
  const std::size_t texturesBefore = renderer().pictureTextureCount();
  goTo("puzzle");
  waitForPieces();
  ASSERT_TRUE(harness->tap("next"));
  harness->waitMs(1000);
  const auto releases = app->scenes().memoryReleases();

  goTo("back");
  harness->waitMs(500);
  EXPECT_EQ(renderer().pictureTextureCount(), texturesBefore);
  EXPECT_LE(renderer().imageCache().bytes(), engine::ImageCache::kDefaultBudget);
  EXPECT_GT(app->scenes().memoryReleases(), releases);
}

TEST_F(PuzzleScene, ControlsAreInertDuringTheCut) {
  start();
  goTo("puzzle");
  EXPECT_TRUE(puzzle().controlsInert());
  // The background covers the controls while the cut runs; a press there does nothing.
  harness->tap(Point{924, 100});
  EXPECT_EQ(scene(), "puzzle");
  harness->tap(Point{929, 342});
  EXPECT_EQ(puzzle().pictureFile(), "magicImg/fairyland1.jpg");
  harness->waitMs(520);
  EXPECT_FALSE(puzzle().controlsInert());
  ASSERT_TRUE(harness->find("next"));
  EXPECT_FALSE(harness->find("prev"));  // the first picture
}

TEST_F(PuzzleScene, PiecesFlyInWithTheirSounds) {
  start();
  goTo("puzzle");
  harness->waitMs(500);
  harness->step();
  ASSERT_TRUE(puzzle().pieces()[0].object);
  const double made = harness->nowMs();
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(centre(i), activities::paint::pieceStart(i));
  harness->waitMs(3150);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(centre(i), activities::paint::pieceRest(i));
  const auto thumps = plays("sounds/image_down2.mp3");
  ASSERT_EQ(thumps.size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(thumps[k] - made, 1400 + 400 * k, 20);
}

TEST_F(PuzzleScene, AnArrowDuringTheFlyInDropsTheOldPictureAndItsSounds) {
  start();
  goTo("puzzle");
  harness->waitMs(500 + 1500);  // one thump so far
  ASSERT_EQ(plays("image_down2.mp3").size(), 1u);
  const auto oldPiece = puzzle().pieces()[0].object;
  ASSERT_TRUE(harness->tap("next"));
  EXPECT_TRUE(oldPiece->isRemoved());
  harness->waitMs(1000);  // through the new cut; the new pieces are not yet moving
  EXPECT_EQ(plays("image_down2.mp3").size(), 1u);
}

TEST_F(PuzzleScene, PressingAFlyingPieceStopsItsFlight) {
  start();
  goTo("puzzle");
  harness->waitMs(500 + 1400 + 250);  // piece 1 is half-way
  const Point mid = centre(1);
  ASSERT_GT(mid.y, 0);
  harness->press(mid);
  harness->moveTo({mid.x - 40, mid.y + 10});
  harness->waitMs(600);  // past the flight's end
  EXPECT_NEAR(centre(1).x, mid.x - 40, 0.5);
  EXPECT_NEAR(centre(1).y, mid.y + 10, 0.5);
  harness->release({mid.x - 40, mid.y + 10});
}

TEST_F(PuzzleScene, DragShowsOnlyThePieceAndThePlacedOnes) {
  start({.render = false});
  goTo("puzzle");
  waitForPieces();
  const double fw = puzzle().fittedWidth(), fh = puzzle().fittedHeight();
  dragPiece(1, activities::paint::quarterCentre(1, fw, fh));
  ASSERT_TRUE(puzzle().pieces()[0].correctPosition);
  EXPECT_EQ(plays("image_placed2.mp3").size(), 1u);

  harness->press(grip(2));
  const auto& pieces = puzzle().pieces();
  EXPECT_DOUBLE_EQ(pieces[0].object->alpha, 0.6);
  EXPECT_TRUE(pieces[0].object->isVisible);
  EXPECT_TRUE(pieces[1].object->isVisible);
  EXPECT_FALSE(pieces[2].object->isVisible);
  EXPECT_FALSE(pieces[3].object->isVisible);
  harness->release(grip(2));
  for (const auto& p : pieces) {
    EXPECT_DOUBLE_EQ(p.object->alpha, 1);
    EXPECT_TRUE(p.object->isVisible);
  }
  // Loose pieces lie above the placed one.
  auto& view = app->scenes().current()->view();
  for (int i = 1; i < 4; ++i)
    EXPECT_GT(view.indexOf(pieces[i].object.get()), view.indexOf(pieces[0].object.get()));
}

TEST_F(PuzzleScene, OnlyItsOwnTargetTakesAPiece) {
  start({.render = false});
  goTo("puzzle");
  waitForPieces();
  const double fw = puzzle().fittedWidth(), fh = puzzle().fittedHeight();
  const Point own = activities::paint::quarterCentre(1, fw, fh);
  dragPiece(1, activities::paint::quarterCentre(2, fw, fh));  // squarely on part2's place
  EXPECT_FALSE(puzzle().pieces()[0].correctPosition);
  dragPiece(1, {own.x + fw / 4 + 1, own.y});  // half a width plus one
  EXPECT_FALSE(puzzle().pieces()[0].correctPosition);
  dragPiece(1, {own.x + fw / 4, own.y - fh / 8});  // half a width exactly
  EXPECT_TRUE(puzzle().pieces()[0].correctPosition);
  EXPECT_EQ(centre(1), own);
}

TEST_F(PuzzleScene, SolvingShowsThePictureAndTwoStarBursts) {
  start({.render = false});
  goTo("puzzle");
  waitForPieces();
  solve();
  ASSERT_TRUE(puzzle().fullPicture()->isVisible);
  EXPECT_EQ(plays("clapping.mp3").size(), 1u);
  EXPECT_FALSE(puzzle().filteredCopy()->isVisible);
  for (const auto& p : puzzle().pieces()) EXPECT_FALSE(p.object->isVisible);
  ASSERT_EQ(puzzle().burstOne().size(), 200u);
  ASSERT_EQ(puzzle().burstTwo().size(), 200u);
  auto visible = [](const std::vector<engine::ImagePtr>& stars) {
    int n = 0;
    for (const auto& s : stars) n += s->isVisible ? 1 : 0;
    return n;
  };
  EXPECT_EQ(visible(puzzle().burstOne()), 200);
  EXPECT_EQ(visible(puzzle().burstTwo()), 0);
  harness->waitMs(620);
  EXPECT_EQ(visible(puzzle().burstTwo()), 200);
  // Burst one lies in front of burst two.
  auto& view = app->scenes().current()->view();
  EXPECT_GT(view.indexOf(puzzle().burstOne().front().get()),
            view.indexOf(puzzle().burstTwo().back().get()));
  harness->waitMs(3000);
  for (const auto& s : puzzle().burstOne()) EXPECT_DOUBLE_EQ(s->alpha, 0);

  // The stars stay over an arrow press; the next completion replaces them.
  const auto firstStar = puzzle().burstOne().front();
  ASSERT_TRUE(harness->tap("next"));
  EXPECT_FALSE(firstStar->isRemoved());
  waitForPieces();
  solve();
  EXPECT_TRUE(firstStar->isRemoved());
  EXPECT_EQ(puzzle().burstOne().size(), 200u);
}

TEST_F(PuzzleScene, APlacedPieceTakenAwayNoLongerCounts) {
  start({.render = false});
  goTo("puzzle");
  waitForPieces();
  const double fw = puzzle().fittedWidth(), fh = puzzle().fittedHeight();
  for (int i = 1; i <= 3; ++i) dragPiece(i, activities::paint::quarterCentre(i, fw, fh));
  dragPiece(2, {200, 600});
  dragPiece(4, activities::paint::quarterCentre(4, fw, fh));
  EXPECT_FALSE(puzzle().fullPicture()->isVisible);
  EXPECT_FALSE(puzzle().pieces()[1].correctPosition);
  dragPiece(2, activities::paint::quarterCentre(2, fw, fh));
  EXPECT_TRUE(puzzle().fullPicture()->isVisible);
}

TEST_F(PuzzleScene, LeavingDuringTheCutWritesNothing) {
  start();
  goTo("puzzle");
  harness->waitMs(200);
  goTo("menu_puzzle");
  harness->waitMs(1500);
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(fs::exists(temp("part" + std::to_string(i) + ".png")));
  EXPECT_EQ(scene(), "menu_puzzle");
}

TEST_F(PuzzleScene, MenuButtonAndLaunchLink) {
  start({.render = false});
  goTo("puzzle");
  EXPECT_EQ(app->state().backButtonStatus, "puzzle");
  harness->waitMs(600);
  ASSERT_TRUE(harness->tap("menu"));
  harness->step();
  EXPECT_EQ(scene(), "menu_puzzle");
  EXPECT_EQ(app->state().backButtonStatus, "rate");

  app->state().gotoLevelArr = shell::LaunchLevels({"puzzle", "sea"});
  goTo("puzzle");
  harness->waitMs(600);
  auto menu = harness->find("menu");
  ASSERT_TRUE(menu);
  EXPECT_DOUBLE_EQ(menu->alpha, 0.001);
  EXPECT_FALSE(menu->onTouch);
  harness->tap(Point{924, 100});
  harness->step();
  EXPECT_EQ(scene(), "puzzle");
}

TEST_F(PuzzleScene, ThemeListLastsForTheRun) {
  start({.render = false});
  goTo("puzzle");
  EXPECT_EQ(puzzle().pictureFile(), "magicImg/fairyland1.jpg");
  app->state().puzzleType = "city";
  goTo("menu_puzzle");
  goTo("puzzle");
  EXPECT_EQ(puzzle().pictureFile(), "magicImg/city1.jpg");
  app->state().puzzleType = "nonsense";
  goTo("menu_puzzle");
  goTo("puzzle");
  EXPECT_EQ(puzzle().pictureFile(), "magicImg/city1.jpg");
}

}  // namespace
}  // namespace paint_test
