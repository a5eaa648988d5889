#pragma once
// Audio through SDL_mixer. Channel n of the app is mixer channel n - 1. Sounds are decoded
// whole (Mix_LoadWAV_RW reads WAV, MP3, OGG and the other formats the mixer knows).
//
// Ends are found by asking the mixer each delivery whether a channel still plays, so no
// app code ever runs on the mixer's thread or inside a mixer call.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace engine {

class MixerSession;

class SdlAudio final : public Audio {
 public:
  // Never fails: without any audio output, loads answer errors and plays complete at once.
  explicit SdlAudio(FrameLoop* loop);
  ~SdlAudio() override;

  // "disk", "dummy" (silent), "pulseaudio", ...; empty when no output opened at all.
  std::string driver() const;

 private:
  class SdlSound;

  Result<SoundPtr> doLoad(const std::string& absolutePath) override;
  Status doPlay(Sound& sound, int channel, int loops) override;
  void doHalt(int channel) override;
  bool doIsPlaying(int channel) const override;
  void doSetVolume(int channel, double volume) override;
  void doFree(Sound& sound) override;

  std::shared_ptr<MixerSession> session_;
  // Sounds still held by the app; freed before the mixer closes.
  std::vector<std::weak_ptr<SdlSound>> sounds_;
};

}  // namespace engine
