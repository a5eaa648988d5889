// The voice recorder: SDL capture on the disk driver, with a file fed in as the
// microphone, and the virtual recorder for what does not need a device.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/sdl/sdl_voice_recorder.h"
#include "engine/audio/virtual/virtual_voice_recorder.h"
#include "tests/audio/audio_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  // Saves the present value before overwriting it; nullopt marks a variable that was not set at
  // all, which is not the same as an empty one. The name pointer itself is stored and read again
  // in the destructor, so pass a literal or a string that outlives this object.
  void set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    // The old value is copied into a std::string because setenv may invalidate the pointer that
    // getenv returned.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    // Newest first, so a name set twice gets its oldest value back: going from A to B to C saves
    // A, then B, and the restore writes B, then A.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first, it->second->c_str(), 1);
      else
        unsetenv(it->first);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

struct Wav {
  SDL_AudioSpec wavFormat{};
  std::vector<std::int16_t> samples;
};

// On a file that cannot be read this records a test failure and returns a Wav with no samples, so
// the caller runs on and must check the size before it reads any.
Wav loadWav(const std::string& path) {
  Wav w;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(path.c_str(), &w.wavFormat, &data, &bytes)) {
    ADD_FAILURE() << "not a WAV file: " << path << ": " << SDL_GetError();
    return w;
  }
  // Two bytes make one 16-bit sample, so 1000 bytes give 500 samples. The format in the header is
  // not looked at here.
  w.samples.resize(bytes / 2);
  std::memcpy(w.samples.data(), data, bytes);
  // SDL allocated this buffer, so SDL has to free it, and only after the copy above.
  SDL_FreeWAV(data);
  return w;
}

// A directory iterator gives its entries in no fixed order, so the names are sorted to make
// whole-list comparisons stable.
std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SdlVoiceRecorder, RecordsTheMicrophoneIntoAWavPutInPlaceAtStop) {
  testing::ScratchDir docs;
  fs::create_directories(docs.path() / "recordings/capital");
  const std::string finalPath = docs / "recordings/capital/1.wav";
  testing::writeFile(finalPath, "an older recording");

  // The microphone hears a known tone (raw 16-bit mono at the recorder's rate).
  const auto voice = testing::tone(250, VoiceRecorder::kSampleRate, 660);
  testing::ScratchDir in;
  testing::writeFile(in / "mic.raw",
                     std::string(reinterpret_cast<const char*>(voice.data()), voice.size() * 2));
  ScopedEnv env;
  // SDL's disk driver reads these variables when it opens a device, so they must be set before the
  // recorder can open one.
  env.set("SDL_DISKAUDIOFILEIN", in / "mic.raw");
  env.set("SDL_DISKAUDIODELAY", "5");  // a bit faster than real time, but not unbounded

  FrameLoop loop;
  SdlVoiceRecorder recorder(&loop, docs.path().string());
  ASSERT_TRUE(recorder.prepare("recordings/capital/1.wav"));
  EXPECT_TRUE(recorder.isPrepared());
  ASSERT_TRUE(recorder.start());
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // 0.4 s is longer than the 250 ms tone, so all of the tone gets in: about 8820 samples against
  // 5512. The time limit keeps a capture that delivers nothing from hanging the test.
  while (recorder.recordedSeconds() < 0.4 && std::chrono::steady_clock::now() < limit) {
    loop.runFrame();
    SDL_Delay(5);
    // Until it stops, the old file is untouched and the new one has only a temporary name.
    ASSERT_EQ(testing::readFile(finalPath), "an older recording");
  }
  ASSERT_TRUE(recorder.stop());
  EXPECT_FALSE(recorder.isRecording());

  // Comparing the full listing also catches a temporary file left beside the final one.
  EXPECT_EQ(filesIn(docs.path() / "recordings/capital"), std::vector<std::string>{"1.wav"});
  const Wav wav = loadWav(finalPath);
  EXPECT_EQ(wav.wavFormat.freq, 22050);
  EXPECT_EQ(wav.wavFormat.channels, 1);
  EXPECT_EQ(wav.wavFormat.format, AUDIO_S16LSB);
  // Must be an ASSERT: std::equal below reads voice.size() samples from the recording without
  // checking where it ends.
  ASSERT_GE(wav.samples.size(), voice.size());
  EXPECT_TRUE(std::equal(voice.begin(), voice.end(), wav.samples.begin()))
      << "the recording should start with what the microphone heard";
}

TEST(SdlVoiceRecorder, NoMicrophoneIsAnErrorAndWritesNothing) {
  testing::ScratchDir docs;
  ScopedEnv env;
  // Nothing creates this file. It lies inside docs, so the empty listing at the end would also
  // show if opening the device had made it.
  env.set("SDL_DISKAUDIOFILEIN", docs / "no-such-input.raw");
  FrameLoop loop;
  SdlVoiceRecorder recorder(&loop, docs.path().string());
  const Status s = recorder.prepare("take.wav");
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find("no microphone"), std::string::npos) << s.error();
  EXPECT_FALSE(recorder.start());
  EXPECT_TRUE(recorder.stop());  // harmless
  EXPECT_TRUE(filesIn(docs.path()).empty());
}

struct VirtualRecorderTest : ::testing::Test {
  testing::ScratchDir docs;
  testing::VirtualFrames frames;
  // Built from the loop, clock and folder above, so it must stay declared after them; it is then
  // also destroyed before them.
  VirtualVoiceRecorder recorder{&frames.loop, frames.clock, docs.path().string()};
};

TEST_F(VirtualRecorderTest, TheFileLastsAsLongAsTheClockRan) {
  ASSERT_TRUE(recorder.prepare("1.wav"));
  frames.runFor(500);  // prepared only: nothing is heard yet
  ASSERT_TRUE(recorder.start());
  frames.runFor(2500);
  ASSERT_TRUE(recorder.stop());
  const Wav wav = loadWav(docs / "1.wav");
  // 2.5 s is the time after start alone; counting the prepared 500 ms would give 3.0. The
  // tolerance of 0.001 s is about 22 samples.
  EXPECT_NEAR(static_cast<double>(wav.samples.size()) / VoiceRecorder::kSampleRate, 2.5, 0.001);
}

TEST_F(VirtualRecorderTest, StoppingAPreparedRecordingLeavesNoFile) {
  ASSERT_TRUE(recorder.prepare("1.wav"));
  EXPECT_TRUE(recorder.stop());
  EXPECT_TRUE(filesIn(docs.path()).empty());
  // With the microphone gone, prepare itself has to fail, and again without leaving a file.
  recorder.setMicrophonePresent(false);
  EXPECT_FALSE(recorder.prepare("1.wav"));
  EXPECT_TRUE(filesIn(docs.path()).empty());
}

TEST_F(VirtualRecorderTest, NamesStayInsideTheDocumentsFolder) {
  testing::ScratchDir outside;
  // Made up front because prepare does not create folders: "missing/1.wav" below is refused.
  fs::create_directories(docs.path() / "recordings");
  fs::create_symlink(outside.path(), docs.path() / "escape");
  fs::create_symlink(docs.path() / "recordings", docs.path() / "inside");
  struct Case {
    std::string name;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"recordings/1.wav", true},
      {"inside/2.wav", true},  // a link that stays inside
      {"/tmp/1.wav", false},
      {"../1.wav", false},
      {"recordings/../../1.wav", false},
      {"escape/1.wav", false},
      {"missing/1.wav", false},
      {"recordings/", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<bool>(recorder.prepare(c.name)), c.ok) << c.name;
    // Called for refused names too, with the results ignored, so that a name wrongly let through
    // would show up as a file in the listings below.
    recorder.start();
    recorder.stop();
  }
  EXPECT_TRUE(filesIn(outside.path()).empty());
  // 2.wav was recorded as "inside/2.wav" and arrives here through the link.
  EXPECT_EQ(filesIn(docs.path() / "recordings"), (std::vector<std::string>{"1.wav", "2.wav"}));
}

}  // namespace
}  // namespace engine
