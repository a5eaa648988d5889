#pragma once
// Records the microphone into a file of the documents folder: 16-bit mono WAV at
// 22,050 Hz. The file is written under a temporary name and takes its own name only when
// the recording stops, so a file of that name is always whole.
//
//   recorder.prepare("recordings/capital/1.wav");  // opens the microphone, paused
//   recorder.start();                               // a moment later: capture begins
//   recorder.stop();                                // the file is in place
//
// Captured audio is moved to the file each frame (FramePhase::Audio), never on the
// capture thread. A missing microphone is an error from prepare() (and start()). Stopping
// a recording that was only prepared drops it and writes nothing.
//
// Back-ends: sdl/ (SDL capture) and virtual/ (silence, as long as the engine clock ran).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/wav_file_writer.h"
#include "engine/core/result.h"

namespace engine {

class FrameLoop;

class VoiceRecorder {
 public:
  static constexpr int kSampleRate = 22050;
  // A recording left running stops growing here (about 13 MB).
  static constexpr double kMaxSeconds = 300;

  virtual ~VoiceRecorder();
  VoiceRecorder(const VoiceRecorder&) = delete;
  VoiceRecorder& operator=(const VoiceRecorder&) = delete;

  // `relativePath` names the file inside the documents folder, whose folders must exist;
  // absolute paths, ".." and links leading out of the folder are refused. A recording
  // under way is stopped (and kept) first.
  Status prepare(const std::string& relativePath);
  Status start();
  Status stop();

  bool isPrepared() const { return state_ != State::Idle; }
  bool isRecording() const { return state_ == State::Recording; }
  // Seconds of audio in the file so far.
  double recordedSeconds() const;

  // Moves captured audio to the file; hooked into FramePhase::Audio when made with a loop.
  void pump();

 protected:
  VoiceRecorder(FrameLoop* loop, std::string documentsDir);
  // Back-ends call this from their destructor.
  void shutdown();

  // Opens the microphone without capturing yet; "no microphone" as an error.
  virtual Status openInput() = 0;
  virtual void startInput() = 0;
  // Copies up to `max` captured mono samples; answers how many.
  virtual std::size_t readInput(std::int16_t* samples, std::size_t max) = 0;
  virtual void closeInput() = 0;

 private:
  enum class State { Idle, Prepared, Recording };

  Result<std::string> confine(const std::string& relativePath) const;
  void drop();

  FrameLoop* loop_;
  std::uint64_t hook_ = 0;
  std::string documentsDir_;
  State state_ = State::Idle;
  std::optional<WavFileWriter> file_;
  std::string failure_;  // a write error, reported by stop()
};

}  // namespace engine
