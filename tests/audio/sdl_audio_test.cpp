// The SDL_mixer back-end, on SDL's disk driver (the test environment writes the mix to
// /dev/null faster than real time).

#include "engine/audio/sdl/sdl_audio.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "tests/audio/audio_test_support.h"

namespace engine {
namespace {

// Runs frames until `done` or a few seconds of real time have passed.
template <class Done>
bool runUntil(FrameLoop& loop, Done done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    loop.runFrame();
    SDL_Delay(1);
  }
  return true;
}

TEST(SdlAudio, PlaysWavAndMp3ToTheEndAndStops) {
  testing::ScratchDir dir;
  const std::string wav = dir / "tone.wav";
  testing::writeWav(wav, testing::tone(200));
  const std::string mp3 = std::string(FENNICK_SOURCE_DIR) + "/tests/fixtures/audio/beep_300ms.mp3";

  FrameLoop loop;
  SdlAudio audio(&loop);
  ASSERT_EQ(audio.driver(), "disk");

  auto tone = audio.loadSound(wav);
  auto beep = audio.loadSound(mp3);
  ASSERT_TRUE(tone) << tone.error();
  ASSERT_TRUE(beep) << beep.error();
  EXPECT_FALSE(audio.loadSound(dir / "missing.wav"));

  std::vector<AudioCompletion> ends;
  auto keep = [&](const AudioCompletion& c) { ends.push_back(c); };
  EXPECT_EQ(*audio.play(*tone, {.onComplete = keep}), 2);
  EXPECT_EQ(*audio.play(*beep, {.onComplete = keep}), 3);
  const int looping = *audio.play(*beep, {.loops = -1, .onComplete = keep});
  EXPECT_TRUE(audio.isChannelPlaying(looping));

  ASSERT_TRUE(runUntil(loop, [&] { return ends.size() == 2; }));
  for (const auto& c : ends) EXPECT_EQ(c.end, AudioEnd::Finished);
  EXPECT_TRUE(audio.isChannelPlaying(looping));

  audio.stop(looping);
  EXPECT_EQ(ends.size(), 2u);  // queued, not called from inside stop
  loop.runFrame();
  ASSERT_EQ(ends.size(), 3u);
  EXPECT_EQ(ends[2].end, AudioEnd::Stopped);
  EXPECT_EQ(ends[2].channel, looping);

  // Freeing a playing sound stops it first.
  audio.play(*tone, {.loops = -1, .onComplete = keep});
  audio.dispose(*tone);
  loop.runFrame();
  ASSERT_EQ(ends.size(), 4u);
  EXPECT_EQ(ends[3].end, AudioEnd::Stopped);
}

TEST(SdlAudio, FallsBackToSilenceWithoutASoundDevice) {
  testing::ScratchDir dir;
  const std::string wav = dir / "tone.wav";
  testing::writeWav(wav, testing::tone(100));
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    FrameLoop loop;
    SdlAudio audio(&loop);
    EXPECT_EQ(audio.driver(), "dummy");
    auto tone = audio.loadSound(wav);
    ASSERT_TRUE(tone) << tone.error();
    bool done = false;
    audio.play(*tone, {.onComplete = [&](const AudioCompletion& c) { done = c.completed(); }});
    EXPECT_TRUE(runUntil(loop, [&] { return done; }));
  }
  // The fallback is meant to last the whole run; undo it for the tests that follow.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

}  // namespace
}  // namespace engine
