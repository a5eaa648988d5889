// Channels and completions on the virtual back-end.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/virtual/virtual_audio.h"
#include "tests/audio/audio_test_support.h"

namespace engine {
namespace {

using testing::VirtualFrames;

// Checks which channel a sound gets, when its completion arrives and with which ending, all on a
// virtual clock. A test registers sounds by name and length, plays them with a recording callback,
// steps frames and then compares the recorded list. Completions are delivered while a frame runs,
// never inside play, stop or dispose, so the list stays unchanged until a frame is stepped.
// Finished, Stopped and Failed are told apart because chained sounds rely on getting some
// completion in all three cases.
struct Heard {
  std::string what;
  AudioCompletion completion;
  double atMs;
};

struct VirtualAudioTest : ::testing::Test {
  VirtualFrames frames;
  // Built on the loop and clock of frames, so frames must stay declared before it: members are
  // constructed in order of declaration and destroyed in reverse.
  VirtualAudio audio{&frames.loop, frames.clock};
  std::vector<Heard> heard;

  // Gives the name a length before loading it, so no file is needed. A failed load is recorded as
  // a test failure and yields a null sound.
  SoundPtr sound(const std::string& name, double ms) {
    audio.setLength(name, ms);
    auto s = audio.loadSound(name);
    EXPECT_TRUE(s) << name;
    return s ? *s : nullptr;
  }
  // The label is copied into the callback, but the list and clock are reached through the fixture.
  // The time stored is that of delivery, which can be up to a frame after the sound's end.
  AudioCallback note(const std::string& what) {
    return [this, what](const AudioCompletion& c) {
      heard.push_back({what, c, frames.clock.nowMs()});
    };
  }
};

TEST_F(VirtualAudioTest, CompletionsArriveInTheOrderSoundsEnd) {
  auto a = sound("a", 300), b = sound("b", 100), c = sound("c", 200);
  // Automatic choice starts at channel 2, since channel 1 is set aside for music.
  EXPECT_EQ(*audio.play(a, {.onComplete = note("a")}), 2);
  EXPECT_EQ(*audio.play(b, {.onComplete = note("b")}), 3);
  EXPECT_EQ(*audio.play(c, {.onComplete = note("c")}), 4);
  // Two passes of 100 ms each.
  EXPECT_EQ(*audio.play(b, {.loops = 1, .onComplete = note("b twice")}), 5);

  // Outlasts the longest sound, 300 ms. "c" and "b twice" both end at 200 ms, and the one started
  // first is reported first.
  frames.runFor(400);
  ASSERT_EQ(heard.size(), 4u);
  const std::vector<std::pair<std::string, int>> order = {
      {"b", 3}, {"c", 4}, {"b twice", 5}, {"a", 2}};
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(heard[i].what, order[i].first);
    EXPECT_EQ(heard[i].completion.channel, order[i].second);
    EXPECT_EQ(heard[i].completion.end, AudioEnd::Finished);
  }
  // Each is delivered on the first frame at or after its end, never before.
  EXPECT_NEAR(heard[0].atMs, 100, VirtualClock::kFrameMs);
  // The small allowance absorbs rounding from adding up frame lengths; a delivery a whole frame
  // early would still fail.
  EXPECT_GE(heard[0].atMs, 100 - 1e-6);
  EXPECT_NEAR(heard[3].atMs, 300, VirtualClock::kFrameMs);
  EXPECT_GE(heard[3].atMs, 300 - 1e-6);
}

TEST_F(VirtualAudioTest, StoppedSoundsCompleteLaterNeverInsideTheCall) {
  auto voice = sound("voice", 1000);
  const int c2 = *audio.play(voice, {.onComplete = note("one")});
  const int c3 = *audio.play(voice, {.onComplete = note("two")});
  const int c4 = *audio.play(voice, {.onComplete = note("three")});
  // Another play asked for on a busy channel replaces what plays there.
  audio.play(voice, {.channel = c4, .onComplete = note("four")});
  EXPECT_EQ(audio.stop(c2), 1);
  // By now one play has been replaced and another stopped, yet neither callback has run.
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(audio.isChannelPlaying(c2));
  EXPECT_TRUE(audio.isChannelPlaying(c3));

  frames.frame();
  // Order follows the moment of ending: "three" was replaced before "one" was stopped, although
  // "one" has the lower channel.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].what, "three");
  EXPECT_EQ(heard[1].what, "one");
  for (const auto& h : heard) EXPECT_EQ(h.completion.end, AudioEnd::Stopped);

  // Counts the plays it ended: "two" on its own channel and "four", which took over the channel of
  // "three".
  EXPECT_EQ(audio.stopAll(), 2);
  EXPECT_EQ(audio.stop(c2), 0);  // already silent: nothing more to report
  // Twice the length of the voice, so a stopped play that still ran to its natural end would show
  // up as an extra entry.
  frames.runFor(2000);
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[2].what, "two");
  EXPECT_EQ(heard[2].completion.channel, c3);
  EXPECT_EQ(heard[3].what, "four");
  EXPECT_EQ(heard[3].completion.end, AudioEnd::Stopped);
}

TEST_F(VirtualAudioTest, DisposeStopsItsPlaysFirst) {
  auto voice = sound("voice", 1000), other = sound("other", 1000);
  const int c2 = *audio.play(voice, {.onComplete = note("voice 1")});
  const int c3 = *audio.play(other, {.onComplete = note("other")});
  // Loops without end, so its completion can come only from being stopped, here by dispose.
  const int c4 = *audio.play(voice, {.loops = -1, .onComplete = note("voice 2")});

  audio.dispose(voice);
  EXPECT_TRUE(voice->isDisposed());
  EXPECT_FALSE(audio.isChannelPlaying(c2));
  EXPECT_FALSE(audio.isChannelPlaying(c4));
  EXPECT_TRUE(audio.isChannelPlaying(c3));

  // A disposed sound fails softly, and its completion still comes.
  EXPECT_FALSE(audio.play(voice, {.onComplete = note("after dispose")}));
  audio.dispose(voice);  // twice is harmless

  frames.frame();
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0].what, "voice 1");
  EXPECT_EQ(heard[0].completion.end, AudioEnd::Stopped);
  EXPECT_EQ(heard[1].what, "voice 2");
  EXPECT_EQ(heard[2].what, "after dispose");
  EXPECT_EQ(heard[2].completion.end, AudioEnd::Failed);

  // The other sound plays on to its end.
  frames.runFor(1000);
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[3].what, "other");
  EXPECT_EQ(heard[3].completion.end, AudioEnd::Finished);
}

TEST_F(VirtualAudioTest, AFailedLoadCompletesAtOnceSoAChainGoesOn) {
  auto first = sound("first", 500), last = sound("last", 500);
  // No length was registered for this name and no such file exists, so loading fails; the error
  // must name the file.
  auto missing = audio.loadSound("/no/such/voice.mp3");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("voice.mp3"), std::string::npos);

  // Three chained voices, each started by the previous one's completion.
  SoundPtr middle = nullptr;
  audio.play(first, {.onComplete = [&](const AudioCompletion& c) {
               note("first")(c);
               // Started from inside a completion, so play must work while completions are being
               // delivered. Its own failure is held over to the next frame and not run within this
               // one.
               auto r = audio.play(middle, {.onComplete = [&](const AudioCompletion& c2) {
                                     note("middle")(c2);
                                     audio.play(last, {.onComplete = note("last")});
                                   }});
               EXPECT_FALSE(r);
             }});
  // Room for 500 ms, one frame for the missing voice and another 500 ms.
  frames.runFor(1200);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[1].what, "middle");
  EXPECT_EQ(heard[1].completion.end, AudioEnd::Failed);
  EXPECT_EQ(heard[2].what, "last");
  EXPECT_EQ(heard[2].completion.end, AudioEnd::Finished);
  // The missing voice costs one frame.
  EXPECT_NEAR(heard[1].atMs - heard[0].atMs, VirtualClock::kFrameMs, 1e-6);
}

TEST_F(VirtualAudioTest, ChannelOneIsKeptForTheMusic) {
  // The voice is long and no frame runs while the channels fill, so none of them comes free by
  // itself.
  auto music = sound("music", 2000), voice = sound("voice", 10000);
  ASSERT_TRUE(audio.setVolume(Audio::kMusicChannel, 0.8));
  EXPECT_EQ(*audio.play(music, {.channel = 1, .loops = -1, .onComplete = note("music")}), 1);

  // Every free channel is taken from 2 up, and channel 1 is never given away.
  for (int expected = 2; expected <= Audio::kChannels; ++expected)
    EXPECT_EQ(*audio.play(voice), expected);
  // Leaves channel 1 silent on purpose: the next play must fail even so, which shows the channel
  // is reserved and not merely busy.
  audio.stop(1);
  auto full = audio.play(voice, {.onComplete = note("no room")});
  EXPECT_FALSE(full);
  // Zero means that no channel is free; real channels count from 1.
  EXPECT_EQ(audio.findFreeChannel(), 0);

  frames.frame();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].what, "music");
  EXPECT_EQ(heard[0].completion.end, AudioEnd::Stopped);
  EXPECT_EQ(heard[1].what, "no room");
  EXPECT_EQ(heard[1].completion.end, AudioEnd::Failed);

  // The music loops on for as long as it is left alone; its volume stays.
  audio.stopAll();
  audio.play(music, {.channel = 1, .loops = -1});
  // Thirty passes of the 2000 ms music. The volume was set before the first play and has to
  // survive both the stop and the restart.
  frames.runFor(60000);
  EXPECT_TRUE(audio.isChannelPlaying(1));
  EXPECT_DOUBLE_EQ(audio.volume(1), 0.8);
  EXPECT_DOUBLE_EQ(audio.volume(2), 1.0);
}

TEST_F(VirtualAudioTest, BadChannelsAndVolumes) {
  auto voice = sound("voice", 100);
  // 33 is one past the last channel, as 32 is accepted below.
  for (int bad : {-1, 33}) {
    EXPECT_FALSE(audio.play(voice, {.channel = bad, .onComplete = note("bad")})) << bad;
    EXPECT_FALSE(audio.setVolume(bad, 0.5)) << bad;
    EXPECT_FALSE(audio.isChannelPlaying(bad)) << bad;
  }
  frames.frame();
  // Two failed plays give two completions; the refused volume changes report nothing through
  // callbacks.
  EXPECT_EQ(heard.size(), 2u);  // even a wrong channel number completes

  // Channel 0 addresses all channels here, so reading back the last one shows the change went
  // through.
  ASSERT_TRUE(audio.setVolume(0, 0.25));
  EXPECT_DOUBLE_EQ(audio.volume(32), 0.25);
  // Values above 1 are cut to 1. The channel stood at 0.25 just before, so the result cannot be a
  // leftover default.
  audio.setVolume(3, 7);
  EXPECT_DOUBLE_EQ(audio.volume(3), 1.0);
}

TEST_F(VirtualAudioTest, SoundsLastTheirDecodedLength) {
  testing::ScratchDir dir;
  const std::string wav = dir / "quarter.wav";
  testing::writeWav(wav, testing::tone(250));
  const std::string mp3 = std::string(FENNICK_SOURCE_DIR) + "/tests/fixtures/audio/beep_300ms.mp3";

  // Neither path gets a set length, so the time has to come from the decoded data: one WAV written
  // here and one MP3 fixture.
  for (const auto& [path, ms] : {std::pair{wav, 250.0}, std::pair{mp3, 300.0}}) {
    auto s = audio.loadSound(path);
    ASSERT_TRUE(s) << s.error();
    // Drops the entry of the previous pass, so that the count of one holds for both files.
    heard.clear();
    const double start = frames.clock.nowMs();
    audio.play(*s, {.onComplete = note(path)});
    frames.runFor(ms + 100);
    ASSERT_EQ(heard.size(), 1u) << path;
    // One frame for delivery plus 1 ms for lengths that are not whole samples: 250 ms at 22050 Hz
    // is 5512.5 samples, and the tone holds 5512.
    EXPECT_NEAR(heard[0].atMs - start, ms, VirtualClock::kFrameMs + 1) << path;
  }
  // Decoding the MP3 touched no sound device.
  EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
}

TEST_F(VirtualAudioTest, TheLogShowsWhatTheAppAsked) {
  auto music = sound("music", 100);
  audio.setVolume(1, 0.8);
  audio.play(music, {.channel = 1, .loops = -1});
  audio.stop(1);
  audio.dispose(music);
  using E = VirtualAudio::Event;
  std::vector<E> events;
  for (const auto& e : audio.log()) events.push_back(e.event);
  // The comparison is exact, so loading the sound must leave no entry. No frame is run, which
  // means entries are written during the calls themselves.
  EXPECT_EQ(events, (std::vector<E>{E::Volume, E::Play, E::Stop, E::Dispose}));
  EXPECT_EQ(audio.log()[1].loops, -1);
  EXPECT_EQ(audio.log()[1].channel, 1);
  EXPECT_DOUBLE_EQ(audio.log()[0].volume, 0.8);
}

TEST_F(VirtualAudioTest, TheLogKeepsOnlyTheLatestEntries) {
  // An hour of headless play asks for sounds without end; the log must not grow with it.
  const std::size_t cap = VirtualAudio::kMaxLogEntries;
  // Gives each entry a different volume below 1, so clamping changes none and the newest entry can
  // be told from the rest.
  for (std::size_t i = 0; i < 3 * cap; ++i) audio.setVolume(1, double(i) / double(3 * cap));
  EXPECT_LE(audio.log().size(), cap);
  // The lower bound allows old entries to be dropped in blocks, as long as at least half the cap
  // remains.
  EXPECT_GE(audio.log().size(), cap / 2);
  EXPECT_DOUBLE_EQ(audio.log().back().volume, double(3 * cap - 1) / double(3 * cap));
  // Dropped and kept entries must add up to the calls made, so none goes missing uncounted.
  EXPECT_EQ(audio.droppedLogEntries() + audio.log().size(), 3 * cap);
}

}  // namespace
}  // namespace engine
