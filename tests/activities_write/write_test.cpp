// Letter tracing through the harness: arrows, stars, the two finishes, clear, the letter
// sound, the menu button, and what the mask lets show.

#include "activities/write/write.h"

#include <cmath>

#include "write_rig.h"

namespace write_test {
namespace {

using activities::WriteScene;

// Plays letter tracing through a scripted app: a test writes a small alphabet list, opens the
// "write" scene, sends touches and waits, then reads the scene's state and the log of played
// sounds. Three stars on one horizontal line serve most cases, so the order in which a stroke
// meets them decides which finish follows. Timing checks measure from a noted moment and subtract
// the time already spent, because taps and moves may use up time as well. The points here and the
// XML below must stay equal, or the strokes would miss the stars.
constexpr engine::Point kA{352, 342}, kB{412, 342}, kC{472, 342};
const std::string kThree = pointXml(352, 342) + pointXml(412, 342) + pointXml(472, 342);

std::string alphabet(const std::vector<std::string>& letters) {
  std::string body;
  for (const auto& l : letters) body += l;
  return "<alphabet>" + body + "</alphabet>";
}

// The list file and writeType are in place before go opens the scene, so the first letter is
// already up when a test body starts. A test that needs other state set before entry has to use
// the plain Rig instead. The file name stays the same whatever type is passed, so a wrong type
// fails on its own account and not for lack of a file.
struct WriteRig : Rig {
  explicit WriteRig(const std::string& xml, RigOptions o = {}, const char* type = "big") : Rig(o) {
    file("bigalphabet.xml", xml);
    app->state().writeType = type;
    go("write");
  }
  // Looks the scene up anew at each call and dereferences it unchecked, so the write scene must be
  // the current one.
  WriteScene& scene() { return *sceneAs<WriteScene>(); }
  bool visible(const std::string& name) { return harness->find(name) != nullptr; }
  // Returns a copy of the values at this moment; call it again after a clear or a letter change.
  std::vector<double> alphas() {
    std::vector<double> out;
    for (const auto& s : scene().starImages()) out.push_back(s->alpha);
    return out;
  }
};

TEST(Write, ArrowsHideAtTheEndsAndChangeOnRelease) {
  WriteRig rig(alphabet({boxLetter("A", kThree), boxLetter("B", kThree), boxLetter("C", kThree)}));
  EXPECT_FALSE(rig.visible("prev"));
  EXPECT_TRUE(rig.visible("next"));
  // The centre is taken once, before the press, so the release lands on the same point whatever
  // the press changes. The index moves on the press and the arrows follow on the release, so the
  // two are checked separately.
  const auto at = engine::Harness::centreOf(*rig.harness->find("next"));
  rig.press(at);
  EXPECT_EQ(rig.scene().index(), 2u);
  EXPECT_FALSE(rig.visible("prev")) << "arrows change on the release";
  rig.release(at);
  EXPECT_TRUE(rig.visible("prev"));
  rig.tap("next");
  EXPECT_EQ(rig.scene().index(), 3u);
  EXPECT_FALSE(rig.visible("next"));
  rig.tap("prev");
  rig.tap("prev");
  EXPECT_EQ(rig.scene().index(), 1u);
  EXPECT_FALSE(rig.visible("prev"));
}

TEST(Write, ListsThatShowNothingHideBothArrows) {
  struct Case {
    const char* what;
    std::string xml;
    const char* writeType;
  };
  const Case cases[] = {
      {"one entry", alphabet({boxLetter("A", kThree)}), "big"},
      {"no entries", "<alphabet/>", "big"},
      {"not XML", "<alphabet><letter>", "big"},
      {"unknown writeType", alphabet({boxLetter("A", kThree)}), "../big"},
      {"writeType unset", alphabet({boxLetter("A", kThree)}), ""},
  };
  // A fresh rig for each case, so no list or scene state carries over to the next row.
  for (const auto& c : cases) {
    WriteRig rig(c.xml, {}, c.writeType);
    EXPECT_FALSE(rig.visible("prev")) << c.what;
    EXPECT_FALSE(rig.visible("next")) << c.what;
    // The space after "<letter" matters: the broken XML holds "<letter>" and so counts as a case
    // without a letter. The one-entry case skips this block because its letter does show.
    if (c.xml.find("<letter ") == std::string::npos || std::string(c.writeType) != "big") {
      EXPECT_EQ(rig.scene().letterImage(), nullptr) << c.what;
      // Clear normally shows the letter afresh; with nothing to show it must not bring up an
      // image.
      rig.tap("clear");
      EXPECT_EQ(rig.scene().letterImage(), nullptr) << c.what;
    }
  }
}

TEST(Write, EntryWithoutImageOrMaskShowsNothingAndArrowsStepPastIt) {
  // B has a mask and a sound but no image. It still takes up index 2, so C is reached as 3 and not
  // as 2.
  WriteRig rig(
      alphabet({boxLetter("A", kThree),
                R"(<letter name="B" mask="learn_trace/fx/box_mask.png" sound="sounds/b.mp3">)" +
                    kThree + "</letter>",
                boxLetter("C", kThree)}));
  rig.tap("next");
  EXPECT_EQ(rig.scene().index(), 2u);
  EXPECT_EQ(rig.scene().letterImage(), nullptr);
  EXPECT_TRUE(rig.scene().starImages().empty());
  // Longer than the one-second delay of the letter sound, so zero plays means it was never due,
  // not that it is still pending.
  rig.waitMs(1500);
  EXPECT_EQ(rig.plays("sounds/b.mp3"), 0);
  rig.tap("next");
  EXPECT_EQ(rig.scene().index(), 3u);
  EXPECT_NE(rig.scene().letterImage(), nullptr);
}

TEST(Write, StartingAlphasFollowThePointNumbers) {
  std::string points;
  for (int j = 1; j <= 8; ++j)
    points +=
        j == 2 ? std::string(R"(<coordinates x="oops" y="1"/>)") : pointXml(320 + 20 * j, 300);
  WriteRig rig(alphabet({boxLetter("A", points)}));
  // Point 2 has no star; point 3's star keeps the alpha of number 3.
  const std::vector<double> expected = {0.5, 0.25, 0.2, 0.15, 0.1, 0.05, 0.05};
  // Eight points less the bad one give seven stars; the assertion also guards the indexing below.
  ASSERT_EQ(rig.alphas().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(rig.alphas()[i], expected[i], 1e-9) << i;
  // Images alternate from star1.
  const auto& stars = rig.scene().starImages();
  EXPECT_TRUE(stars[0]->path().ends_with("/learn_trace/star1.png"));
  // This star belongs to point 3, yet it shows star2: images alternate by stars placed, while
  // alphas go by point number.
  EXPECT_TRUE(stars[1]->path().ends_with("/learn_trace/star2.png"));
  EXPECT_TRUE(stars[2]->path().ends_with("/learn_trace/star1.png"));
}

TEST(Write, InOrderFinishClapsFillsSwellsAndTheStarsFlyAway) {
  WriteRig rig(alphabet({boxLetter("A", kThree)}));
  // The press starts 22 to the left of star 1, and the moves then meet the stars in the order 1,
  // 2, 3.
  rig.press({330, 342});
  rig.moveTo(kA);
  rig.moveTo(kB);
  EXPECT_GT(rig.scene().ink()->numChildren(), 0u);
  EXPECT_EQ(rig.plays("clapping.mp3"), 0);
  rig.moveTo(kC);
  const double t = rig.now();
  EXPECT_EQ(rig.plays("clapping.mp3"), 1);
  EXPECT_EQ(rig.plays("sounds/right.mp3"), 0);
  EXPECT_NE(rig.scene().fill(), nullptr);
  EXPECT_EQ(rig.scene().ink(), nullptr) << "ink is removed at the finish";
  EXPECT_FALSE(rig.scene().takesStrokes());
  // No more ink until clear, previous or next.
  rig.moveTo({440, 342});
  rig.release({440, 342});
  // A whole new stroke, press included, must not start ink either: the finished state outlasts the
  // touch that caused it.
  rig.stroke({{400, 330}, {420, 330}, {440, 330}});
  EXPECT_EQ(rig.scene().ink(), nullptr);

  const auto& group = rig.scene().letterGroup();
  // Waits up to 600 ms after the finish, less what has passed since: had 40 ms gone by, it would
  // wait 560. Here the swell is at its peak of 1.5, and by 1000 ms it is back to 1.
  rig.waitMs(600 - (rig.now() - t));
  EXPECT_NEAR(group->maskScaleX, 1.5, 0.06);
  rig.waitMs(1000 - (rig.now() - t) + 20);
  EXPECT_NEAR(group->maskScaleX, 1.0, 1e-9);
  // Copied out of the list, so the later checks follow this same star through its flight.
  const auto star3 = rig.scene().starImages()[2];
  // Stops at 1780 ms, just before the star leaves; the next wait ends at 2320, just after its 500
  // ms flight is over at 2300.
  rig.waitMs(1500 + 300 - (rig.now() - t) - 20);
  EXPECT_DOUBLE_EQ(star3->x, 472) << "star 3 leaves at +1800";
  rig.waitMs(1500 + 300 + 500 - (rig.now() - t) + 20);
  EXPECT_DOUBLE_EQ(star3->x, 512);
  EXPECT_DOUBLE_EQ(star3->y, -50);
  EXPECT_DOUBLE_EQ(star3->alpha, 0);
}

TEST(Write, CoverageFinishSaysRightAndHidesTheStars) {
  WriteRig rig(alphabet({boxLetter("A", kThree)}));
  // Against the order: 3, 2, then 1 lights (no pass), then 1 again passes it.
  rig.stroke({{472, 380}, kC, kB, kA, {352, 330}});
  EXPECT_EQ(rig.plays("sounds/right.mp3"), 1);
  EXPECT_EQ(rig.plays("clapping.mp3"), 0);
  for (const auto& s : rig.scene().starImages()) EXPECT_FALSE(s->isVisible);
  EXPECT_NE(rig.scene().fill(), nullptr);
}

TEST(Write, OneStarLetterFinishesOnTheFirstHittingMove) {
  WriteRig rig(alphabet({boxLetter("A", pointXml(412, 342))}));
  rig.press({412, 342});
  EXPECT_EQ(rig.plays("clapping.mp3"), 0) << "a press alone tests no star";
  // The move ends about 25 from the star's centre (18 across, 18 down) and still finishes the
  // letter.
  rig.moveTo({430, 360});
  EXPECT_EQ(rig.plays("clapping.mp3"), 1);
}

TEST(Write, ClearDuringTheFlyAwayShowsTheLetterAfresh) {
  WriteRig rig(alphabet({boxLetter("A", kThree)}));
  rig.stroke({{330, 342}, kA, kB, kC});
  // Falls between 1500 ms, when the fly-away begins, and 1800, when star 3 leaves, so clear has to
  // cancel a departure that is still pending.
  rig.waitMs(1700);
  rig.tap("clear");
  ASSERT_EQ(rig.scene().starImages().size(), 3u);
  EXPECT_NEAR(rig.alphas()[0], 0.5, 1e-9);
  EXPECT_EQ(rig.scene().fill(), nullptr);
  EXPECT_TRUE(rig.scene().takesStrokes());
  // Runs well past the old flight's end at 2300 ms. A leftover timer or tween would have moved
  // star 3 from 472 or changed the scale by then.
  rig.waitMs(2000);
  EXPECT_DOUBLE_EQ(rig.scene().starImages()[2]->x, 472);
  EXPECT_DOUBLE_EQ(rig.scene().letterGroup()->maskScaleX, 1);
}

TEST(Write, TheLetterSoundComesASecondLaterAndThePictureReplaysIt) {
  WriteRig rig(
      alphabet({boxLetter("A", kThree), boxLetter("B", kThree, R"( sound="sounds/b.mp3")")}));
  const double shown = rig.now();
  ASSERT_NE(rig.scene().picture(), nullptr);
  const auto pic = engine::Harness::centreOf(*rig.scene().picture());
  rig.harness->tap(pic);
  EXPECT_EQ(rig.plays("sounds/a.mp3"), 0) << "no replay before the sound played";
  // Ends 20 ms after the sound is due, counted from when the letter was shown and not from the
  // early tap.
  rig.waitMs(1000 - (rig.now() - shown) + 20);
  ASSERT_EQ(rig.playTimes("sounds/a.mp3").size(), 1u);
  EXPECT_NEAR(rig.playTimes("sounds/a.mp3")[0] - shown, 1000, 20);
  rig.harness->tap(pic);
  EXPECT_EQ(rig.plays("sounds/a.mp3"), 2);
  // A letter changed within its first second never says its sound; no picture, no replay.
  rig.tap("next");
  // B is left after 500 ms. The next check comes about 1100 ms after B appeared, when its sound
  // would have been due, but only 600 ms after A returned. Another 500 ms then brings A's own
  // sound.
  rig.waitMs(500);
  rig.tap("prev");
  rig.waitMs(600);
  EXPECT_EQ(rig.plays("sounds/b.mp3"), 0);
  EXPECT_EQ(rig.plays("sounds/a.mp3"), 2) << "the first letter's second is still running";
  rig.waitMs(500);
  EXPECT_EQ(rig.plays("sounds/a.mp3"), 3);
}

// Uses the plain Rig because backButtonStatus must be set before the scene opens. Entering keeps
// the value found, and leaving by the menu button overwrites it.
TEST(Write, BackKeyWordIsLeftAloneAndTheMenuButtonSetsRate) {
  Rig rig;
  rig.file("bigalphabet.xml", alphabet({boxLetter("A", kThree)}));
  rig.app->state().writeType = "big";
  rig.app->state().backButtonStatus = "rate";
  rig.go("write");
  EXPECT_EQ(rig.app->state().backButtonStatus, "rate");
  rig.app->state().backButtonStatus = "something";
  rig.tap("menu");
  EXPECT_EQ(rig.harness->currentScene(), "menu_write");
  EXPECT_EQ(rig.app->state().backButtonStatus, "rate");
  // The group outlives the visit, empty and unmasked.
  rig.go("write");
  auto* again = rig.sceneAs<WriteScene>();
  ASSERT_TRUE(again);
  // A count of exactly two shows that nothing drawn in the first visit is still attached.
  EXPECT_EQ(again->letterGroup()->numChildren(), 2u);  // image and ink of the new visit
}

TEST(Write, LaunchLinkLeavesNoMenuButton) {
  Rig rig({.levels = shell::LaunchLevels({"write", "big"})});
  rig.file("bigalphabet.xml", alphabet({boxLetter("A", kThree)}));
  rig.app->state().writeType = "big";
  rig.go("write");
  EXPECT_EQ(rig.harness->find("menu"), nullptr);
  rig.stroke({{330, 342}, kA, kB, kC});
  EXPECT_EQ(rig.plays("clapping.mp3"), 1);
}

TEST(Write, AStrokeNeverJoinsAnotherTouch) {
  WriteRig rig(alphabet({boxLetter("A", kThree)}));
  // A stroke that leaves the letter and is lifted outside it...
  rig.press({400, 300});
  rig.moveTo({420, 300});
  rig.moveTo({700, 300});
  rig.release({700, 300});
  // Later counts are compared with this one, so the test need not know how many shapes the first
  // stroke made.
  const auto drawn = rig.scene().ink()->numChildren();
  // ...and a new finger that slides on from outside: nothing joins the old point.
  rig.press({700, 400});
  rig.moveTo({420, 400});
  rig.moveTo({430, 400});
  rig.release({430, 400});
  // The touch began outside, so even its move from 420 to 430, both inside the letter, adds no
  // ink.
  EXPECT_EQ(rig.scene().ink()->numChildren(), drawn);
  // A finger that leaves and comes back draws on from where it left the letter.
  rig.press({400, 380});
  rig.moveTo({420, 380});
  rig.moveTo({700, 380});
  rig.moveTo({440, 380});
  // Two moves end inside the letter, at 420 and at 440, and each adds a dot and a line: 2 x 2 = 4.
  // The move to 700 adds nothing.
  EXPECT_EQ(rig.scene().ink()->numChildren(), drawn + 4);
  auto line = std::dynamic_pointer_cast<engine::Line>(rig.scene().ink()->children().back());
  ASSERT_TRUE(line);
  // The line starts at 420, the last point inside, and not at 700 where the finger had been.
  EXPECT_DOUBLE_EQ(line->x, 420);
  EXPECT_DOUBLE_EQ(line->strokeWidth, 50);
  // The dot is added before its line, so it is the last child but one. Its radius is half the
  // stroke width, which rounds the joints.
  auto dot = std::dynamic_pointer_cast<engine::Circle>(
      rig.scene().ink()->children()[rig.scene().ink()->numChildren() - 2]);
  ASSERT_TRUE(dot);
  EXPECT_DOUBLE_EQ(dot->radius, 25);
  EXPECT_EQ(dot->fill.get().color, activities::kTraceInk);
}

}  // namespace
}  // namespace write_test
