#pragma once
// The microphone and the media player the voice recordings use, one of each per run, and
// the recordings' state that outlives the trace scene: the play-shown toggle and the
// counter of recordings started. Tests (app.options().virtualAudio) get a virtual
// microphone whose input they can feed.

#include <cstdint>
#include <memory>

#include "engine/audio/media_player.h"
#include "engine/audio/voice_recorder.h"

namespace shell {
class App;
}

namespace engine {
class VirtualVoiceRecorder;
}

namespace activities {

class RecordingDevices {
 public:
  explicit RecordingDevices(shell::App& app);
  ~RecordingDevices();
  RecordingDevices(const RecordingDevices&) = delete;
  RecordingDevices& operator=(const RecordingDevices&) = delete;

  engine::VoiceRecorder& recorder() { return *recorder_; }
  engine::MediaPlayer& player() { return player_; }
  // Null unless the app runs on virtual audio.
  engine::VirtualVoiceRecorder* virtualRecorder() const { return virtual_; }

  bool playShown = false;
  std::int64_t recordingsCounter = 1;  // the value of the next recording's event

 private:
  std::unique_ptr<engine::VoiceRecorder> recorder_;
  engine::VirtualVoiceRecorder* virtual_ = nullptr;
  engine::MediaPlayer player_;
};

}  // namespace activities
