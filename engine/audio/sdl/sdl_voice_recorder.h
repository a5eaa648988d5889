#pragma once
// The microphone through SDL audio capture (the queue interface: no callback thread of
// ours). SDL converts whatever the device gives to 22,050 Hz mono 16-bit.

#include <SDL2/SDL_audio.h>

#include <string>

#include "engine/audio/voice_recorder.h"

namespace engine {

class SdlVoiceRecorder final : public VoiceRecorder {
 public:
  SdlVoiceRecorder(FrameLoop* loop, std::string documentsDir);
  ~SdlVoiceRecorder() override;

 private:
  Status openInput() override;
  void startInput() override;
  std::size_t readInput(std::int16_t* samples, std::size_t max) override;
  void closeInput() override;

  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace engine
