// The SDL_mixer back-end, on SDL's disk driver (the test environment writes the mix to
// /dev/null faster than real time).

#include "engine/audio/sdl/sdl_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/sdl/mixer_library.h"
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

TEST(SdlAudio, OpenedLaterPlaysWhatWasAskedForMeanwhile) {
  testing::ScratchDir dir;
  const std::string wav = dir / "tone.wav";
  testing::writeWav(wav, testing::tone(200));
  const std::string mp3 = std::string(FENNICK_SOURCE_DIR) + "/tests/fixtures/audio/beep_300ms.mp3";

  FrameLoop loop;
  SdlAudio audio(&loop, SdlAudio::OpenAt::Later);
  EXPECT_FALSE(audio.isOpen());
  EXPECT_EQ(audio.driver(), "");
  auto tone = audio.loadSound(wav);
  auto beep = audio.loadSound(mp3);
  ASSERT_TRUE(tone) << tone.error();
  ASSERT_TRUE(beep) << beep.error();
  EXPECT_FALSE(audio.loadSound(dir / "missing.wav"));

  std::vector<AudioCompletion> ends;
  auto keep = [&](const AudioCompletion& c) { ends.push_back(c); };
  EXPECT_EQ(*audio.play(*tone, {.onComplete = keep}), 2);
  EXPECT_EQ(*audio.play(*beep, {.channel = 3, .onComplete = keep}), 3);
  ASSERT_TRUE(audio.setVolume(3, 0.5));
  // Replaced on its channel and stopped before the output opens: neither is heard.
  audio.play(*tone, {.channel = 4, .onComplete = keep});
  audio.play(*beep, {.channel = 4, .loops = -1, .onComplete = keep});
  audio.stop(4);
  // Waiting plays count as playing; nothing ends while the output is closed.
  for (int i = 0; i < 5; ++i) loop.runFrame();
  EXPECT_TRUE(audio.isChannelPlaying(2));
  EXPECT_TRUE(audio.isChannelPlaying(3));
  ASSERT_EQ(ends.size(), 2u);
  for (const auto& c : ends) {
    EXPECT_EQ(c.channel, 4);
    EXPECT_EQ(c.end, AudioEnd::Stopped);
  }

  audio.open();
  EXPECT_TRUE(audio.isOpen());
  EXPECT_EQ(audio.driver(), "disk");
  EXPECT_EQ(Mix_Playing(1), 1);  // channel 2, decoded and started by open()
  EXPECT_EQ(Mix_Playing(2), 1);
  EXPECT_EQ(Mix_Playing(3), 0);
  EXPECT_EQ(Mix_Volume(2, -1), MIX_MAX_VOLUME / 2);
  ASSERT_TRUE(runUntil(loop, [&] { return ends.size() == 4; }));
  EXPECT_EQ(ends[2].channel, 2);
  EXPECT_EQ(ends[3].channel, 3);
  EXPECT_EQ(ends[2].end, AudioEnd::Finished);
  EXPECT_EQ(ends[3].end, AudioEnd::Finished);
  // Loads after the opening decode at once, as always.
  auto again = audio.loadSound(wav);
  ASSERT_TRUE(again) << again.error();
  EXPECT_TRUE(audio.play(*again));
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

TEST(MixerLibrary, OpensTheSystemsMixerOrSaysWhyNot) {
  // The same library the program's own mixer calls would reach: one state between them.
  const auto& lib = mixerLibrary();
  ASSERT_TRUE(lib) << lib.error();
  EXPECT_EQ((*lib)->playing, &Mix_Playing);

  auto missing = openMixerLibrary("libSDL2_mixer-no-such-version.so.0");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("Cannot load libSDL2_mixer-no-such-version.so.0"),
            std::string::npos)
      << missing.error();
  // A library that opens but is not SDL_mixer lacks its functions.
  auto wrong = openMixerLibrary("libz.so.1");
  ASSERT_FALSE(wrong);
  EXPECT_NE(wrong.error().find("Cannot use libz.so.1"), std::string::npos) << wrong.error();
}

}  // namespace
}  // namespace engine
