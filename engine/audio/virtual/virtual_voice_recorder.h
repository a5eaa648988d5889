#pragma once
// A recorder for tests: it "hears" silence for as long as the engine clock runs while
// recording, so the file's length follows the virtual clock. A sound fed to it stands in
// for the voice: each recording hears it from its start, then silence.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/voice_recorder.h"

namespace engine {

class Clock;

class VirtualVoiceRecorder final : public VoiceRecorder {
 public:
  VirtualVoiceRecorder(FrameLoop* loop, const Clock& clock, std::string documentsDir);
  ~VirtualVoiceRecorder() override;

  // Without a microphone, prepare() fails as it does on a device that has none.
  void setMicrophonePresent(bool present) { present_ = present; }
  // What the microphone hears: 22,050 Hz mono samples, or a 16-bit PCM WAV file (mono or
  // stereo, taken as it is at 22,050 Hz). An empty feed is silence.
  void feed(std::vector<std::int16_t> samples) { feed_ = std::move(samples); }
  Status feedWav(const std::string& path);

 private:
  Status openInput() override;
  void startInput() override;
  std::size_t readInput(std::int16_t* samples, std::size_t max) override;
  void closeInput() override {}

  const Clock& clock_;
  bool present_ = true;
  std::vector<std::int16_t> feed_;
  double startMs_ = 0;
  std::uint64_t delivered_ = 0;  // samples handed out since start
};

}  // namespace engine
