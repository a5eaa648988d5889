// The media player on the virtual back-end.

#include "engine/audio/media_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/virtual/virtual_audio.h"
#include "tests/audio/audio_test_support.h"

namespace engine {
namespace {

struct MediaPlayerTest : ::testing::Test {
  MediaPlayerTest() {
    audio.setLength("one.wav", 1000);
    audio.setLength("two.wav", 400);
  }
  testing::VirtualFrames frames;
  VirtualAudio audio{&frames.loop, frames.clock};
  MediaPlayer player{audio};
  std::vector<std::pair<std::string, AudioEnd>> ends;

  MediaPlayer::EndCallback note(const std::string& what) {
    return [this, what](const AudioCompletion& c) { ends.emplace_back(what, c.end); };
  }
};

TEST_F(MediaPlayerTest, EndCallbackFiresWhetherItRanOutOrWasStopped) {
  ASSERT_TRUE(player.play("one.wav", note("ran out")));
  EXPECT_TRUE(player.isPlaying());
  frames.runFor(1000);
  EXPECT_FALSE(player.isPlaying());
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], std::pair(std::string("ran out"), AudioEnd::Finished));

  ASSERT_TRUE(player.play("one.wav", note("stopped")));
  frames.runFor(100);
  player.stop();
  EXPECT_EQ(ends.size(), 1u);  // the callback comes with the next frame
  frames.frame();
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[1], std::pair(std::string("stopped"), AudioEnd::Stopped));

  // A new play replaces the old one, which still reports its end.
  player.play("one.wav", note("replaced"));
  player.play("two.wav", note("second"));
  frames.runFor(400);
  ASSERT_EQ(ends.size(), 4u);
  EXPECT_EQ(ends[2], std::pair(std::string("replaced"), AudioEnd::Stopped));
  EXPECT_EQ(ends[3], std::pair(std::string("second"), AudioEnd::Finished));

  // Each file is freed once its play is over.
  int loads = 0, disposes = 0;
  for (const auto& e : audio.log()) {
    loads += e.event == VirtualAudio::Event::Play;
    disposes += e.event == VirtualAudio::Event::Dispose;
  }
  EXPECT_EQ(loads, 4);
  EXPECT_EQ(disposes, 4);
}

TEST_F(MediaPlayerTest, ADetachedCallbackStaysQuiet) {
  player.play("one.wav", note("detached"));
  player.detach();
  player.stop();
  frames.runFor(2000);
  EXPECT_TRUE(ends.empty());

  // A player that goes away while playing stops its file and calls nobody.
  {
    MediaPlayer shortLived(audio);
    shortLived.play("one.wav", note("gone"));
  }
  frames.frame();
  EXPECT_TRUE(ends.empty());
  EXPECT_EQ(audio.findFreeChannel(), 2);
}

TEST_F(MediaPlayerTest, AFileThatCannotPlayStillEnds) {
  EXPECT_FALSE(player.play("/no/such/recording.wav", note("missing")));
  EXPECT_FALSE(player.isPlaying());
  frames.frame();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].second, AudioEnd::Failed);
}

TEST_F(MediaPlayerTest, StopLeavesOtherSoundsOnItsOldChannelAlone) {
  player.play("two.wav", note("mine"));
  frames.runFor(390);
  frames.clock.advance(20);  // over, but its end is not delivered yet
  auto other = audio.loadSound("one.wav");
  ASSERT_TRUE(other);
  const int ch = *audio.play(*other);
  EXPECT_EQ(ch, 2);  // the player's old channel
  player.stop();
  EXPECT_TRUE(audio.isChannelPlaying(ch));
  frames.frame();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].second, AudioEnd::Finished);
}

}  // namespace
}  // namespace engine
