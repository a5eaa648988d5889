// Word tracing through the harness: layout, stars across letters, letters completing in any
// order, the finish and its timing, lookups, ink routing, clearing and the way back.

#include "activities/write/word_write.h"

#include "write_rig.h"

namespace write_test {
namespace {

using activities::WordWriteScene;

// Fixture letters: "a" is the 200 x 200 box, "b" the 100 x 160 strip, each with two stars.
const std::string kSmall =
    "<alphabet>" +
    boxLetter("a", pointXml(372, 342) + pointXml(452, 342), R"( alphabetsound="sounds/a.mp3")") +
    R"(<letter name="b" image="learn_trace/fx/thin.png" mask="learn_trace/fx/thin_mask.png" alphabetsound="sounds/b.mp3">)" +
    pointXml(412, 302) + pointXml(412, 382) + "</letter>" +
    boxLetter("n", "", R"( alphabetsound="sounds/d.mp3")") +      // no points
    R"(<letter name="p" mask="learn_trace/fx/box_mask.png"/>)" +  // no image
    boxLetter("s",
              [] {
                std::string p;
                for (int i = 0; i < 6; ++i) p += pointXml(322 + 36 * i, 250 + 36 * i);
                return p;
              }()) +
    "</alphabet>";

std::string word(const std::string& name,
                 const std::string& extra = R"( sound="sounds/c.mp3" pic="pic.png")") {
  return "<word name=\"" + name + "\"" + extra + "/>";
}

struct WordRig : Rig {
  explicit WordRig(const std::vector<std::string>& words, RigOptions o = {},
                   const std::string& big = "<alphabet/>", const char* type = "a1")
      : Rig(o) {
    file("smallalphabet.xml", kSmall);
    file("bigalphabet.xml", big);
    std::string body;
    for (const auto& w : words) body += w;
    file("word_a1.xml", "<words>" + body + "</words>");
    app->state().wordType = type;
    go("word_write");
    settle();
  }
  // The word's picture starts over the letters and takes touches: wait for its drop.
  void settle() { waitMs(1020); }
  WordWriteScene& scene() { return *sceneAs<WordWriteScene>(); }
  engine::Point star(std::size_t i) {
    const auto& s = scene().trail().stars().at(i);
    return {s.x, s.y};
  }
  bool visible(const std::string& name) { return harness->find(name) != nullptr; }
};

TEST(WordWrite, LayoutAndStarsFollowTheLetterCountAndEachLettersWidth) {
  struct Case {
    const char* name;
    double scale;
    std::vector<double> xs;
  };
  const Case cases[] = {
      {"a", 1, {512}},
      {"ab", 1, {512 - 100, 512 + 50}},
      {"bab", 0.78, {512 - 100 * 0.78, 512, 512 + 100 * 0.78}},
      {"abab", 0.58, {512 - 300 * 0.58, 512 - 50 * 0.58, 512 + 100 * 0.58, 512 + 150 * 0.58}},
      {"b;a;", 1, {512 - 50, 512 + 100}},
  };
  for (const auto& c : cases) {
    WordRig rig({word(c.name)});
    auto& sc = rig.scene();
    ASSERT_EQ(sc.letters().size(), c.xs.size()) << c.name;
    EXPECT_DOUBLE_EQ(sc.scale(), c.scale) << c.name;
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
      const auto& l = sc.letters()[i];
      EXPECT_NEAR(l.x, c.xs[i], 1e-9) << c.name << " letter " << i + 1;
      EXPECT_DOUBLE_EQ(l.y, 312);
      EXPECT_DOUBLE_EQ(l.image->xScale, c.scale);
      EXPECT_DOUBLE_EQ(l.group->maskScaleX, c.scale);
      EXPECT_DOUBLE_EQ(l.group->maskX, l.x);
    }
    // The first letter's first star: its centre plus (372 - 412, 342 - 342) times s.
    ASSERT_FALSE(sc.starImages().empty());
    const auto& l1 = sc.letters()[0];
    const double dx = l1.entry.name == "a" ? -40 : 0, dy = l1.entry.name == "a" ? 0 : -40;
    EXPECT_NEAR(sc.starImages()[0]->x, l1.x + dx * c.scale, 1e-9) << c.name;
    EXPECT_NEAR(sc.starImages()[0]->y, 312 + dy * c.scale, 1e-9) << c.name;
    EXPECT_DOUBLE_EQ(sc.starImages()[0]->xScale, c.scale);
  }
}

TEST(WordWrite, StarAlphaCountsThroughTheWholeWord) {
  WordRig rig({word("sa")});
  const auto& stars = rig.scene().starImages();
  ASSERT_EQ(stars.size(), 8u);
  EXPECT_DOUBLE_EQ(stars[0]->alpha, 0.5);
  EXPECT_DOUBLE_EQ(stars[5]->alpha, 0.1);
  EXPECT_DOUBLE_EQ(stars[6]->alpha, 0.05) << "letter 2's first star is the word's seventh";
  EXPECT_TRUE(stars[6]->path().ends_with("/learn_trace/star1.png"));
  EXPECT_TRUE(stars[7]->path().ends_with("/learn_trace/star2.png"));
}

TEST(WordWrite, LettersCompleteInAnyOrderButStarsLightOnlyInOrder) {
  WordRig rig({word("ab")});
  // Letter 2's stars first: passed, not lit; letter 2 completes on its own.
  rig.stroke({{562, 262}, rig.star(2), rig.star(3)});
  const auto& sc = rig.scene();
  EXPECT_DOUBLE_EQ(sc.trail().stars()[2].alpha, 0.25);
  EXPECT_TRUE(sc.letters()[1].isComplete);
  EXPECT_FALSE(sc.letters()[0].isComplete);
  EXPECT_NE(sc.letters()[1].fill, nullptr);
  EXPECT_EQ(rig.plays("sounds/b.mp3"), 1);
  EXPECT_EQ(rig.plays("sounds/a.mp3"), 0);
  // Its mask swells (the word has two letters).
  rig.waitMs(600);
  EXPECT_NEAR(sc.letters()[1].group->maskScaleX, 1.5, 0.06);
  // Now in order from the start: letter 1 lights and completes, and the word is done in
  // order when letter 2's stars light.
  rig.stroke({{330, 342}, rig.star(0), rig.star(1)});
  EXPECT_TRUE(sc.letters()[0].isComplete);
  EXPECT_EQ(sc.trail().lastLit(), 2u);
  // Lighting passes too in words: every star is passed now, a finish by covering.
  EXPECT_TRUE(sc.isFinished());
  rig.waitMs(1520);
  EXPECT_EQ(rig.plays("sounds/right.mp3"), 1);
}

TEST(WordWrite, FinishTimingAndFlyAwaySpacing) {
  struct Case {
    const char* name;
    double stopAfter, spacing;
  };
  for (const Case c : {Case{"a", 100, 100}, Case{"ab", 1500, 50}, Case{"abab", 1500, 25}}) {
    WordRig rig({word(c.name)});
    auto& sc = rig.scene();
    std::vector<engine::Point> path{{rig.star(0).x - 30, rig.star(0).y}};
    for (std::size_t i = 0; i < sc.trail().size(); ++i) path.push_back(rig.star(i));
    ::testing::internal::CaptureStderr();
    rig.press(path[0]);
    for (std::size_t i = 1; i < path.size(); ++i) rig.moveTo(path[i]);
    const double t = rig.now();
    EXPECT_TRUE(sc.isFinished()) << c.name;
    EXPECT_EQ(rig.plays("clapping.mp3"), 0);
    // Ink is still drawn until the finish runs, but no star is tested.
    rig.moveTo({path.back().x + 1, path.back().y});
    rig.waitMs(c.stopAfter - (rig.now() - t) - 20);
    EXPECT_EQ(rig.plays("clapping.mp3"), 0) << c.name;
    rig.waitMs(40);
    EXPECT_EQ(rig.plays("clapping.mp3"), 1) << c.name;
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("stopDrawing\n"), std::string::npos);
    EXPECT_FALSE(sc.takesStrokes());
    // Star i starts at 1500 + i * d after the finish and rises with its x unchanged.
    const auto first = sc.starImages()[0], second = sc.starImages()[1];
    const double x2 = second->x, y2 = second->y;
    const double stopped = rig.playTimes("clapping.mp3").at(0);
    rig.waitMs(stopped + 1500 + 2 * c.spacing - 10 - rig.now());
    EXPECT_LT(first->y, sc.trail().stars()[0].y) << c.name;
    EXPECT_DOUBLE_EQ(second->y, y2) << c.name;
    rig.waitMs(600);
    EXPECT_DOUBLE_EQ(second->x, x2);
    EXPECT_DOUBLE_EQ(second->y, -50);
    EXPECT_DOUBLE_EQ(second->alpha, 0);
    // The finish swells every letter, a one-letter word too.
    EXPECT_DOUBLE_EQ(sc.letters()[0].group->maskScaleX, sc.scale());
  }
}

TEST(WordWrite, CoverageFinishSaysRightAndHidesTheStars) {
  WordRig rig({word("ab")});
  rig.stroke({{562, 262}, rig.star(3), rig.star(2), rig.star(1), rig.star(0), rig.star(0)});
  EXPECT_TRUE(rig.scene().isFinished());
  rig.waitMs(1520);
  EXPECT_EQ(rig.plays("sounds/right.mp3"), 1);
  EXPECT_EQ(rig.plays("clapping.mp3"), 0);
  for (const auto& s : rig.scene().starImages()) EXPECT_FALSE(s->isVisible);
  for (const auto& l : rig.scene().letters()) EXPECT_NE(l.fill, nullptr);
}

TEST(WordWrite, LettersWithoutPoints) {
  // A letter without points completes at the first tested sample.
  WordRig rig({word("an"), word("nn")});
  rig.stroke({{330, 342}, {335, 342}});
  EXPECT_TRUE(rig.scene().letters()[1].isComplete);
  EXPECT_EQ(rig.plays("sounds/d.mp3"), 1);
  // A word whose letters have no points shows them, says itself, has its picture, and never
  // finishes.
  rig.tap("next");
  EXPECT_EQ(rig.scene().letters().size(), 2u);
  EXPECT_NE(rig.scene().picture(), nullptr);
  rig.settle();
  rig.stroke({{400, 312}, {420, 312}, {600, 312}});
  rig.waitMs(2000);
  EXPECT_FALSE(rig.scene().isFinished());
  EXPECT_EQ(rig.plays("clapping.mp3") + rig.plays("sounds/right.mp3"), 0);
}

TEST(WordWrite, LookupTakesCapitalsFirstAndMissingLettersStopTheWord) {
  // "a" in the capitals file too (named in small): that entry wins.
  WordRig rig({word("ab"), word("axb"), word("abcab"), word("pa"), word("a")}, {},
              "<alphabet>" + boxLetter("a", pointXml(412, 342)) + "</alphabet>");
  EXPECT_EQ(rig.scene().trail().countOf(1), 1u) << "the capitals file's a has one star";

  ::testing::internal::CaptureStderr();
  rig.tap("next");  // axb: x is nowhere
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Can't find the letter \"x\" in xml.\n"), std::string::npos) << err;
  EXPECT_EQ(rig.scene().letters().size(), 1u);
  EXPECT_TRUE(rig.scene().starImages().empty());
  EXPECT_EQ(rig.scene().picture(), nullptr);
  EXPECT_EQ(rig.plays("sounds/c.mp3"), 1) << "only the first word said itself";
  // The letter already placed still takes ink.
  rig.stroke({{400, 312}, {410, 312}});
  EXPECT_GT(rig.scene().letters()[0].ink->numChildren(), 0u);

  ::testing::internal::CaptureStderr();
  rig.tap("next");  // five letters
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Word more than 4 alphabet is not supported.\n"), std::string::npos);
  EXPECT_TRUE(rig.scene().letters().empty());
  EXPECT_EQ(rig.scene().picture(), nullptr);
  EXPECT_TRUE(rig.visible("next"));

  rig.tap("next");  // p has no image: as good as missing
  EXPECT_TRUE(rig.scene().letters().empty());
  EXPECT_TRUE(rig.scene().starImages().empty());
  rig.tap("next");
  EXPECT_EQ(rig.scene().index(), 5u);
  EXPECT_FALSE(rig.visible("next"));
}

TEST(WordWrite, WordWithoutLettersHasScaleOne) {
  WordRig rig({word(""), word(";;;")});
  EXPECT_DOUBLE_EQ(rig.scene().scale(), 1);
  EXPECT_TRUE(rig.scene().letters().empty());
  EXPECT_NE(rig.scene().picture(), nullptr);
  EXPECT_EQ(rig.plays("sounds/c.mp3"), 1);
  rig.tap("next");  // three empty letter names: not found
  EXPECT_TRUE(rig.scene().letters().empty());
}

TEST(WordWrite, InkGoesToTheLastLetterWhoseBoxHoldsTheSample) {
  WordRig rig({word("bab")});
  auto& sc = rig.scene();
  // b1 spans 395..473 across, a 434..590: at 450 both hold the sample; a is later.
  rig.stroke({{420, 312}, {450, 312}});
  EXPECT_EQ(sc.letters()[0].ink->numChildren(), 0u);
  EXPECT_EQ(sc.letters()[1].ink->numChildren(), 2u);
  rig.stroke({{420, 312}, {410, 312}});
  EXPECT_EQ(sc.letters()[0].ink->numChildren(), 2u);
  auto line = std::dynamic_pointer_cast<engine::Line>(sc.letters()[0].ink->children().back());
  ASSERT_TRUE(line);
  EXPECT_DOUBLE_EQ(line->strokeWidth, 50 * 0.78);
  // On the exact right edge of the last letter the box does not hold it: unclipped ink.
  const double edge = sc.letters()[2].x + 100 * 0.78 / 2;
  rig.stroke({{600, 312}, {edge, 312}});
  EXPECT_EQ(sc.strayInk()->numChildren(), 2u);
}

TEST(WordWrite, PictureDropsInAndReplaysTheWord) {
  Rig rig;
  rig.file("smallalphabet.xml", kSmall);
  rig.file("word_a1.xml", "<words>" + word("ab") + "</words>");
  rig.go("word_write");
  auto& sc = *rig.sceneAs<WordWriteScene>();
  const auto pic = sc.picture();
  ASSERT_NE(pic, nullptr);
  EXPECT_DOUBLE_EQ(pic->width(), 180);
  EXPECT_DOUBLE_EQ(pic->xScale, 2);
  EXPECT_DOUBLE_EQ(pic->y, 342);
  EXPECT_EQ(rig.plays("sounds/c.mp3"), 1) << "the word says itself at once";
  rig.waitMs(1020);
  EXPECT_DOUBLE_EQ(pic->xScale, 1);
  EXPECT_DOUBLE_EQ(pic->y, 554);
  rig.harness->tap(engine::Point{512, 554});
  EXPECT_EQ(rig.plays("sounds/c.mp3"), 2);
}

TEST(WordWrite, ClearDuringTheWaitCancelsTheFinish) {
  WordRig rig({word("ab")});
  rig.stroke({{330, 342}, rig.star(0), rig.star(1), rig.star(2), rig.star(3)});
  ASSERT_TRUE(rig.scene().isFinished());
  rig.waitMs(500);
  rig.tap("clear");
  rig.waitMs(3000);
  EXPECT_EQ(rig.plays("clapping.mp3"), 0);
  EXPECT_FALSE(rig.scene().isFinished());
  EXPECT_TRUE(rig.scene().takesStrokes());
  EXPECT_DOUBLE_EQ(rig.scene().starImages()[0]->alpha, 0.5);
}

TEST(WordWrite, UnknownWordTypeShowsNothing) {
  WordRig rig({word("ab")}, {}, "<alphabet/>", "../a1");
  EXPECT_TRUE(rig.scene().words().empty());
  EXPECT_FALSE(rig.visible("prev"));
  EXPECT_FALSE(rig.visible("next"));
}

TEST(WordWrite, ExitStopsEveryChannelAndTheMenusMusicPlaysAfter) {
  WordRig rig({word("ab"), word("ba")});
  auto music = rig.app->audio().loadSound("good_morning.mp3");
  ASSERT_TRUE(music);
  ASSERT_TRUE(rig.app->audio().play(*music, {.channel = 5, .loops = -1}));
  rig.tap("menu");
  EXPECT_EQ(rig.harness->currentScene(), "menu_writeword");
  EXPECT_EQ(rig.app->state().backButtonStatus, "rate");
  EXPECT_FALSE(rig.app->audio().isChannelPlaying(5)) << "exit stops every channel";
  EXPECT_TRUE(rig.app->audio().isChannelPlaying(1)) << "the menu's music starts after the exit";
  EXPECT_TRUE(rig.app->state().isSoundOn);
}

}  // namespace
}  // namespace write_test
