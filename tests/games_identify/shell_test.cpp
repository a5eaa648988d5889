// The game shell: music, back-key word, menu button and launch-link rule, the prompt guard,
// exit, run-long sprites and the star shower.

#include <algorithm>
#include <cmath>

#include "game_rig.h"
#include "games/game_scene.h"
#include "games/identify/LearnAlphabetBig.h"

namespace games_test {
namespace {

using games::identify::LearnAlphabetBig;

// The launch-link test and both leaving tests run over these scenes with a fresh rig for each, and
// stream the name into failures so that the scene at fault can be told.
const std::vector<std::string> kScenes = {"LearnAlphabetBig", "LearnAlphabetSmall", "LearnColors",
                                          "LearnNumbers", "LearnShapes"};

// A bare game scene that lets a test drive the chain guard.
class ChainProbe : public games::GameScene {
 public:
  // The using lines below make the chain guard callable from a test, and the empty onBuild means
  // that no chain runs except those the test starts.
  explicit ChainProbe(shell::App& app) : GameScene(app, {}) {}
  using GameScene::loadSound;
  using GameScene::playChained;
  using GameScene::stopChain;

 private:
  void onBuild() override {}
};

TEST(GameShell, MusicIsSilencedOnlyWhenItPlays) {
  struct Case {
    bool musicPlays;
    bool soundOnBefore;
    bool soundOnAfter;
  };
  // Only the first case changes the flag: music on channel 1 is stopped and isSoundOn goes from
  // true to false. Without music a true flag stays true, so entering a game must not clear it
  // blindly.
  for (const Case c :
       {Case{true, true, false}, Case{false, true, true}, Case{false, false, false}}) {
    Rig rig;
    auto music = rig.app->audio().loadSound("good_morning.mp3");
    ASSERT_TRUE(music);
    if (c.musicPlays) {
      ASSERT_TRUE(rig.app->audio().play(*music, {.channel = 1, .loops = -1}));
    }
    rig.app->state().isSoundOn = c.soundOnBefore;
    rig.go("LearnAlphabetBig");
    EXPECT_FALSE(rig.app->audio().isChannelPlaying(1));
    EXPECT_EQ(rig.app->state().isSoundOn, c.soundOnAfter) << c.musicPlays << c.soundOnBefore;
    EXPECT_EQ(rig.app->state().backButtonStatus, "identify");
  }
}

TEST(GameShell, MenuButtonSetsRateBeforeTheMenuShows) {
  Rig rig;
  rig.go("LearnColors");
  std::string statusAtChange;
  // The status is sampled while the scene changes, because a look after the touch could not tell
  // whether "rate" was set before the menu came or later. The string starts empty, so an observer
  // that never fires fails the check too.
  rig.app->scenes().addChangeObserver([&](const std::string&, const std::string& to) {
    if (to == "identify_menu") statusAtChange = rig.app->state().backButtonStatus;
  });
  auto button = rig.match()->menuButton();
  ASSERT_TRUE(button);
  EXPECT_TRUE(pathOf(button).ends_with("/menu_sw.png"));
  rig.touch(button);
  EXPECT_EQ(rig.harness->currentScene(), "identify_menu");
  EXPECT_EQ(statusAtChange, "rate");
  EXPECT_TRUE(button->isRemoved());
  // The touch must not leave the input focus on a button that is no longer there.
  EXPECT_EQ(rig.app->input().focus(), nullptr);
}

TEST(GameShell, LaunchLinkLeavesNoMenuButtonAndEverythingStillWorks) {
  for (const auto& name : kScenes) {
    // The same two launch levels serve all the scenes in the loop, so the rule is tested as one of
    // the shell and not of the shapes game alone.
    Rig rig({.levels = shell::LaunchLevels({"identify", "shapes"})});
    rig.always(Draw::Tick, 1);
    rig.go(name);
    ASSERT_TRUE(rig.match()) << name;
    EXPECT_EQ(rig.match()->menuButton(), nullptr) << name;
    EXPECT_EQ(rig.harness->find("menuButton"), nullptr) << name;
    EXPECT_EQ(rig.app->state().backButtonStatus, "identify") << name;
    // A win hides and shows the button, a new question brings it to the front (shapes),
    // exit removes it: none of that may trip over its absence.
    ASSERT_TRUE(rig.winQuestion()) << name;
    // Long enough for the win to play out and the next question to begin, which is why the phase
    // is Prompting again.
    rig.waitMs(6100);
    EXPECT_EQ(rig.match()->phase(), MatchScene::Phase::Prompting) << name;
    rig.go("identify_menu");
    EXPECT_EQ(rig.visibleOnSceneLayer(), 0u) << name;
  }
}

TEST(GameShell, ChainGuardCarriesOnOnceAndNeverAfterStop) {
  Rig rig;
  // The factory captures a bare app pointer, which holds good because the rig that owns the app
  // lives to the end of the test.
  rig.app->scenes().registerScene("probe",
                                  [a = rig.app.get()] { return std::make_unique<ChainProbe>(*a); });
  rig.go("probe");
  auto* probe = dynamic_cast<ChainProbe*>(rig.app->scenes().current());
  ASSERT_TRUE(probe);
  auto voice = probe->loadSound("sounds/noyouneedto.mp3");

  // A play that cannot start still completes, so the chain goes on.
  int failedNext = 0;
  probe->playChained(nullptr, [&] { ++failedNext; });
  // Still pending straight after the call: the failed play does not complete inside playChained
  // but within the two steps that follow.
  EXPECT_TRUE(probe->isChainPending());
  rig.harness->step(2);
  EXPECT_EQ(failedNext, 1);
  EXPECT_FALSE(probe->isChainPending());

  // Two chains overlapping: the first completion carries on its own step, the second none.
  std::vector<int> steps;
  // The steps are collected in a list because a counter could not tell which one ran. The result
  // {1} would be {1, 2} if every completion carried on, and {2} if the later chain replaced the
  // earlier.
  probe->playChained(voice, [&] { steps.push_back(1); });
  rig.waitMs(300);
  probe->playChained(voice, [&] { steps.push_back(2); });
  rig.waitMs(3000);
  EXPECT_EQ(steps, std::vector<int>{1});

  // Stopped: the completion of the stopped voice does nothing.
  int stoppedNext = 0;
  probe->playChained(voice, [&] { ++stoppedNext; });
  probe->stopChain();
  // The wait gives the voice time to end, so that its completion has had the chance to run the
  // step.
  rig.waitMs(3000);
  EXPECT_EQ(stoppedNext, 0);
}

TEST(GameShell, LeavingDuringTheInstructionVoiceEndsItsChain) {
  for (const auto& name : kScenes) {
    Rig rig;
    // Counted before the scene is entered, so the equality at the end demands that the game's own
    // timers are all gone.
    const std::size_t timersBefore = rig.app->timers().pendingCount();
    rig.go(name);
    // Both strings are copied while the game is current, since they are needed after it has been
    // left.
    const std::string question = rig.match()->question();
    const std::string voice = rig.match()->config().instructionVoice;
    rig.waitMs(500);
    // Shows that the exit falls inside the chain: the instruction has started, and the question's
    // own sound must never follow it.
    ASSERT_EQ(rig.plays(voice), 1) << name;
    rig.go("identify_menu");
    // Plays of the voice are counted from this moment, which leaves out the one that was heard
    // before the exit.
    const double left = rig.now();
    rig.waitMs(12000);
    EXPECT_EQ(rig.plays("sounds/" + question + ".mp3"), 0) << name;
    EXPECT_EQ(rig.plays(voice, left), 0) << name;  // nor a reminder
    EXPECT_EQ(rig.visibleOnSceneLayer(), 0u) << name;
    EXPECT_EQ(rig.app->timers().pendingCount(), timersBefore) << name;
  }
}

TEST(GameShell, LeavingMidPlayRemovesEverythingAndStopsEveryTimer) {
  for (const auto& name : kScenes) {
    Rig rig;
    rig.sequence(Draw::Tick, {}, 3);  // distractors only
    const std::size_t timersBefore = rig.app->timers().pendingCount();
    rig.go(name);
    ASSERT_TRUE(rig.waitForPlay()) << name;
    rig.waitMs(3500);
    // A touched item (hidden, slot kept), a burst about to hide, and stars still falling.
    ASSERT_TRUE(rig.touchItem(false)) << name;
    rig.match()->dropStarsForBench();
    rig.waitMs(200);
    // Without stars still in the list, the checks after the exit would say nothing about a shower
    // cut short.
    ASSERT_FALSE(rig.match()->memory().stars.stars().empty());
    const auto button = rig.match()->menuButton();
    rig.touch(button);
    ASSERT_EQ(rig.harness->currentScene(), "identify_menu") << name;

    // Nothing of the game is left but its hidden run-long sprites.
    for (const auto& child : rig.app->stage().sceneLayer()->children()) {
      EXPECT_FALSE(child->isVisibleOnScreen()) << name << " left " << pathOf(child);
      EXPECT_TRUE(std::dynamic_pointer_cast<engine::Sprite>(child))
          << name << " left " << pathOf(child);
    }
    EXPECT_EQ(rig.app->timers().pendingCount(), timersBefore) << name;
    EXPECT_EQ(rig.app->transitions().runningCount(), 0u) << name;
    // Cleared after the exit, so any Play logged in the next 30 seconds must come from something
    // the game left running. Other kinds of event are allowed.
    rig.audio().clearLog();
    rig.waitMs(30000);
    for (const auto& e : rig.audio().log())
      EXPECT_NE(e.event, engine::VirtualAudio::Event::Play) << name << " played " << e.path;
    EXPECT_EQ(rig.visibleOnSceneLayer(), 0u) << name;
  }
}

TEST(GameShell, RunLongSpritesComeBackInFrontOnTheNextVisit) {
  Rig rig;
  rig.go("LearnAlphabetBig");
  auto* first = rig.sceneAs<LearnAlphabetBig>();
  const auto bubble1 = first->bubble1Sprite();
  const auto bubble2 = first->bubble2Sprite();
  ASSERT_TRUE(bubble1 && bubble2);
  EXPECT_TRUE(bubble1->isVisible && bubble1->isPlaying());
  EXPECT_FALSE(bubble2->isVisible);
  // The second bubble starts later than the first: hidden on entry, playing by 320 ms.
  rig.waitMs(320);
  EXPECT_TRUE(bubble2->isVisible && bubble2->isPlaying());
  rig.go("identify_menu");
  EXPECT_FALSE(bubble1->isVisible);
  EXPECT_FALSE(bubble2->isVisible);

  rig.go("LearnAlphabetBig");
  auto* second = rig.sceneAs<LearnAlphabetBig>();
  EXPECT_EQ(second->bubble1Sprite(), bubble1);  // the same sprites, made once per run
  EXPECT_EQ(second->bubble2Sprite(), bubble2);
  const auto& layer = *rig.app->stage().sceneLayer();
  // The child count stands for "not found", being one past the last index. With 12 children, 12
  // means no background, and the assertion after the loop stops the test.
  std::size_t bgIndex = layer.numChildren();
  for (std::size_t i = 0; i < layer.numChildren(); ++i)
    if (pathOf(layer.children()[i]).ends_with("LearnAlphabetBig/bg.png")) bgIndex = i;
  ASSERT_LT(bgIndex, layer.numChildren());
  // A higher index is drawn further in front. The kept sprites are older than the background of
  // the second visit, so they must be brought forward again or it would cover them.
  EXPECT_GT(layer.indexOf(bubble1.get()), bgIndex);
  EXPECT_GT(layer.indexOf(bubble2.get()), bgIndex);
  EXPECT_TRUE(bubble1->isVisible);
}

TEST(GameShell, SecondBubbleStartIsCancelledByAnEarlyExit) {
  Rig rig;
  rig.go("LearnAlphabetBig");
  const auto bubble2 = rig.sceneAs<LearnAlphabetBig>()->bubble2Sprite();
  // Leaves at 100 ms, before the second bubble shows, then waits to 600 ms, past the 320 ms by
  // which it would be playing.
  rig.waitMs(100);
  rig.go("identify_menu");
  rig.waitMs(500);
  EXPECT_FALSE(bubble2->isVisible);
  EXPECT_FALSE(bubble2->isPlaying());
}

// Times are in milliseconds from the start of the watch, and -1 means that the moment has not
// come.
struct ShowerStats {
  std::size_t maxLit = 0;
  double firstFadedAt = -1;
  double allMadeAt = -1;
  double allFadedAt = -1;
};

// Steps the harness for five seconds and judges the list after each step. Faded stars stay in the
// list with alpha 0, so its growth tells how many were made and alpha how many are still lit.
// Stars already there at the start are skipped.
ShowerStats watchShower(Rig& rig, int count) {
  ShowerStats s;
  const double start = rig.now();
  const auto& stars = rig.match()->memory().stars.stars();
  const std::size_t before = stars.size();
  while (rig.now() - start < 5000) {
    rig.harness->step();
    const double t = rig.now() - start;
    std::size_t lit = 0, faded = 0;
    for (std::size_t i = before; i < stars.size(); ++i) (stars[i]->alpha > 0 ? lit : faded)++;
    s.maxLit = std::max(s.maxLit, lit);
    // The test for a negative time keeps the first moment only; later steps cannot overwrite it.
    if (faded > 0 && s.firstFadedAt < 0) s.firstFadedAt = t;
    if (stars.size() - before == static_cast<std::size_t>(count) && s.allMadeAt < 0)
      s.allMadeAt = t;
    if (faded == static_cast<std::size_t>(count) && s.allFadedAt < 0) s.allFadedAt = t;
  }
  return s;
}

TEST(StarShower, EightyStarsAreNeverAllLitAtOnce) {
  Rig rig;
  // One fixed time for all stars makes the moments below exact.
  rig.always(Draw::StarTime, 2300);
  rig.go("LearnAlphabetBig");
  // Recording starts after the scene is built, so the first three records belong to the first
  // star.
  rig.random().record(true);
  rig.match()->dropStarsForBench();
  const ShowerStats s = watchShower(rig, 80);
  EXPECT_LT(s.maxLit, 80u);
  // The limits fit one star every 30 ms: the first is made at 30 and fades at 30 + 2300 = 2330,
  // the last of 80 is made at 80 * 30 = 2400 and fades at 4700. The 17 is slack.
  EXPECT_LE(s.firstFadedAt, 2330 + 17);
  EXPECT_GE(s.allMadeAt, 2400 - 17);
  EXPECT_LE(s.allMadeAt, 2400 + 17);
  EXPECT_LE(s.allFadedAt, 4700 + 17);
  const auto& stars = rig.match()->memory().stars.stars();
  ASSERT_EQ(stars.size(), 80u);
  for (const auto& star : stars) {
    EXPECT_GE(star->x, 100);
    EXPECT_LE(star->x, 800);
    EXPECT_EQ(star->rotation, 0);
    EXPECT_EQ(star->y, 700);
  }
  // Draws per star: image, x, time (no turn without spin).
  std::vector<Draw> firstStar;
  for (const auto& r : rig.random().records()) firstStar.push_back(r.what);
  ASSERT_GE(firstStar.size(), 3u);
  EXPECT_EQ(std::vector<Draw>(firstStar.begin(), firstStar.begin() + 3),
            (std::vector<Draw>{Draw::StarImage, Draw::StarX, Draw::StarTime}));

  // The next shower first takes the faded ones away.
  rig.match()->dropStarsForBench();
  // Empty at once, because the new shower makes its first star only when time moves on.
  EXPECT_TRUE(rig.match()->memory().stars.stars().empty());
}

TEST(StarShower, TheColoursShowerSpinsItsStars) {
  Rig rig;
  rig.go("LearnColors");
  rig.match()->dropStarsForBench();
  // By now the stars have finished, so the rotation read below is the final one, at least one full
  // turn.
  rig.waitMs(5000);
  const auto& stars = rig.match()->memory().stars.stars();
  ASSERT_EQ(stars.size(), 80u);
  for (const auto& star : stars) {
    EXPECT_GE(star->rotation, 360);
    EXPECT_LE(star->rotation, 800);
    EXPECT_LE(star->x, 800);
  }
}

}  // namespace
}  // namespace games_test
