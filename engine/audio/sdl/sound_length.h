#pragma once
// How long a sound file plays, found by decoding it the way playback would.

#include <memory>
#include <string>

#include "engine/core/result.h"

namespace engine {

class MixerSession;

class SoundLength {
 public:
  // Milliseconds of one pass through the file. WAV files are read directly; other formats
  // are decoded through the mixer, opened silently (no sound device) on first need and
  // kept for later calls.
  Result<double> measure(const std::string& absolutePath);

 private:
  std::shared_ptr<MixerSession> session_;
};

}  // namespace engine
