#pragma once
// Numbered sound channels, 1 to 32; channel 1 is kept for the music.
//
//   auto s = audio.loadSound("sounds/great.mp3");
//   audio.play(s ? *s : nullptr, {.onComplete = [](const AudioCompletion& c) { ... }});
//
// Every sound is decoded whole into memory, so any sound plays on any channel. Channel
// numbers are 1-based. A completion is queued when a play ends, runs out or is stopped
// (by stop, by dispose, or by another play on its channel), and is delivered on the app
// thread when the frame loop reaches FramePhase::Audio, never from inside a call or from
// the mixer's thread. A play that cannot start (no sound, a disposed sound, no free
// channel) answers an error and still completes at the next delivery, so a chain of voices
// never stalls.
//
// Back-ends: sdl/ (SDL_mixer; silent output when no sound device opens) and virtual/
// (sounds last their decoded length on a virtual clock, for tests).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base_dir.h"
#include "engine/core/result.h"

namespace engine {

class FrameLoop;

// A decoded sound. A handle stays safe to hold after dispose; playing it then fails softly.
class Sound {
 public:
  virtual ~Sound() = default;
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  const std::string& path() const { return path_; }
  bool isDisposed() const { return disposed_; }

 protected:
  explicit Sound(std::string path) : path_(std::move(path)) {}

 private:
  friend class Audio;
  std::string path_;
  bool disposed_ = false;
};

using SoundPtr = std::shared_ptr<Sound>;

enum class AudioEnd {
  Finished,  // ran to its end (after every loop)
  Stopped,   // stop, dispose, or another play on its channel
  Failed,    // never started
};

struct AudioCompletion {
  int channel = 0;  // the channel it played on; for a failed play the one asked for (0: any)
  AudioEnd end = AudioEnd::Finished;
  bool completed() const { return end == AudioEnd::Finished; }
};

using AudioCallback = std::function<void(const AudioCompletion&)>;

struct PlayOptions {
  int channel = 0;  // 1..32; 0 picks the lowest free channel from 2 up
  int loops = 0;    // plays after the first; -1 (or any negative) loops until stopped
  AudioCallback onComplete = nullptr;
};

class Audio {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kMusicChannel = 1;

  using PathResolver = std::function<Result<std::string>(const std::string& path, BaseDir base)>;

  virtual ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // App paths go through the resolver (storage's); by default they are used as given.
  void setPathResolver(PathResolver r) { resolvePath_ = std::move(r); }

  Result<SoundPtr> loadSound(const std::string& path, BaseDir base = BaseDir::Resource);
  // Stops what plays `sound` first (each play completes as Stopped), then frees it.
  void dispose(const SoundPtr& sound);

  // Answers the channel the sound plays on. A busy channel asked for by number is stopped
  // first.
  Result<int> play(const SoundPtr& sound, PlayOptions options = {});
  // Stops one channel, or every channel for 0. Answers how many were playing.
  int stop(int channel);
  int stopAll() { return stop(0); }
  bool isChannelPlaying(int channel) const;
  // What plays on the channel now; null when it is silent.
  SoundPtr soundOn(int channel) const;
  // The lowest free channel from 2 up; 0 when all are busy.
  int findFreeChannel() const;

  // 0..1, kept per channel across plays; channel 0 sets every channel.
  Status setVolume(int channel, double volume);
  double volume(int channel) const;

  // Delivers the completions queued so far. Hooked into FramePhase::Audio when the audio
  // was made with a frame loop; completions queued meanwhile wait for the next call.
  void deliverCompletions();
  std::size_t pendingCompletions() const { return queue_.size(); }

 protected:
  // Hooks deliverCompletions() into the loop (which must outlive this object).
  explicit Audio(FrameLoop* loop);
  // Back-ends call this from their destructor: halts every channel without completions.
  void shutdown();

  virtual Result<SoundPtr> doLoad(const std::string& absolutePath) = 0;
  virtual Status doPlay(Sound& sound, int channel, int loops) = 0;
  virtual void doHalt(int channel) = 0;
  virtual bool doIsPlaying(int channel) const = 0;
  virtual void doSetVolume(int channel, double volume) = 0;
  virtual void doFree(Sound& sound) = 0;
  // Of the given channels (all started and not yet settled), those whose sound has ended
  // by itself, in the order they ended. The default keeps channel order.
  virtual std::vector<int> endedChannels(const std::vector<int>& active) const;

 private:
  struct Channel {
    bool active = false;
    SoundPtr sound;
    AudioCallback onComplete;
    double volume = 1;
  };
  struct Pending {
    AudioCallback fn;
    AudioCompletion completion;
  };

  static bool validChannel(int c) { return c >= 1 && c <= kChannels; }
  Channel& at(int c) { return channels_[static_cast<std::size_t>(c - 1)]; }
  const Channel& at(int c) const { return channels_[static_cast<std::size_t>(c - 1)]; }
  // Queues Finished for every channel whose sound ended by itself, so completions keep
  // the order things happened in.
  void settle();
  void finish(int channel, AudioEnd end);
  void fail(int channel, const AudioCallback& fn);

  FrameLoop* loop_;
  std::uint64_t hook_ = 0;
  PathResolver resolvePath_;
  std::vector<Channel> channels_;
  std::vector<Pending> queue_;
};

}  // namespace engine
