// The match game's rules, through the capital-letter and colour scenes and a test scene with
// endless journeys (so the slots fill up).

#include <algorithm>
#include <set>

#include "game_rig.h"
#include "games/identify/flight_match_scene.h"
#include "games/identify/scene_configs.h"

namespace games_test {
namespace {

using games::identify::MatchConfig;

// Capital letters whose items never reach the end line, made five times a second.
class EndlessJourneys : public MatchScene {
 public:
  explicit EndlessJourneys(shell::App& app) : MatchScene(app, config()) {}
  static MatchConfig config() {
    MatchConfig c = games::identify::capitalLettersConfig();
    // So long that no slot becomes free during a test.
    c.journeyMs = 1e9;
    c.spawnMs = 200;
    return c;
  }

 private:
  void startShow() override {}
};

void registerEndless(Rig& rig) {
  rig.app->scenes().registerScene(
      "EndlessJourneys", [a = rig.app.get()] { return std::make_unique<EndlessJourneys>(*a); });
}

TEST(MatchGame, EveryItemIsAskedOnceACycleAndEachVisitStartsANewOne) {
  Rig rig;
  // A Tick draw of 1 makes a right item and a draw of 3 a distractor. The tests below rely on
  // this.
  rig.always(Draw::Tick, 1);
  rig.go("LearnAlphabetBig");
  std::vector<std::string> asked{rig.match()->question()};
  // 26 wins on top of the first question give 27 names in `asked`.
  for (int q = 1; q < 27; ++q) {
    ASSERT_TRUE(rig.winQuestion()) << q;
    ASSERT_TRUE(rig.waitFor([&] { return rig.match()->phase() == MatchScene::Phase::Prompting; }));
    asked.push_back(rig.match()->question());
  }
  // The set drops repeats, so a size of 26 proves that no letter came twice in the first cycle.
  const std::set<std::string> firstCycle(asked.begin(), asked.begin() + 26);
  EXPECT_EQ(firstCycle.size(), 26u);
  // The 27th question opens a new cycle from the whole list.
  EXPECT_EQ(rig.match()->pool().size(), 25u);
  // A question leaves the pool when it is asked, which is why 25 names remain and the current one
  // is not among them.
  EXPECT_EQ(std::count(rig.match()->pool().begin(), rig.match()->pool().end(), asked[26]), 0);

  rig.go("identify_menu");
  rig.go("LearnAlphabetBig");
  EXPECT_EQ(rig.match()->pool().size(), 25u);  // refilled at the build, one asked
}

TEST(MatchGame, TheFirstItemComesWithTheNameAndIsNeverTheAskedOne) {
  Rig rig;
  // Even a draw that would pick the question itself is drawn again.
  rig.always(Draw::LookAlike, 1);
  rig.always(Draw::Question, 1);  // "a"
  // Draws count from 1, so the first two give "a", which is the question, and are rejected. The
  // third gives "b", the name checked below.
  rig.sequence(Draw::OtherName, {1, 1, 2});
  rig.go("LearnAlphabetBig");
  ASSERT_EQ(rig.match()->question(), "a");
  ASSERT_TRUE(rig.waitFor([&] { return !rig.items().empty(); }));
  const double madeAt = rig.now();
  EXPECT_EQ(rig.items()[0]->name, "b");
  const auto names = rig.playTimes("sounds/a.mp3");
  ASSERT_EQ(names.size(), 1u);
  // The item and the spoken name must fall in the same frame, hence the tiny tolerance. The check
  // on the voice below allows 20 ms, as time advances in frames.
  EXPECT_NEAR(names[0], madeAt, 1e-6);
  const auto voice = rig.playTimes("sounds/blastthebubble.mp3");
  ASSERT_EQ(voice.size(), 1u);
  EXPECT_NEAR(names[0] - voice[0], 1881, 20);  // the end of the instruction voice
}

TEST(MatchGame, AtMostFourDistractorTicksFollowARightItemAcrossVisits) {
  Rig rig;
  rig.always(Draw::Tick, 3);
  rig.always(Draw::Question, 1);
  rig.go("LearnAlphabetBig");
  ASSERT_TRUE(rig.waitForPlay());
  // Lists the slots in order, "R" for a right item and "d" for a distractor. Empty slots are
  // skipped, so positions in the result are not slot numbers.
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& s : rig.match()->slots())
      if (s) out.push_back(s->name == rig.match()->question() ? "R" : "d");
    return out;
  };
  // The counter starts at 1, so the first run of the app forces a right item at tick 4.
  rig.waitMs(4000 + 10);
  // The first item comes when play starts, before any tick. The count then goes 2, 3, 4 over three
  // distractor ticks, and the fourth tick makes the right item and sets it to 0.
  EXPECT_EQ(names(), (std::vector<std::string>{"d", "d", "d", "d", "R"}));
  EXPECT_EQ(rig.match()->memory().sinceRight, 0);
  // Five ticks later the next one (the first items have gone by now).
  rig.waitMs(5000);
  const auto later = names();
  EXPECT_EQ(std::count(later.begin(), later.end(), "R"), 1);
  EXPECT_EQ(rig.match()->memory().sinceRight, 0);
  rig.waitMs(2000);  // two distractor ticks
  EXPECT_EQ(rig.match()->memory().sinceRight, 2);

  // Leave and come back: the count goes on where it stood.
  rig.go("identify_menu");
  rig.go("LearnAlphabetBig");
  EXPECT_EQ(rig.match()->memory().sinceRight, 2);
  ASSERT_TRUE(rig.waitForPlay());
  rig.waitMs(3000 + 10);
  // The count resumes at 2. The first item of the visit does not change it, two ticks take it to
  // 4, and the third brings the right item.
  EXPECT_EQ(names(), (std::vector<std::string>{"d", "d", "d", "R"}));
}

TEST(MatchGame, AFullSlotTableMakesNothingButTheTickStillCounts) {
  Rig rig;
  registerEndless(rig);
  rig.always(Draw::Tick, 3);
  rig.go("EndlessJourneys");
  ASSERT_TRUE(rig.waitForPlay());
  // One item at the start and one from each of 19 ticks fill the 20 slots.
  rig.waitMs(19 * 200 + 10);  // the first item and 19 ticks
  const auto& slots = rig.match()->slots();
  EXPECT_TRUE(std::all_of(slots.begin(), slots.end(), [](const auto& s) { return s != nullptr; }));
  // Starts a new recording, so that only draws made from here on are counted below.
  rig.random().record(true);
  const int before = rig.match()->memory().sinceRight;
  rig.waitMs(200);
  // The count runs from 0 to 4 and then starts over. After 19 ticks from 1 it stands at 0, so this
  // tick should leave it at 1.
  EXPECT_EQ(rig.match()->memory().sinceRight, (before + 1) % 5);
  // Only the tick was drawn: nothing was made.
  ASSERT_EQ(rig.random().records().size(), 1u);
  EXPECT_EQ(rig.random().records()[0].what, Draw::Tick);
  EXPECT_EQ(rig.items().size(), 20u);
}

TEST(MatchGame, TheReminderRepeatsUntilTheFirstTouchOfAnItem) {
  Rig rig;
  rig.always(Draw::Question, 1);
  rig.go("LearnAlphabetBig");
  const std::string voice = "sounds/blastthebubble.mp3";
  rig.waitMs(10000 + 20);
  // Once when the scene opens and once at the first reminder, 10 seconds later.
  EXPECT_EQ(rig.plays(voice), 2);
  EXPECT_TRUE(rig.match()->isSpawnerRunning());
  rig.waitMs(1881);
  // The name follows when the voice ends after 1881 ms: once for the opening and once for the
  // reminder.
  EXPECT_EQ(rig.plays("sounds/a.mp3"), 2);
  // The pulse at the end of the reminder.
  EXPECT_NEAR(rig.match()->questionImage()->xScale, 2, 0.15);
  rig.waitMs(520);
  EXPECT_NEAR(rig.match()->questionImage()->xScale, 0.9, 1e-9);
  // The three waits since the first reminder add up to 10000 ms, which leads exactly to the next
  // one.
  rig.waitMs(10000 - 1881 - 520);
  EXPECT_EQ(rig.plays(voice), 3);

  // A wrong item is used on purpose: the touch need not be right to stop the reminder.
  ASSERT_TRUE(rig.touchItem(false));
  EXPECT_FALSE(rig.match()->isReminderRunning());
  const double touched = rig.now();
  // Long enough for two more reminders, had they still been running.
  rig.waitMs(25000);
  EXPECT_EQ(rig.plays(voice, touched), 0);
}

TEST(MatchGame, FourWrongTouchesInARowBringTheCorrection) {
  struct Case {
    std::string touches;  // W wrong, R right, | leave and come back
    bool corrected;
  };
  // The second case shows that a right touch clears the streak, and the third that four new wrong
  // ones are needed after it. The last shows that the streak survives leaving the scene.
  for (const Case& c :
       {Case{"WWWW", true}, Case{"WWRWW", false}, Case{"WWWRWWWW", true}, Case{"WWW|W", true}}) {
    Rig rig;
    // Right and wrong items in turn.
    auto n = std::make_shared<int>(0);
    // Odd draws give 1 and even draws 3, so both kinds of item keep coming and any sequence of
    // touches can be played.
    rig.script[Draw::Tick] = [n](std::int64_t, std::int64_t) { return ++*n % 2 ? 1 : 3; };
    rig.go("LearnAlphabetBig");
    double lastWrongAt = 0;
    for (char t : c.touches) {
      if (t == '|') {
        rig.go("identify_menu");
        rig.go("LearnAlphabetBig");
        continue;
      }
      ASSERT_TRUE(rig.waitForPlay());
      ASSERT_TRUE(rig.touchItem(t == 'R')) << c.touches;
      if (t == 'W') lastWrongAt = rig.now();
    }
    EXPECT_EQ(rig.plays("sounds/noyouneedto.mp3") == 1, c.corrected) << c.touches;
    if (!c.corrected) continue;
    EXPECT_EQ(rig.match()->memory().wrongStreak, 0);
    EXPECT_NEAR(rig.match()->questionImage()->xScale, 0.1, 0.1) << c.touches;
    const std::string name = "sounds/" + rig.match()->question() + ".mp3";
    // Taken before the wait, so the two checks below show that the name is spoken after the
    // correction has begun, and just once.
    const int namesBefore = rig.plays(name);
    rig.waitMs(1600);
    EXPECT_EQ(rig.plays(name, lastWrongAt), 1) << c.touches;
    EXPECT_EQ(rig.plays(name), namesBefore + 1);
  }
}

TEST(MatchGame, ATouchedItemVanishesButKeepsItsSlotUntilItsJourneyEnds) {
  Rig rig;
  rig.always(Draw::Tick, 3);
  rig.go("LearnAlphabetBig");
  ASSERT_TRUE(rig.waitForPlay());
  rig.waitMs(200);
  // Holding the item keeps it alive after the slot has let go of it, so its state can still be
  // read at the end.
  const auto item = rig.match()->slots()[0];
  ASSERT_TRUE(item);
  const auto place = engine::Harness::centreOf(*item);
  rig.touchAt(place);
  EXPECT_FALSE(item->isVisible);
  EXPECT_EQ(rig.match()->slots()[0], item);
  const int pops = rig.plays("sounds/water_blast.mp3");
  rig.touchAt({item->x, item->y});  // nothing there to touch any more
  EXPECT_EQ(rig.plays("sounds/water_blast.mp3"), pops);
  // Still 1, so the second touch at the same item was not counted as another wrong one.
  EXPECT_EQ(rig.match()->memory().wrongStreak, 1);
  rig.waitMs(5000);
  // The slot may be empty by now or hold a newer item. Both are fine, as long as the old one is
  // gone.
  EXPECT_NE(rig.match()->slots()[0], item);
  EXPECT_TRUE(item->isRemoved());
}

TEST(MatchGame, PraiseAtTwoFourAndSixAndTheCelebrationTimeline) {
  Rig rig;
  rig.always(Draw::Tick, 1);
  // Fixing both ends of the flight 100 apart gives the frames a known tilt, which is checked
  // further down.
  rig.always(Draw::FlightStart, 200);
  rig.always(Draw::FlightEnd, 300);
  rig.go("LearnAlphabetBig");
  auto* m = rig.match();
  ASSERT_TRUE(rig.waitForPlay());
  const std::vector<std::string> praise = {"sounds/good.mp3", "sounds/awesome.mp3",
                                           "sounds/great.mp3"};
  std::vector<std::vector<int>> heard;
  for (int k = 1; k <= 5; ++k) {
    ASSERT_TRUE(rig.touchItem(true));
    heard.push_back({rig.plays(praise[0]), rig.plays(praise[1]), rig.plays(praise[2])});
    EXPECT_TRUE(m->markers()[static_cast<std::size_t>(k - 1)]->isVisible);
  }
  // Each row holds the counts after one touch. The first praise comes with touch 2 and the second
  // with touch 4, and neither is repeated at 3 or 5.
  EXPECT_EQ(heard,
            (std::vector<std::vector<int>>{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}}));
  // Items in later slots with earlier ones empty: let the first few go by first.
  rig.waitMs(3000);
  // One item is touched for the win and at least one more is still flying, so the check for empty
  // slots proves that the win clears the others too.
  ASSERT_TRUE(rig.waitFor([&] { return rig.items(true).size() >= 2; }));
  const auto button = m->menuButton();
  const std::string question = m->question();
  const int claps = rig.plays("clapping.mp3");

  ASSERT_TRUE(rig.touchItem(true));
  const double won = rig.now();
  EXPECT_EQ(m->phase(), MatchScene::Phase::Celebrating);
  EXPECT_EQ(rig.plays(praise[2]), 1);
  EXPECT_EQ(rig.plays("clapping.mp3"), claps + 1);
  EXPECT_TRUE(std::all_of(m->slots().begin(), m->slots().end(), [](const auto& s) { return !s; }));
  EXPECT_FALSE(button->isVisible);
  EXPECT_FALSE(m->isSpawnerRunning());
  const auto& marker6 = m->markers()[5];
  EXPECT_TRUE(marker6->isVisible);
  // The sixth marker starts enlarged and shrinks to its normal size, which it must have reached
  // after the 520 ms below.
  EXPECT_GT(marker6->xScale, 2.5);
  rig.waitMs(520);
  EXPECT_EQ(marker6->xScale, 1);
  rig.waitMs(2000);
  EXPECT_EQ(m->memory().stars.stars().size(), 80u);
  // The frames fly tilted by atan(100 / 1600) with the letters' own degree factor.
  auto* flight = rig.sceneAs<games::identify::FlightMatchScene>();
  // The exact angle would be about 3.5763 degrees. The tolerance is narrow enough to tell the two
  // apart.
  EXPECT_NEAR(flight->frame1()->rotation, 3.574904, 1e-4);
  EXPECT_EQ(games::identify::FlightMatchScene::tiltFor(250, 250), 0);
  // No items, no spawner; the question image still says the old name.
  EXPECT_TRUE(rig.items().empty());
  rig.touch(m->questionImage());
  // Counting from the moment of the win leaves out the times the name was spoken during play.
  EXPECT_EQ(rig.plays("sounds/" + question + ".mp3", won), 1);

  ASSERT_TRUE(rig.waitFor([&] { return m->phase() != MatchScene::Phase::Celebrating; }, 4000));
  // Measured from the win itself, so the waits above are part of the 6000 ms.
  EXPECT_NEAR(rig.now() - won, 6000, 40);
  EXPECT_TRUE(button->isVisible);
  EXPECT_EQ(m->score(), 0);
  for (const auto& marker : m->markers()) EXPECT_FALSE(marker->isVisible);
  EXPECT_EQ(rig.plays(praise[0]), 1);  // score 0 says nothing
  EXPECT_NE(m->question(), question);
}

TEST(MatchGame, FlightFramesTakeTurnsEveryThreeHundredMilliseconds) {
  Rig rig;
  rig.always(Draw::Tick, 1);
  rig.go("LearnAlphabetSmall");
  for (int k = 0; k < 5; ++k) ASSERT_TRUE(rig.touchItem(true));
  // The sixth right touch wins the question and starts the flight whose frames are examined below.
  ASSERT_TRUE(rig.touchItem(true));
  auto* flight = rig.sceneAs<games::identify::FlightMatchScene>();
  const auto f1 = flight->frame1(), f2 = flight->frame2();
  // Both frames show at first. The first switch hides frame 1, and from then on they alternate.
  EXPECT_TRUE(f1->isVisible && f2->isVisible);
  rig.waitMs(300);
  EXPECT_FALSE(f1->isVisible);
  EXPECT_TRUE(f2->isVisible);
  rig.waitMs(300);
  EXPECT_TRUE(f1->isVisible);
  EXPECT_FALSE(f2->isVisible);
}

TEST(MatchGame, DistractorsFollowEachScenesLookAlikeTable) {
  struct Case {
    std::string scene;
    std::string question;
    std::string lookAlike;  // "" when the question has none: a random other name comes
  };
  const std::vector<Case> cases = {
      {"LearnAlphabetBig", "n", "m"},   {"LearnAlphabetSmall", "n", "r"},
      {"LearnAlphabetBig", "i", "l"},   {"LearnAlphabetBig", "l", "t"},
      {"LearnAlphabetSmall", "q", "p"}, {"LearnAlphabetSmall", "p", "b"},
      {"LearnNumbers", "9", "6"},       {"LearnNumbers", "2", ""},
      {"LearnAlphabetBig", "a", ""},    {"LearnColors", "red", ""},
      {"LearnShapes", "oval", ""},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.always(Draw::LookAlike, 2);
    rig.always(Draw::Tick, 3);
    // The config is needed only for its item order, which turns the question's name into the
    // number to draw.
    const MatchConfig config = [&] {
      if (c.scene == "LearnAlphabetBig") return games::identify::capitalLettersConfig();
      if (c.scene == "LearnAlphabetSmall") return games::identify::smallLettersConfig();
      if (c.scene == "LearnNumbers") return games::identify::digitsConfig();
      if (c.scene == "LearnColors") return games::identify::coloursConfig();
      return games::identify::shapesConfig();
    }();
    const auto at = std::find(config.items.begin(), config.items.end(), c.question);
    rig.always(Draw::Question, (at - config.items.begin()) + 1);
    rig.go(c.scene);
    ASSERT_EQ(rig.match()->question(), c.question);
    ASSERT_TRUE(rig.waitForPlay());
    // Covers the first item and the ticks that follow, but ends before a right item is forced. On
    // a fresh app that happens at the fourth tick, and the question's own name would then be in
    // `seen`.
    rig.waitMs(3010);
    std::set<std::string> seen;
    for (const auto& s : rig.match()->slots())
      if (s) seen.insert(s->name);
    if (!c.lookAlike.empty()) {
      // Comparing whole sets means that not a single item had another name.
      EXPECT_EQ(seen, std::set<std::string>{c.lookAlike}) << c.scene << " " << c.question;
    } else {
      EXPECT_FALSE(seen.empty());
      EXPECT_FALSE(seen.contains(c.question)) << c.scene << " " << c.question;
      // A random other name each time (several different ones, most likely).
      bool otherNameDrawn = false;
      for (const auto& r : rig.random().records()) otherNameDrawn |= r.what == Draw::OtherName;
      EXPECT_TRUE(otherNameDrawn) << c.scene << " " << c.question;
    }
  }
}

TEST(MatchGame, OverlappingCorrectionPromptsCarryOnOnce) {
  Rig rig;
  registerEndless(rig);
  rig.always(Draw::Tick, 3);
  rig.go("EndlessJourneys");
  ASSERT_TRUE(rig.waitForPlay());
  rig.waitMs(3000);  // a dozen distractors on their way, and no reminder yet
  ASSERT_GE(rig.items(false).size(), 8u);
  const std::string name = "sounds/" + rig.match()->question() + ".mp3";
  const double start = rig.now();
  for (int k = 0; k < 8; ++k) ASSERT_TRUE(rig.touchItem(false));
  // Eight wrong touches in a row make two full streaks of four, so the correction is spoken twice.
  EXPECT_EQ(rig.plays("sounds/noyouneedto.mp3"), 2);
  // Makes sure that the second correction began while the first was still going on. Otherwise the
  // test would not cover an overlap.
  EXPECT_LT(rig.now() - start, 1500);
  rig.waitMs(3000);
  // Two corrections but one spoken name: the overlapping prompts must not each carry on to the
  // end.
  EXPECT_EQ(rig.plays(name, start), 1);
}

TEST(MatchGame, ANewBurstTakesOverTheHidingTimeOfTheLastOne) {
  Rig rig;
  rig.always(Draw::Tick, 3);
  rig.go("LearnAlphabetBig");
  ASSERT_TRUE(rig.waitForPlay());
  rig.waitMs(2500);
  ASSERT_TRUE(rig.touchItem(false));
  // The same burst object serves both touches, so this pointer is still the one to watch after the
  // second.
  const auto burst = rig.match()->burst();
  ASSERT_TRUE(burst);
  EXPECT_TRUE(burst->isVisible);
  rig.waitMs(200);
  ASSERT_TRUE(rig.touchItem(false));
  const double second = rig.now();
  // 350 ms have now passed since the first touch. The burst would be hidden already if the first
  // touch's timer still counted.
  rig.waitMs(150);  // past the first burst's 300 ms
  EXPECT_TRUE(burst->isVisible);
  rig.waitFor([&] { return !burst->isVisible; }, 1000);
  // If the wait above ran into its limit, the time measured here would be far from 300 and the
  // check would fail.
  EXPECT_NEAR(rig.now() - second, 300, 40);
}

TEST(MatchGame, EachQuestionsNameSoundIsDisposedWhenTheNextLoads) {
  Rig rig;
  rig.always(Draw::Tick, 1);
  rig.go("LearnNumbers");
  // Keeping the sound alive allows the check that it was disposed, and its address cannot be
  // reused by the next one.
  const auto first = rig.match()->nameSound();
  ASSERT_TRUE(rig.winQuestion());
  // Said once more during the celebration, it is still sounding when the next one comes.
  rig.waitMs(5600);
  rig.touch(rig.match()->questionImage());
  rig.waitMs(500);
  EXPECT_NE(rig.match()->nameSound(), first);
  EXPECT_TRUE(first->isDisposed());
}

}  // namespace
}  // namespace games_test
