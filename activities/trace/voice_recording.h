#pragma once
// The trace scene's recording controls: one voice recording per item, kept in
// "recordings/<drawType>/<n>.wav" of the documents folder.
//
// While the shown item has a recording, the record and play buttons take turns every
// 2500 ms. A press on record beeps, records from 500 ms to 3000 ms after the press, then
// beeps again; a release on play plays the recording back. Each recording started sends an
// analytics event whose value counts the recordings of this run, 1 for the first.
//
// The recorder writes under a temporary name and renames at the stop, so a file of the
// item's name is always whole; the old recording goes only once the new one has started.
// Stops the controls make themselves never call the player's end callback back.

#include <cstddef>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/timers.h"
#include "engine/display/image.h"

namespace engine {
class Scene;
struct TouchEvent;
}  // namespace engine

namespace shell {
class App;
}

namespace activities {

class RecordingDevices;

class VoiceRecording {
 public:
  static constexpr double kCheckMs = 2500;
  static constexpr double kStartMs = 500;
  static constexpr double kStopMs = 3000;
  static constexpr double kBlinkMs = 200;

  // Timers belong to `host`, so its exit cancels whatever the clean-up missed.
  VoiceRecording(shell::App& app, engine::Scene& host, std::string drawType);
  ~VoiceRecording();
  VoiceRecording(const VoiceRecording&) = delete;
  VoiceRecording& operator=(const VoiceRecording&) = delete;

  // ".wav" in the simulator, ".aif" on "iPhone OS", ".wav" anywhere else.
  static std::string extensionFor(bool simulator, const std::string& platform);
  // "recordings/<drawType>/<item><extension>", relative to the documents folder.
  std::string fileFor(std::size_t item) const;

  void setupRecording(std::size_t item);
  // A new item shows: record button, the check started afresh. A recording under way
  // goes on into the file of the item it began on.
  void reset(std::size_t item);
  void cleanUp();

  bool isRecording() const { return recording_; }
  const engine::ImagePtr& recordButton() const { return record_; }
  const engine::ImagePtr& playButton() const { return play_; }

 private:
  void checkRecording();
  void armCheck();
  void recordVoice();
  void startRecorder();
  void endRecording();
  void playVoice();
  void blinkButton(const engine::ImagePtr& button, int times);
  void stopPlayer();
  void show(bool playShown);
  bool fileExists(std::size_t item) const;
  void playBeep();

  shell::App& app_;
  engine::Scene& host_;
  RecordingDevices& devices_;
  std::string drawType_;
  std::string extension_ = ".wav";
  std::size_t item_ = 1;
  std::size_t recordingItem_ = 0;  // the item whose file the recording goes to
  bool recording_ = false;
  bool alive_ = false;

  engine::ImagePtr record_, play_;
  engine::SoundPtr beep_;
  engine::TimerHandle check_, start_, stop_, blink_;
};

}  // namespace activities
