#pragma once
// Audio through SDL_mixer. Channel n of the app is mixer channel n - 1. Sounds are decoded
// whole (Mix_LoadWAV_RW reads WAV, MP3, OGG and the other formats the mixer knows).
//
// Ends are found by asking the mixer each delivery whether a channel still plays, so no
// app code ever runs on the mixer's thread or inside a mixer call.
//
// Opening a sound device can take a tenth of a second (longer when there is none and it
// falls back to silence), so a window's first frame need not wait for it: made with
// OpenAt::Later, the output opens at open(). Until then a load keeps the file's bytes and a
// play waits on its channel (it counts as playing); open() decodes the sounds loaded so far
// and starts the waiting plays in the order they were asked for.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace engine {

class MixerSession;

class SdlAudio final : public Audio {
 public:
  enum class OpenAt { Now, Later };
  // Never fails: without any audio output, loads answer errors and plays complete at once.
  explicit SdlAudio(FrameLoop* loop, OpenAt when = OpenAt::Now);
  ~SdlAudio() override;

  // Opens the output, once; the rest is as the class comment says.
  void open();
  bool isOpen() const { return opened_; }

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

  struct Waiting {
    int channel = 0;
    std::weak_ptr<SdlSound> sound;
    int loops = 0;
  };

  std::shared_ptr<MixerSession> session_;
  bool opened_ = false;
  // Sounds still held by the app; freed before the mixer closes.
  std::vector<std::weak_ptr<SdlSound>> sounds_;
  // Before open(): plays asked for, oldest first, and each channel's volume (-1: untouched).
  std::vector<Waiting> waiting_;
  std::vector<double> volumes_;
};

}  // namespace engine
