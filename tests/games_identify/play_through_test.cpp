// What a child does: open each game, catch the asked item as it rises until the celebration,
// and go back with the menu button. Screenshots of play and of the celebration go to a
// temporary folder (FENNICK_SHOTS names a folder to keep them in).

#include <cstdlib>

#include "game_rig.h"

namespace games_test {
namespace {

TEST(PlayThrough, EachGameToItsCelebrationAndBackToTheMenu) {
  const char* keep = std::getenv("FENNICK_SHOTS");
  for (const std::string scene :
       {"LearnAlphabetBig", "LearnAlphabetSmall", "LearnColors", "LearnNumbers", "LearnShapes"}) {
    SCOPED_TRACE(scene);
    Rig rig({.render = true});
    rig.script.clear();  // the seeded generator decides everything
    const std::string shots = keep ? std::string(keep) : rig.folder.path().string();
    const std::string from = rig.app->scenes().isRegistered("identify_menu") ? "identify_menu" : "";
    rig.go(from);
    rig.go(scene);
    ASSERT_EQ(rig.harness->currentScene(), scene);
    auto* m = rig.match();
    ASSERT_TRUE(rig.waitForPlay());

    bool playShot = false;
    while (m->score() < MatchScene::kWinScore) {
      // The right items are found by their name, the question's; the question image
      // carries it too and is left alone.
      engine::DisplayPtr target;
      ASSERT_TRUE(rig.waitFor(
          [&] {
            for (const auto& o : rig.harness->findAll(m->question())) {
              if (o == m->questionImage()) continue;
              const auto c = engine::Harness::centreOf(*o);
              if (c.y > 60 && c.y < 600 && c.x > 60 && c.x < 960) {
                target = o;
                return true;
              }
            }
            return false;
          },
          30000));
      if (!playShot && m->score() >= 2) {
        ASSERT_TRUE(rig.harness->screenshot(shots + "/" + scene + "-play.png"));
        playShot = true;
      }
      rig.harness->tap(engine::Harness::centreOf(*target));
    }
    EXPECT_EQ(m->phase(), MatchScene::Phase::Celebrating);
    rig.waitMs(1200);
    ASSERT_TRUE(rig.harness->screenshot(shots + "/" + scene + "-celebration.png"));
    EXPECT_TRUE(std::filesystem::file_size(shots + "/" + scene + "-celebration.png") > 0);

    // The button comes back with the next question.
    ASSERT_TRUE(rig.waitFor([&] { return rig.harness->find("menuButton") != nullptr; }, 6000));
    ASSERT_TRUE(rig.harness->tap("menuButton"));
    rig.harness->step(2);
    EXPECT_EQ(rig.harness->currentScene(), "identify_menu");
    EXPECT_EQ(rig.app->state().backButtonStatus, "rate");
  }
}

}  // namespace
}  // namespace games_test
