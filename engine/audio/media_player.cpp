/*
 * Each play gets its own shared state, held by the player and by the completion given to the
 * audio, so replacing a play doesn't take away the sound and callback the old one still needs.
 */
#include "engine/audio/media_player.h"

namespace engine {

MediaPlayer::~MediaPlayer() {
  // Emptied first, so the completion brought about by stop() finds no callback to run.
  detach();
  stop();
}

Status MediaPlayer::play(const std::string& path, EndCallback onEnd, BaseDir base) {
  stop();
  auto current = std::make_shared<Current>();
  current->onEnd = std::move(onEnd);
  current_ = current;

  auto sound = audio_.loadSound(path, base);
  current->sound = sound ? *sound : nullptr;
  // The completion keeps its play's state alive: a replaced play still calls back.
  Audio* audio = &audio_;
  auto played =
      audio_.play(current->sound, {.onComplete = [cur = current, audio](const AudioCompletion& c) {
                    audio->dispose(cur->sound);
                    cur->sound.reset();
                    if (auto fn = std::move(cur->onEnd)) fn(c);
                  }});
  if (!played) return Error{sound ? played.error() : sound.error()};
  current->channel = *played;
  return Status::success();
}

bool MediaPlayer::isPlaying() const {
  // The channel may have passed to another sound since, and stop() must not halt that one.
  return current_ && current_->sound && audio_.soundOn(current_->channel) == current_->sound;
}

void MediaPlayer::stop() {
  if (isPlaying()) audio_.stop(current_->channel);
}

void MediaPlayer::detach() {
  if (current_) current_->onEnd = nullptr;
}

}  // namespace engine
