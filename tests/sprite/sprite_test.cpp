/*
 * Steps sprites with a virtual clock and a frame loop, so the expected frame number can be worked
 * out from the elapsed time. Image sizes come from a small table through the stage's probe, and no
 * picture is read. Each call of frame() moves the clock and then runs the loop, through which the
 * animator steps its live sprites. The tests then read back the frame number, the source rectangle
 * and the playing state, and also cover a sprite moved between scenes and sheets or sequences that
 * must be refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/frame_loop.h"
#include "engine/display/stage.h"
#include "engine/sprite/sprite_animator.h"

namespace engine {
namespace {

struct SpriteTest : ::testing::Test {
  SpriteTest() {
    // A path outside the sizes table gives an error, which the "missing.png" check relies on.
    stage.setImageProbe([this](const std::string& path) -> Result<Size> {
      auto it = sizes.find(path);
      if (it == sizes.end()) return Error{"no image " + path};
      return it->second;
    });
  }
  std::map<std::string, Size> sizes = {{"bubble_sprite.png", {696, 179}},
                                       {"blast_sprite.png", {1000, 200}},
                                       {"grid.png", {400, 400}}};
  Stage stage;
  VirtualClock clock;
  FrameLoop loop;
  // Declared after the loop and the clock it is given, so it is destroyed before them.
  SpriteAnimator animator{&loop, clock};

  void frame() {
    // The clock moves first, so that the sprites stepped by the loop see the new time.
    clock.advance(VirtualClock::kFrameMs);
    loop.runFrame();
  }
  SpritePtr sprite(const std::string& path, double w, double h,
                   std::vector<SpriteSequence> sequences) {
    auto sheet = SpriteSheet::load(stage, path, w, h);
    EXPECT_TRUE(sheet) << sheet.error();
    auto s = animator.newSprite(stage, nullptr, *sheet, std::move(sequences));
    EXPECT_TRUE(s) << s.error();
    return s ? *s : nullptr;
  }
};

TEST_F(SpriteTest, FramesStepWithTheClock) {
  // Six frames of 116 x 179 in 700 ms, looping for ever.
  auto bubble =
      sprite("bubble_sprite.png", 116, 179, {{.name = "bubble", .count = 6, .timeMs = 700}});
  EXPECT_EQ(bubble->width(), 116);
  EXPECT_EQ(bubble->height(), 179);
  EXPECT_EQ(bubble->frame(), 1);
  frame();
  EXPECT_EQ(bubble->frame(), 1);  // not playing yet

  bubble->play();
  const double start = clock.nowMs();
  for (int i = 0; i < 150; ++i) {  // two and a half seconds
    frame();
    const double t = clock.nowMs() - start;
    // Each frame lasts 700 / 6 = 116.67 ms, which is also seven clock steps, so t often falls
    // right on a boundary. The 1e-6 keeps rounding from putting it just below. At 700 ms the
    // quotient is 6, and 6 % 6 + 1 gives frame 1 again.
    const int expected = static_cast<int>(std::floor(t / (700.0 / 6) + 1e-6)) % 6 + 1;
    ASSERT_EQ(bubble->frame(), expected) << "at " << t << " ms";
    ASSERT_DOUBLE_EQ(bubble->srcX, (expected - 1) * 116.0);
    ASSERT_DOUBLE_EQ(bubble->srcW, 116);
  }
  EXPECT_TRUE(bubble->isPlaying());
}

TEST_F(SpriteTest, LoopCountsEndOnTheLastFrame) {
  struct Case {
    // 0 loops for ever: after 10000 ms it is 100 ms into a pass, and at 60 ms a frame that is
    // frame 2.
    int loops;
    double runMs;
    bool playing;
    int frame;
  };
  // Five frames in 300 ms (60 ms each).
  const std::vector<Case> cases = {
      {1, 250, true, 5}, {1, 300, false, 5}, {1, 1000, false, 5},
      {2, 330, true, 1}, {2, 600, false, 5}, {0, 10000, true, 2},
  };
  for (const auto& c : cases) {
    auto burst = sprite("blast_sprite.png", 200, 200,
                        {{.name = "bubbleBurst", .count = 5, .timeMs = 300, .loopCount = c.loops}});
    burst->play();
    // The 1 ms of slack stops rounding from adding a frame. For 300 ms the end is 299, so the 18th
    // step, at 300, is the last.
    const double end = clock.nowMs() + c.runMs - 1;
    while (clock.nowMs() < end) frame();
    EXPECT_EQ(burst->isPlaying(), c.playing) << c.loops << " loops, " << c.runMs << " ms";
    EXPECT_EQ(burst->frame(), c.frame) << c.loops << " loops, " << c.runMs << " ms";
    burst->removeSelf();
  }
}

TEST_F(SpriteTest, PlayPauseAndSequences) {
  // A 2 x 2 grid: frames 1, 2 on top, 3, 4 below.
  auto s = sprite("grid.png", 200, 200,
                  {{.name = "top", .start = 1, .count = 2, .timeMs = 200, .loopCount = 1},
                   {.name = "bottom", .start = 3, .count = 2, .timeMs = 200}});
  s->play();
  for (int i = 0; i < 7; ++i) frame();  // 117 ms: frame 2
  s->pause();
  EXPECT_EQ(s->frame(), 2);
  // A second passes while paused and must not count towards the sequence.
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(s->frame(), 2);
  s->play();  // goes on: 83 ms to the end
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->frame(), 2);
  s->play();  // ran out: starts over
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->frame(), 1);

  // Changing the sequence stops play and goes to its first frame: sheet frame 3, the left cell of
  // the second row.
  ASSERT_TRUE(s->setSequence("bottom"));
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->sequence(), "bottom");
  EXPECT_DOUBLE_EQ(s->srcX, 0);
  EXPECT_DOUBLE_EQ(s->srcY, 200);
  s->play();
  for (int i = 0; i < 7; ++i) frame();
  EXPECT_DOUBLE_EQ(s->srcX, 200);
  EXPECT_DOUBLE_EQ(s->srcY, 200);
  EXPECT_FALSE(s->setSequence("sideways"));
  EXPECT_EQ(s->sequence(), "bottom");
}

TEST_F(SpriteTest, ASpriteOutlivesItsScene) {
  auto firstVisit = stage.newGroup();
  auto bubble =
      sprite("bubble_sprite.png", 116, 179, {{.name = "bubble", .count = 6, .timeMs = 700}});
  firstVisit->insert(bubble);
  bubble->play();
  for (int i = 0; i < 10; ++i) frame();

  // Exit: hidden, and the scene's own things go.
  bubble->hide();
  auto keep = bubble;  // the game holds it for the run
  // Moved to another group before its old one is removed; otherwise it would go with that group.
  stage.sceneLayer()->insert(bubble);
  firstVisit->removeSelf();
  EXPECT_FALSE(bubble->isRemoved());
  for (int i = 0; i < 10; ++i) frame();

  // Next visit: in front of the new background again, still animating.
  auto secondVisit = stage.newGroup();
  stage.newRect(secondVisit.get(), 512, 342, 1024, 684);
  secondVisit->insert(bubble);
  bubble->show();
  EXPECT_EQ(secondVisit->indexOf(bubble.get()), 1u);
  const int before = bubble->frame();
  // Seven steps are one whole frame period, so the frame changes wherever in it the sprite was.
  for (int i = 0; i < 7; ++i) frame();
  EXPECT_NE(bubble->frame(), before);
  EXPECT_EQ(animator.liveCount(), 1u);

  // Removed for good: no longer stepped.
  bubble->removeSelf();
  frame();
  EXPECT_EQ(animator.liveCount(), 0u);
}

TEST_F(SpriteTest, SheetsAndSequencesAreChecked) {
  auto strip = SpriteSheet::load(stage, "blast_sprite.png", 200, 200);
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->frameCount, 5);
  // Asking for fewer frames than the 1000 / 200 = 5 that fit is accepted; asking for more is
  // refused.
  EXPECT_TRUE(SpriteSheet::load(stage, "blast_sprite.png", 200, 200, 4));
  EXPECT_FALSE(SpriteSheet::load(stage, "blast_sprite.png", 200, 200, 6));
  EXPECT_FALSE(SpriteSheet::load(stage, "blast_sprite.png", 200, 300));
  EXPECT_FALSE(SpriteSheet::load(stage, "missing.png", 200, 200));

  // "long" would need frames 2 to 6 of a strip that has five.
  for (const SpriteSequence& bad : {SpriteSequence{.name = "long", .start = 2, .count = 5},
                                    SpriteSequence{.name = "none", .count = 0},
                                    SpriteSequence{.name = "instant", .count = 1, .timeMs = 0}}) {
    EXPECT_FALSE(Sprite::make(*strip, {bad}, clock)) << bad.name;
  }
  EXPECT_FALSE(Sprite::make(*strip, {}, clock));
}

}  // namespace
}  // namespace engine
