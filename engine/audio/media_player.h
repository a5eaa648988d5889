#pragma once
// Plays one file at a time (a voice recording) on a free channel of the audio, apart from
// the sounds the app loads itself.
//
// The end callback fires once per play, queued like every audio completion, whether the
// file ran out, was stopped, was replaced by the next play or could not be played at all.
// Detach it first when the caller no longer wants to hear about the end (a screen that is
// being taken down).

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio.h"

namespace engine {

class MediaPlayer {
 public:
  using EndCallback = std::function<void(const AudioCompletion&)>;

  explicit MediaPlayer(Audio& audio) : audio_(audio) {}
  ~MediaPlayer();
  MediaPlayer(const MediaPlayer&) = delete;
  MediaPlayer& operator=(const MediaPlayer&) = delete;

  // Stops what plays now (its end callback still fires), then plays `path`.
  Status play(const std::string& path, EndCallback onEnd, BaseDir base = BaseDir::Documents);
  void stop();
  // The current play ends without calling back.
  void detach();
  bool isPlaying() const;

 private:
  struct Current {
    SoundPtr sound;
    int channel = 0;
    EndCallback onEnd;
  };

  Audio& audio_;
  std::shared_ptr<Current> current_;
};

}  // namespace engine
