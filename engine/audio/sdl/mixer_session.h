#pragma once
// The process's one SDL_mixer output, shared by whoever needs it (playback, and decoding
// sounds to learn their length). Opens on first use and closes with the last holder.
//
// When no sound device opens (no sound card, a server that is down), the session falls
// back to SDL's dummy driver: nothing is heard, but sounds load, play for their length
// and complete, so the app behaves the same.
//
// A session asked for silently (decoding only) opens on the dummy driver when audio is not
// in use yet, so headless runs touch no sound device. While it is open, playback shares
// it and is silent too; the two are not meant to be used together.

#include <memory>
#include <string>

#include "engine/core/result.h"

namespace engine {

class MixerSession {
 public:
  static Result<std::shared_ptr<MixerSession>> acquire(bool silent = false);
  ~MixerSession();
  MixerSession(const MixerSession&) = delete;
  MixerSession& operator=(const MixerSession&) = delete;

  const std::string& driver() const { return driver_; }
  bool isSilent() const { return driver_ == "dummy"; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  int bytesPerSample() const { return bytesPerSample_; }

 private:
  MixerSession() = default;
  std::string driver_;
  int frequency_ = 0, channels_ = 0, bytesPerSample_ = 0;
};

}  // namespace engine
