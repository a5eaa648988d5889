#pragma once
// Audio for tests: nothing is heard, and each sound lasts its decoded length (or a length
// the test gives) on the engine clock, so completions arrive at predictable times.
// Everything the app asks for is written to a log a test can read. The log keeps the
// latest entries only (a long headless run would otherwise grow without end): past
// kMaxLogEntries the oldest half is dropped.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/sdl/sound_length.h"

namespace engine {

class Clock;

class VirtualAudio final : public Audio {
 public:
  enum class Event { Play, Stop, End, Volume, Dispose };
  struct LogEntry {
    double timeMs = 0;
    Event event = Event::Play;
    int channel = 0;    // 0 for Dispose
    std::string path;   // empty for Volume
    int loops = 0;      // Play only
    double volume = 0;  // Volume only
  };

  static constexpr std::size_t kMaxLogEntries = 10000;

  VirtualAudio(FrameLoop* loop, const Clock& clock);
  ~VirtualAudio() override;

  // A sound at this (resolved) path lasts `ms` per pass and loads without any file.
  void setLength(const std::string& absolutePath, double ms);

  const std::vector<LogEntry>& log() const { return log_; }
  void clearLog() { log_.clear(); }
  // Called at each play as it is logged, so a test can see the screen at that moment.
  void setPlayObserver(std::function<void(const LogEntry&)> observer) {
    playObserver_ = std::move(observer);
  }
  // Entries dropped to keep the log within its cap, since the start.
  std::size_t droppedLogEntries() const { return dropped_; }

 private:
  class VirtualSound;
  struct Playing {
    double startMs = 0, endMs = 0;  // endMs is infinite for endless loops
    std::string path;
  };

  Result<SoundPtr> doLoad(const std::string& absolutePath) override;
  Status doPlay(Sound& sound, int channel, int loops) override;
  void doHalt(int channel) override;
  bool doIsPlaying(int channel) const override;
  void doSetVolume(int channel, double volume) override;
  void doFree(Sound& sound) override;
  std::vector<int> endedChannels(const std::vector<int>& active) const override;
  void note(LogEntry entry) const;

  const Clock& clock_;
  SoundLength decoder_;
  std::map<std::string, double> lengths_;
  // Ended entries leave when the base settles them, from a const call.
  mutable std::map<int, Playing> playing_;
  mutable std::vector<LogEntry> log_;
  mutable std::size_t dropped_ = 0;
  std::function<void(const LogEntry&)> playObserver_;
};

}  // namespace engine
