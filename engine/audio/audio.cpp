/*
 * Keeps the channel table and the completion queue, while a back-end does the actual loading and
 * playing through the do... methods. A channel stays marked active after its sound runs out, until
 * settle() notices and finish() releases it and queues its callback. play, stop and dispose settle
 * before they halt a channel, so natural endings are queued ahead of the stops they cause.
 * Callbacks run only from deliverCompletions().
 */
#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"

namespace engine {

Audio::Audio(FrameLoop* loop)
    : loop_(loop),
      resolvePath_([](const std::string& p, BaseDir) -> Result<std::string> { return p; }),
      channels_(kChannels) {
  // Without a loop nothing calls this by itself, and the owner has to deliver completions.
  if (loop_) hook_ = loop_->add(FramePhase::Audio, [this] { deliverCompletions(); });
}

Audio::~Audio() {
  if (loop_) loop_->remove(hook_);
}

// doHalt is virtual and the back-end's override is gone once ~Audio runs, hence the call from the
// back-end's own destructor. Callbacks already queued are dropped uncalled, and volumes return to
// 1.
void Audio::shutdown() {
  for (int c = 1; c <= kChannels; ++c) {
    if (at(c).active) doHalt(c);
    at(c) = Channel{};
  }
  queue_.clear();
}

Result<SoundPtr> Audio::loadSound(const std::string& path, BaseDir base) {
  auto resolved = resolvePath_(path, base);
  if (!resolved) {
    logLine("audio: " + resolved.error());
    return Error{resolved.error()};
  }
  auto sound = doLoad(*resolved);
  if (!sound) logLine("audio: " + sound.error());
  return sound;
}

void Audio::dispose(const SoundPtr& sound) {
  if (!sound || sound->disposed_) return;
  // A sound that has already run out is thereby reported as Finished, not Stopped.
  settle();
  for (int c = 1; c <= kChannels; ++c) {
    if (at(c).active && at(c).sound == sound) {
      doHalt(c);
      finish(c, AudioEnd::Stopped);
    }
  }
  sound->disposed_ = true;
  doFree(*sound);
}

Result<int> Audio::play(const SoundPtr& sound, PlayOptions options) {
  const int asked = options.channel;
  if (!sound || sound->disposed_) {
    fail(asked, options.onComplete);
    return Error{sound ? "sound was disposed: " + sound->path() : std::string("no sound to play")};
  }
  if (asked != 0 && !validChannel(asked)) {
    fail(asked, options.onComplete);
    return Error{"no such channel: " + std::to_string(asked)};
  }
  // findFreeChannel() also offers channels whose sound has ended but that are still marked active.
  // Settling first releases them, so their plays complete as Finished before the channel is
  // reused.
  settle();
  const int channel = asked != 0 ? asked : findFreeChannel();
  if (channel == 0) {
    fail(0, options.onComplete);
    return Error{"no free channel for " + sound->path()};
  }
  if (at(channel).active) {
    doHalt(channel);
    // The earlier play is over from here on, even if doPlay then fails.
    finish(channel, AudioEnd::Stopped);
  }
  const int loops = options.loops < 0 ? -1 : options.loops;
  if (Status s = doPlay(*sound, channel, loops); !s) {
    fail(channel, options.onComplete);
    return Error{s.error()};
  }
  Channel& ch = at(channel);
  ch.active = true;
  ch.sound = sound;
  ch.onComplete = std::move(options.onComplete);
  return channel;
}

int Audio::stop(int channel) {
  if (channel != 0 && !validChannel(channel)) return 0;
  settle();
  int stopped = 0;
  for (int c = 1; c <= kChannels; ++c) {
    if ((channel == 0 || c == channel) && at(c).active) {
      doHalt(c);
      finish(c, AudioEnd::Stopped);
      ++stopped;
    }
  }
  return stopped;
}

bool Audio::isChannelPlaying(int channel) const {
  // The active mark can outlast the sound until the next settle(), so the back-end is asked as
  // well.
  return validChannel(channel) && at(channel).active && doIsPlaying(channel);
}

SoundPtr Audio::soundOn(int channel) const {
  return isChannelPlaying(channel) ? at(channel).sound : nullptr;
}

int Audio::findFreeChannel() const {
  // Starts at 2, so the music channel is taken only when asked for by number.
  for (int c = kMusicChannel + 1; c <= kChannels; ++c)
    if (!isChannelPlaying(c)) return c;
  return 0;
}

Status Audio::setVolume(int channel, double volume) {
  if (channel != 0 && !validChannel(channel))
    return Error{"no such channel: " + std::to_string(channel)};
  volume = std::clamp(volume, 0.0, 1.0);
  for (int c = 1; c <= kChannels; ++c) {
    if (channel == 0 || c == channel) {
      // Stored for silent channels as well; 1.4 is kept as 1.
      at(c).volume = volume;
      doSetVolume(c, volume);
    }
  }
  return Status::success();
}

double Audio::volume(int channel) const {
  return validChannel(channel) ? at(channel).volume : 0;
}

void Audio::deliverCompletions() {
  settle();
  // Callbacks may play, stop or fail again; what they queue waits for the next delivery.
  auto due = std::move(queue_);
  // A moved-from vector has no guaranteed content, so it is emptied before callbacks add to it.
  // They can do so freely because the loop walks the local list.
  queue_.clear();
  for (auto& p : due) p.fn(p.completion);
}

std::vector<int> Audio::endedChannels(const std::vector<int>& active) const {
  std::vector<int> ended;
  for (int c : active)
    if (!doIsPlaying(c)) ended.push_back(c);
  return ended;
}

void Audio::settle() {
  std::vector<int> active;
  for (int c = 1; c <= kChannels; ++c)
    if (at(c).active) active.push_back(c);
  if (active.empty()) return;
  // Completions are queued in the order endedChannels() returns, which a back-end can override to
  // give the true order of ending.
  for (int c : endedChannels(active)) finish(c, AudioEnd::Finished);
}

void Audio::finish(int channel, AudioEnd end) {
  Channel& ch = at(channel);
  // Makes a second call harmless: one play queues at most one completion.
  if (!ch.active) return;
  if (ch.onComplete) queue_.push_back({std::move(ch.onComplete), {channel, end}});
  ch.active = false;
  ch.sound.reset();
  ch.onComplete = nullptr;
}

void Audio::fail(int channel, const AudioCallback& fn) {
  // Leaves the channel table alone, so a disposed sound asked for on busy channel 3 does not
  // interrupt what plays there.
  if (fn) queue_.push_back({fn, {channel, AudioEnd::Failed}});
}

}  // namespace engine
