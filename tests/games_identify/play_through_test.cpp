// What a child does: open each game, catch the asked item as it rises until the celebration,
// and go back with the menu button. Screenshots of play and of the celebration go to a
// temporary folder (FENNICK_SHOTS names a folder to keep them in).

#include <cstdlib>

#include "game_rig.h"

namespace games_test {
namespace {

TEST(PlayThrough, EachGameFromTheIdentifyMenuToItsCelebrationAndBack) {
  const char* keep = std::getenv("FENNICK_SHOTS");
  const std::vector<std::pair<std::string, std::string>> games = {{"capital", "LearnAlphabetBig"},
                                                                  {"small", "LearnAlphabetSmall"},
                                                                  {"colors", "LearnColors"},
                                                                  {"number", "LearnNumbers"},
                                                                  {"shapes", "LearnShapes"}};
  for (const auto& [tile, scene] : games) {
    SCOPED_TRACE(scene);
    Rig rig({.render = true, .shellMenus = true});
    rig.script.clear();  // the seeded generator decides everything
    const std::string shots = keep ? std::string(keep) : rig.folder.path().string();
    rig.go("identify_menu");
    ASSERT_TRUE(rig.waitFor([&] { return rig.harness->find(tile) != nullptr; }, 3000));
    rig.waitMs(500);
    ASSERT_TRUE(rig.harness->tap(tile));
    ASSERT_TRUE(rig.waitFor([&] { return rig.harness->currentScene() == scene; }, 5000));
    // The menu's music stops for the game.
    EXPECT_FALSE(rig.app->audio().isChannelPlaying(1));
    EXPECT_FALSE(rig.app->state().isSoundOn);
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
    EXPECT_TRUE(rig.app->audio().isChannelPlaying(1));  // the menu starts it again
  }
}

}  // namespace
}  // namespace games_test
