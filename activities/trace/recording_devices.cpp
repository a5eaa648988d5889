/*
 * Picks the microphone for the run, virtual or SDL, and ties it to the frame loop and the
 * Documents folder. One media player serves all voice recordings.
 */
#include "activities/trace/recording_devices.h"

#include "engine/audio/sdl/sdl_voice_recorder.h"
#include "engine/audio/virtual/virtual_voice_recorder.h"
#include "shell/app.h"

namespace activities {

RecordingDevices::RecordingDevices(shell::App& app) : player_(app.audio()) {
  auto& engine = app.engine();
  const auto& documents = app.folders().path(engine::BaseDir::Documents);
  if (app.options().virtualAudio) {
    auto made = std::make_unique<engine::VirtualVoiceRecorder>(&engine.frameLoop(), engine.clock(),
                                                               documents);
    // Taken before the move empties `made`; recorder_ owns the object and virtual_ merely points
    // at it.
    virtual_ = made.get();
    recorder_ = std::move(made);
  } else {
    recorder_ = std::make_unique<engine::SdlVoiceRecorder>(&engine.frameLoop(), documents);
  }
}

RecordingDevices::~RecordingDevices() {
  player_.detach();
}

}  // namespace activities
