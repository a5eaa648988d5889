// The five scenes' own settings, read back from the screen, the sounds and the timers, and
// what each scene does differently.

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "game_rig.h"
#include "games/identify/LearnAlphabetSmall.h"
#include "games/identify/LearnColors.h"
#include "games/identify/LearnNumbers.h"
#include "games/identify/LearnShapes.h"

namespace games_test {
namespace {

// The expected settings of one scene. The rows of the table fill these fields by position, so a
// field added in the middle shifts the values after it, and neighbouring doubles can swap without
// a compile error.
struct SceneCase {
  std::string scene;
  std::string questionFile;  // for question index 1
  engine::Point questionPlace;
  // entryScale is read as soon as the scene is open and entryTo after 510 ms, so the pair proves
  // that the entry ran, except in the rows where both are 0.9.
  double entryScale, entryTo;
  // Not compared directly: it picks which scale the question must have when play starts, 2.5 for
  // 1.3 and 2 for the rest.
  double pulseTo;
  std::string instruction, pop;
  engine::Point menuPlace;
  std::string itemFile;  // first distractor, other-name index 2, variant 1
  // Chooses the axis for the start range and the end line: x and upwards when true, y and
  // rightwards when false.
  bool rises;
  double startLo, startHi;  // x range (rising), y range (flying right)
  double journeyMs;
  double spawnMs;
  bool burstOnRight, burstOnWrong;
  std::string markerFile;
  // All six markers share firstMarker's y; lastMarker gives only an x, which must agree with the
  // last one in SceneExtras.
  engine::Point firstMarker, lastMarker;
  // Empty means that the scene must have no board at all, and boardPlace is then not read.
  std::string boardFile;
  engine::Point boardPlace;
  // An upper bound for each star's x, not a place where one must be.
  int starHighestX;
  bool spin;
  bool applauseWithMarker6;
};

// Built on the first call and kept until the program ends, so the tests can hold references to its
// rows.
const std::vector<SceneCase>& sceneCases() {
  static const std::vector<SceneCase> cases = {
      {"LearnAlphabetBig",
       "alphabet_cave/a.png",
       {892, 415},
       0.9,
       0.9,
       0.9,
       "sounds/blastthebubble.mp3",
       "sounds/water_blast.mp3",
       {904, 110},
       "alphabet_bubble/b.png",
       true,
       128,
       682,
       5000,
       1000,
       true,
       true,
       "score.png",
       {786, 547},
       {941, 547},
       "scoreboard.png",
       {864, 574},
       800,
       false,
       false},
      {"LearnAlphabetSmall",
       "alphabet_cave/a.png",
       {852, 457},
       2,
       0.9,
       0.9,
       "sounds/blastthebubble.mp3",
       "sounds/water_blast.mp3",
       {904, 110},
       "alphabet_bubble/b.png",
       true,
       170,
       768,
       5000,
       1000,
       true,
       true,
       "score.png",
       {788, 557},
       {944, 557},
       "scoreboard.png",
       {864, 560},
       800,
       false,
       false},
      {"LearnColors",
       "color/black.png",
       {882, 395},
       0.9,
       0.9,
       0.9,
       "sounds/touchglowing.mp3",
       "sounds/water_blast.mp3",
       {914, 110},
       "lamp/blue.png",
       true,
       128,
       682,
       6500,
       1200,
       false,
       false,
       "black.png",
       {791.5, 506},
       {954.5, 506},
       "",
       {},
       800,
       true,
       true},
      {"LearnNumbers",
       "0.png",
       {914, 247},
       0.1,
       0.8,
       0.9,
       "sounds/blasttheballoons.mp3",
       "sounds/balloonpop.mp3",
       {904, 110},
       "balloons/1_1.png",
       true,
       170,
       768,
       5000,
       1000,
       true,
       true,
       "star.png",
       {324, 597},
       {702, 597},
       "pointer_board.png",
       {512, 594},
       900,
       false,
       false},
      {"LearnShapes",
       "circle_que.png",
       {582, 552},
       0.1,
       1.3,
       1.3,
       "sounds/touchthegifts.mp3",
       "sounds/balloonpop.mp3",
       {804, 424},
       "diamond_gift.png",
       false,
       125,
       322,
       8000,
       1500,
       false,
       true,
       "point.png",
       {769, 595},
       {948, 595},
       "point_board.png",
       {859, 584},
       900,
       false,
       false},
  };
  return cases;
}

// What the Part places per scene that the case table above leaves out: all six score
// markers' x and the burst's frames (0: no burst).
struct SceneExtras {
  // Listed one by one because the gaps are uneven: LearnAlphabetBig goes 786, 816, 851, steps of
  // 30 and then 35, so the inner places can't be worked out from the two ends.
  std::array<double, 6> markerX;
  int burstFrames;
};
// Looks up with at(), which throws for a name that isn't in the map, so a scene added to
// sceneCases() needs a row here too.
const SceneExtras& extrasOf(const std::string& scene) {
  static const std::map<std::string, SceneExtras> extras = {
      {"LearnAlphabetBig", {{786, 816, 851, 881, 911, 941}, 6}},
      {"LearnAlphabetSmall", {{788, 819, 850, 881, 913, 944}, 5}},
      {"LearnColors", {{791.5, 824.5, 857.5, 889.5, 922.5, 954.5}, 0}},
      {"LearnNumbers", {{324, 393, 471, 550, 628, 702}, 5}},
      {"LearnShapes", {{769, 804, 840, 876, 911, 948}, 5}},
  };
  return extras.at(scene);
}

// Collects the scene layer's direct children, shown or hidden, whose image path ends with the
// tail. The added slash makes the tail match whole path parts, so "bg.png" would not find
// "oldbg.png". Children that aren't images give an empty path and never match.
std::vector<engine::DisplayPtr> withPath(Rig& rig, const std::string& tail) {
  std::vector<engine::DisplayPtr> out;
  for (const auto& c : rig.app->stage().sceneLayer()->children())
    if (pathOf(c).ends_with("/" + tail)) out.push_back(c);
  return out;
}

// Opens each scene with fixed draws and compares it with its row in time order: entry, prompt,
// first items, a wrong touch, stars. The steps share one virtual clock, so a wait added early
// shifts what the later checks see.
TEST(MatchScenes, EachSceneShowsAndPlaysItsOwnSettings) {
  for (const SceneCase& c : sceneCases()) {
    SCOPED_TRACE(c.scene);
    // A new rig per scene keeps the sound counts and the clock of one case out of the next.
    Rig rig;
    rig.always(Draw::Question, 1);
    rig.always(Draw::OtherName, 2);
    rig.always(Draw::LookAlike, 1);
    rig.always(Draw::ItemVariant, 1);
    // With Tick at 3 the first item is a wrong one, the distractor named in itemFile; the tests
    // that go for right items set it to 1.
    rig.always(Draw::Tick, 3);
    rig.go(c.scene);
    auto* m = rig.match();
    ASSERT_TRUE(m);
    const std::string folder = c.scene + "/";

    ASSERT_EQ(withPath(rig, folder + "bg.png").size(), 1u);
    const auto q = m->questionImage();
    ASSERT_TRUE(q);
    EXPECT_TRUE(pathOf(q).ends_with(folder + c.questionFile));
    EXPECT_EQ(q->x, c.questionPlace.x);
    EXPECT_EQ(q->y, c.questionPlace.y);
    // Must be read before the clock moves: LearnAlphabetSmall opens at 2 and stands at 0.9 once
    // the 510 ms below have passed.
    EXPECT_NEAR(q->xScale, c.entryScale, 1e-9);
    rig.waitMs(510);
    EXPECT_NEAR(q->xScale, c.entryTo, 1e-9);
    ASSERT_TRUE(m->menuButton());
    EXPECT_EQ(m->menuButton()->x, c.menuPlace.x);
    EXPECT_EQ(m->menuButton()->y, c.menuPlace.y);
    EXPECT_EQ(rig.plays(c.instruction), 1);

    if (c.boardFile.empty()) {
      EXPECT_EQ(m->board(), nullptr);
    } else {
      ASSERT_TRUE(m->board());
      EXPECT_TRUE(pathOf(m->board()).ends_with(folder + c.boardFile));
      EXPECT_EQ(m->board()->x, c.boardPlace.x);
      EXPECT_EQ(m->board()->y, c.boardPlace.y);
    }
    // The six score markers as the stage holds them, by name.
    const SceneExtras& extras = extrasOf(c.scene);
    // The two tables repeat the end markers, and this catches an edit made to just one of them.
    EXPECT_EQ(extras.markerX.front(), c.firstMarker.x);
    EXPECT_EQ(extras.markerX.back(), c.lastMarker.x);
    for (int k = 1; k <= 6; ++k) {
      SCOPED_TRACE("marker" + std::to_string(k));
      auto marker = rig.app->stage().sceneLayer()->findByName("marker" + std::to_string(k));
      ASSERT_TRUE(marker);
      EXPECT_TRUE(pathOf(marker).ends_with(folder + c.markerFile));
      // Names count from 1 and the array from 0, so marker3 of LearnAlphabetBig is held against
      // markerX[2], 851.
      EXPECT_EQ(marker->x, extras.markerX[static_cast<std::size_t>(k - 1)]);
      EXPECT_EQ(marker->y, c.firstMarker.y);
      // Nothing has been caught yet, so no marker may show.
      EXPECT_FALSE(marker->isVisible);
    }

    // The stream: the first item at the prompt's end, then one every spawn interval.
    ASSERT_TRUE(rig.waitForPlay());
    // The zero point for both the spawn interval and the journey. It has to be taken before any
    // further step, or both measured times come out short.
    const double streamAt = rig.now();
    // Holding the item itself, not its slot, lets the checks below read its removal and last
    // position after the sweep.
    const auto first = m->slots()[0];
    ASSERT_TRUE(first);
    EXPECT_TRUE(pathOf(first).ends_with(folder + c.itemFile)) << pathOf(first);
    // The exact comparison with 1.3 works because the table stores the same literal. The
    // question's scale is moving at this point, hence the wide tolerance of 0.1.
    EXPECT_NEAR(rig.match()->questionImage()->xScale, c.pulseTo == 1.3 ? 2.5 : 2, 0.1);
    const double along = c.rises ? first->x : first->y;
    EXPECT_GE(along, c.startLo);
    EXPECT_LE(along, c.startHi);
    ASSERT_TRUE(rig.waitFor([&] { return m->slots()[1] != nullptr; }));
    // waitFor notices a change only after a step, so the measured times may be off by up to 17 ms.
    EXPECT_NEAR(rig.now() - streamAt, c.spawnMs, 17);
    // Swept at the end of its journey, past its end line.
    ASSERT_TRUE(rig.waitFor([&] { return first->isRemoved(); }, c.journeyMs + 500));
    // The first item starts with the stream, so its removal time is its journey. In LearnColors
    // the second item is due at 1200 ms and this removal at 6500 ms.
    EXPECT_NEAR(rig.now() - streamAt, c.journeyMs, 17);
    if (c.rises) {
      EXPECT_LE(first->y, -50);
    } else {
      EXPECT_GE(first->x, 1124);
    }

    // A wrong touch: the pop, and the burst where the scene has one for it.
    ASSERT_TRUE(rig.touchItem(false));
    // Exactly one pop also proves that the first item, which left without being touched, made no
    // such sound.
    EXPECT_EQ(rig.plays(c.pop), 1);
    // A scene may have no burst object, so the pointer is tested before its visibility; null
    // counts as not shown.
    EXPECT_EQ(m->burst() && m->burst()->isVisible, c.burstOnWrong);
    // The frames the child sees the burst run through.
    if (c.burstOnWrong) {
      int lastFrame = 0;
      // The frame is read before each step, so the last one shown before the burst hides still
      // counts. The limit of 120 steps ends the loop if the burst never hides.
      for (int f = 0; f < 120 && m->burst()->isVisible; ++f) {
        lastFrame = std::max(lastFrame, m->burst()->frame());
        rig.harness->step();
      }
      EXPECT_EQ(lastFrame, extras.burstFrames);
    }

    // The stars of a win: their highest x and spin.
    m->dropStarsForBench();
    rig.waitMs(2900);
    for (const auto& star : m->memory().stars.stars()) {
      EXPECT_LE(star->x, c.starHighestX);
      EXPECT_EQ(star->rotation != 0, c.spin);
    }
  }
}

// Plays six right touches in each scene and checks the first one's burst and copy, then the moment
// of the applause on the sixth.
TEST(MatchScenes, RightTouchesBurstCopyAndApplaudAsEachSceneSays) {
  for (const SceneCase& c : sceneCases()) {
    SCOPED_TRACE(c.scene);
    Rig rig;
    rig.always(Draw::Tick, 1);
    rig.go(c.scene);
    auto* m = rig.match();
    ASSERT_TRUE(rig.waitForPlay());
    ASSERT_TRUE(rig.touchItem(true));
    EXPECT_EQ(m->burst() && m->burst()->isVisible, c.burstOnRight);
    const auto copy = m->flyingCopy();
    ASSERT_TRUE(copy);
    rig.waitMs(520);
    // The right copy lands on the question; only the colours keep it there.
    EXPECT_EQ(copy->isRemoved(), c.scene != "LearnColors");
    if (!copy->isRemoved()) {
      EXPECT_EQ(copy->x, m->questionImage()->x);
      EXPECT_EQ(copy->y, m->questionImage()->y);
    }
    // One right touch is already done above, so these four bring the count to five.
    for (int k = 2; k <= 5; ++k) ASSERT_TRUE(rig.touchItem(true));
    // The sixth: the applause comes with marker 6 (the game still in play, its menu button
    // up) or with the win's celebration (the menu button gone), as the scene says.
    std::vector<bool> menuUpAtApplause;
    // Set before the sixth touch because the applause can start within it. Other sounds reach the
    // observer too, such as the pop, so it filters by file name.
    rig.audio().setPlayObserver([&](const engine::VirtualAudio::LogEntry& e) {
      if (!e.path.ends_with("/clapping.mp3")) return;
      auto marker6 = rig.app->stage().sceneLayer()->findByName("marker6");
      EXPECT_TRUE(marker6 && marker6->isVisible);
      menuUpAtApplause.push_back(m->menuButton() && m->menuButton()->isVisible);
    });
    ASSERT_TRUE(rig.touchItem(true));
    // The observer holds references to locals of this loop pass and must not outlive them.
    rig.audio().setPlayObserver(nullptr);
    // Comparing with a one-element list checks two things: the applause played exactly once, and
    // the menu button was in the expected state when it did.
    EXPECT_EQ(menuUpAtApplause, std::vector<bool>{c.applauseWithMarker6});
  }
}

// Touches one wrong item per scene and follows the copy it leaves: hidden at once in LearnShapes,
// elsewhere dropped to y 750, below the bottom edge at 684, and still on the stage.
TEST(MatchScenes, WrongCopiesFallExceptTheGiftsWhichHideAtOnce) {
  for (const SceneCase& c : sceneCases()) {
    SCOPED_TRACE(c.scene);
    Rig rig;
    rig.always(Draw::Tick, 3);
    rig.go(c.scene);
    ASSERT_TRUE(rig.waitForPlay());
    ASSERT_TRUE(rig.touchItem(false));
    const auto copy = rig.match()->flyingCopy();
    ASSERT_TRUE(copy);
    if (c.scene == "LearnShapes") {
      EXPECT_FALSE(copy->isVisible);
      EXPECT_TRUE(pathOf(copy).ends_with("_gift.png"));
    } else {
      rig.waitMs(520);
      EXPECT_EQ(copy->y, 750);
      EXPECT_FALSE(copy->isRemoved());
    }
  }
}

TEST(MatchScenes, ColourMarkersCarryTheQuestionsColourAndComeNewEachQuestion) {
  Rig rig;
  rig.always(Draw::Tick, 1);
  rig.go("LearnColors");
  auto* m = rig.match();
  // Keeps the first question's markers so that they can be told from their successors. The next
  // question may draw the same colour again, so comparing the file names alone would not prove a
  // renewal.
  const auto before = m->markers();
  for (const auto& marker : before)
    EXPECT_TRUE(pathOf(marker).ends_with("LearnColors/" + m->question() + ".png"));
  ASSERT_TRUE(rig.winQuestion());
  // Long enough after the win for the next question to be up, so question() below gives the new
  // name.
  rig.waitMs(6100);
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_TRUE(before[k]->isRemoved());
    EXPECT_NE(m->markers()[k], before[k]);
    EXPECT_TRUE(pathOf(m->markers()[k]).ends_with("LearnColors/" + m->question() + ".png"));
  }
}

// Follows the lid through three voices: the question prompt, whose end sends it from 412 to -200,
// then a reminder and a correction, which must not move it.
TEST(MatchScenes, TheGiftLidFliesOffOnlyAtTheEndOfTheQuestionPrompt) {
  Rig rig;
  rig.always(Draw::Tick, 3);
  rig.go("LearnNumbers");
  auto* n = rig.sceneAs<games::identify::LearnNumbers>();
  const auto lid = n->lid();
  ASSERT_TRUE(lid);
  rig.waitMs(1500);
  EXPECT_EQ(lid->y, 412);  // the instruction voice still plays
  ASSERT_TRUE(rig.waitForPlay());
  rig.waitMs(520);
  EXPECT_EQ(lid->y, -200);
  // A reminder's end leaves it where it is; so does a correction.
  lid->y = 100;
  rig.waitMs(10000);
  // One play from the opening and one from the reminder that came during the 10 seconds without a
  // touch.
  EXPECT_EQ(rig.plays("sounds/blasttheballoons.mp3"), 2);
  EXPECT_EQ(lid->y, 100);
  // Four wrong touches bring the correction voice, and the wait after them lets it end before the
  // lid is checked.
  for (int k = 0; k < 4; ++k) ASSERT_TRUE(rig.touchItem(false));
  rig.waitMs(2500);
  EXPECT_EQ(rig.plays("sounds/noyouneedto.mp3"), 1);
  EXPECT_EQ(lid->y, 100);
}

// Checks the win picture at once, again when the cake has arrived, and once more after the next
// question has put things back.
TEST(MatchScenes, DigitsWinShowsTheCakeAndTheNextQuestionRestoresTheChildren) {
  Rig rig;
  rig.always(Draw::Tick, 1);
  rig.go("LearnNumbers");
  auto* n = rig.sceneAs<games::identify::LearnNumbers>();
  ASSERT_TRUE(rig.winQuestion());
  EXPECT_FALSE(n->kidsIdle()->isVisible);
  EXPECT_TRUE(n->kidsCorrect()->isVisible);
  EXPECT_TRUE(n->cake()->isVisible);
  EXPECT_EQ(n->questionImage()->x, 512);
  EXPECT_EQ(n->questionImage()->y, 272);
  // Index 0 is the very back of the layer, so the blinking picture lies behind the rest during the
  // win; the last check wants it raised again.
  EXPECT_EQ(rig.app->stage().sceneLayer()->indexOf(n->eyeBlink().get()), 0u);
  rig.waitMs(520);
  EXPECT_EQ(n->cake()->y, 342);
  EXPECT_EQ(n->cake()->xScale, 1);
  // With the 520 ms above this makes 6120 ms since the win, enough for the next question to be set
  // up.
  rig.waitMs(5600);
  EXPECT_FALSE(n->cake()->isVisible);
  EXPECT_TRUE(n->kidsIdle()->isVisible);
  EXPECT_FALSE(n->kidsCorrect()->isVisible);
  EXPECT_EQ(n->lid()->y, 412);
  EXPECT_GT(rig.app->stage().sceneLayer()->indexOf(n->eyeBlink().get()), 0u);
}

// The children come to the front after every spawn, so they must stand clear of the score
// board, its markers and the question, however big its pulse makes it.
TEST(MatchScenes, DigitsChildrenStandOnTheBottomEdgeClearOfTheBoardAndTheQuestion) {
  Rig rig;
  rig.always(Draw::Tick, 1);
  rig.go("LearnNumbers");
  auto* n = rig.sceneAs<games::identify::LearnNumbers>();
  ASSERT_TRUE(rig.waitForPlay());
  const auto& layer = *rig.app->stage().sceneLayer();
  // The strict comparisons let boxes touch: one ending at x 752 does not overlap the children, who
  // start there.
  const auto overlaps = [](const engine::Bounds& a, const engine::Bounds& b) {
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
  };
  // Grows over 120 steps into the box around all the places the pulsing question covers. A single
  // reading could catch it small and miss an overlap.
  engine::Bounds question = n->questionImage()->contentBounds();
  for (int f = 0; f < 120; ++f) {
    rig.harness->step();
    const auto q = n->questionImage()->contentBounds();
    question.add(q.xMin, q.yMin);
    question.add(q.xMax, q.yMax);
  }
  ASSERT_GT(question.width(), n->questionImage()->width() * 1.5);  // the pulse was seen
  const auto board = n->board()->contentBounds();
  const struct {
    const char* name;
    engine::ImagePtr kids;
  } cases[] = {{"idle", n->kidsIdle()}, {"correct", n->kidsCorrect()}, {"blink", n->eyeBlink()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.kids);
    const auto b = c.kids->contentBounds();
    EXPECT_EQ(b.xMin, 752);
    EXPECT_EQ(b.xMax, 1020);
    // The pictures reach 3 units past the bottom edge at 684.
    EXPECT_EQ(b.yMax, 684 + 3);
    // Equal sizes, along with the equal edges above, keep the children from jumping when one
    // picture replaces another.
    EXPECT_EQ(b.width(), n->kidsIdle()->contentBounds().width());
    EXPECT_EQ(b.height(), n->kidsIdle()->contentBounds().height());
    // A higher index is drawn later, so the children are in front of the board; this is why the
    // overlap checks matter.
    EXPECT_GT(layer.indexOf(c.kids.get()), layer.indexOf(n->board().get()));
    EXPECT_FALSE(overlaps(b, board));
    for (const auto& marker : n->markers()) EXPECT_FALSE(overlaps(b, marker->contentBounds()));
    EXPECT_FALSE(overlaps(b, question));
  }
}

// Fixes the first two draws of house and child, so the file names tell which draw is on the stage:
// number 2 must show and house1 must be gone.
TEST(MatchScenes, ShapesRenewTheHouseAndChildAtEachQuestion) {
  Rig rig;
  rig.always(Draw::Tick, 1);
  rig.sequence(Draw::House, {1, 2});
  rig.sequence(Draw::Child, {1, 2});
  rig.go("LearnShapes");
  auto* s = rig.sceneAs<games::identify::LearnShapes>();
  // The build makes one pair and the first question renews it.
  EXPECT_TRUE(pathOf(s->house()).ends_with("LearnShapes/house2.png"));
  EXPECT_TRUE(pathOf(s->child()).ends_with("LearnShapes/2_idle.png"));
  EXPECT_EQ(withPath(rig, "LearnShapes/house1.png").size(), 0u);
  const auto house = s->house();
  // x and y are the picture's centre, so half the size is taken off or added to reach its edges:
  // the left one at 40, the lower one 40 above the bottom edge.
  EXPECT_EQ(house->x - house->width() / 2, 40);
  EXPECT_EQ(house->y + house->height() / 2, 684 - 40);
  // One third of the width of 1024 plus 80, about 421.33; it has no exact double, hence the
  // tolerance.
  EXPECT_NEAR(s->child()->x, 1024.0 / 3 + 80, 1e-9);
  EXPECT_EQ(s->child()->y + s->child()->height() / 2, 684 - 60);
  const auto& layer = *rig.app->stage().sceneLayer();
  EXPECT_GT(layer.indexOf(s->menuButton().get()), layer.indexOf(s->child().get()));
  ASSERT_TRUE(rig.winQuestion());
  EXPECT_TRUE(s->welldone()->isVisible);
  rig.waitMs(6100);
  EXPECT_FALSE(s->welldone()->isVisible);
  // The house held from before the win must be gone and the scene must hold one that is still on
  // the stage. The file isn't checked, as the script fixes just two draws.
  EXPECT_TRUE(house->isRemoved());
  EXPECT_FALSE(s->house()->isRemoved());
}

TEST(MatchScenes, SmallLettersDecorTurnsAndGoesWithTheScene) {
  Rig rig;
  rig.go("LearnAlphabetSmall");
  // True only if exactly one picture with this file is on the layer and is shown. The loop below
  // proves that all four exist, so a later false means hidden.
  auto visible = [&](const std::string& file) {
    const auto found = withPath(rig, "LearnAlphabetSmall/" + file);
    return found.size() == 1 && found[0]->isVisible;
  };
  for (const char* f :
       {"oyster_open.png", "oyster_close.png", "treasurebox_open.png", "treasurebox_close.png"})
    EXPECT_TRUE(visible(f)) << f;
  // The two pairs turn in opposite phase: at 510 ms the oyster is open and the box closed, at 1010
  // ms the other way round.
  rig.waitMs(510);
  EXPECT_TRUE(visible("oyster_open.png"));
  EXPECT_FALSE(visible("oyster_close.png"));
  EXPECT_TRUE(visible("treasurebox_close.png"));
  EXPECT_FALSE(visible("treasurebox_open.png"));
  rig.waitMs(500);
  EXPECT_FALSE(visible("oyster_open.png"));
  EXPECT_TRUE(visible("treasurebox_open.png"));
  // The boy floats between 60 and 90 units above the bottom edge.
  auto* small = rig.sceneAs<games::identify::LearnAlphabetSmall>();
  const auto boy = small->boy();
  // Start values beyond any real height, so the first step replaces both.
  double lowest = 1e9, highest = -1e9;
  for (int f = 0; f < 400; ++f) {
    rig.harness->step();
    // Distance from the lower edge of the boy's picture to the stage's bottom edge, since y is his
    // centre.
    const double above = 684 - (boy->y + boy->height() / 2);
    lowest = std::min(lowest, above);
    highest = std::max(highest, above);
  }
  EXPECT_NEAR(lowest, 60, 1);
  EXPECT_NEAR(highest, 90, 1);
  // After the change of scene the check reads the layer and no longer goes through the scene
  // pointer.
  rig.go("identify_menu");
  for (const char* f : {"oyster_open.png", "oyster_close.png", "treasurebox_open.png",
                        "treasurebox_close.png", "boy.png"})
    EXPECT_TRUE(withPath(rig, std::string("LearnAlphabetSmall/") + f).empty()) << f;
}

}  // namespace
}  // namespace games_test

namespace games_test {
namespace {

// Opens each scene and looks for its question line in what was written to stderr, wanting it
// present in three scenes and absent in two.
TEST(MatchScenes, OnlyCapitalLettersDigitsAndShapesLogTheirQuestion) {
  const std::vector<std::pair<std::string, bool>> cases = {{"LearnAlphabetBig", true},
                                                           {"LearnAlphabetSmall", false},
                                                           {"LearnColors", false},
                                                           {"LearnNumbers", true},
                                                           {"LearnShapes", true}};
  for (const auto& [scene, logs] : cases) {
    Rig rig;
    // Starts after the rig is built, to leave its start-up output out, and before go(), as the
    // line is written while the scene opens. Each capture is closed in the same pass, since a
    // second one can't start while one is open.
    testing::internal::CaptureStderr();
    rig.go(scene);
    const std::string err = testing::internal::GetCapturedStderr();
    // The draws aren't fixed here, so the text is built from the scene's own question. The line
    // break at its end stops a longer name that begins the same way from matching.
    EXPECT_EQ(err.find("question = " + rig.match()->question() + "\n") != std::string::npos, logs)
        << scene << ": " << err;
  }
}

}  // namespace
}  // namespace games_test
