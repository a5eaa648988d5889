#pragma once
// A recorder for tests: it "hears" silence for as long as the engine clock runs while
// recording, so the file's length follows the virtual clock.

#include <string>

#include "engine/audio/voice_recorder.h"

namespace engine {

class Clock;

class VirtualVoiceRecorder final : public VoiceRecorder {
 public:
  VirtualVoiceRecorder(FrameLoop* loop, const Clock& clock, std::string documentsDir);
  ~VirtualVoiceRecorder() override;

  // Without a microphone, prepare() fails as it does on a device that has none.
  void setMicrophonePresent(bool present) { present_ = present; }

 private:
  Status openInput() override;
  void startInput() override;
  std::size_t readInput(std::int16_t* samples, std::size_t max) override;
  void closeInput() override {}

  const Clock& clock_;
  bool present_ = true;
  double startMs_ = 0;
  std::uint64_t delivered_ = 0;  // samples handed out since start
};

}  // namespace engine
