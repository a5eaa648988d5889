#include "games/spell/voice_chain.h"

namespace games {

void VoiceChain::play(const engine::SoundPtr& voice, std::function<void()> next) {
  std::weak_ptr<Guard> weak = guard_;
  auto played = audio_.play(
      voice, {.onComplete = [weak, next = std::move(next)](const engine::AudioCompletion&) {
        auto guard = weak.lock();
        if (!guard || !guard->channel) return;
        guard->channel.reset();
        guard->voice = nullptr;
        next();
      }});
  guard_->channel = played ? *played : 0;
  guard_->voice = voice;
}

void VoiceChain::stop() {
  if (!guard_->channel) return;
  const int channel = *guard_->channel;
  auto voice = std::move(guard_->voice);
  guard_->channel.reset();
  guard_->voice = nullptr;
  // Only while our voice still plays there; the channel may be another's by now.
  if (channel > 0 && voice && audio_.soundOn(channel) == voice) audio_.stop(channel);
}

}  // namespace games
