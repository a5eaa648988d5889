#pragma once
// A chain of voices on one channel, each step starting when the previous voice ends: the
// guard of a scene's second chain (the shell keeps the prompt's).
//
// The guard is set even when a play fails (the engine still completes it, at the next
// delivery), so a voice that cannot play moves the chain on at once. stop() silences the
// voice and empties the guard, so whatever completes afterwards does nothing. The owner
// stops the chain before the audio goes (a scene at its exit).

#include <functional>
#include <memory>
#include <optional>

#include "engine/audio/audio.h"

namespace games {

class VoiceChain {
 public:
  explicit VoiceChain(engine::Audio& audio) : audio_(audio) {}
  VoiceChain(const VoiceChain&) = delete;
  VoiceChain& operator=(const VoiceChain&) = delete;

  // Plays `voice` on a free channel and runs `next` when it ends, unless stopped first.
  void play(const engine::SoundPtr& voice, std::function<void()> next);
  void stop();
  bool isPending() const { return guard_->channel.has_value(); }

 private:
  struct Guard {
    std::optional<int> channel;  // 0 when the play failed
    engine::SoundPtr voice;
  };

  engine::Audio& audio_;
  std::shared_ptr<Guard> guard_ = std::make_shared<Guard>();
};

}  // namespace games
