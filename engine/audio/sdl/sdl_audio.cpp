#include "engine/audio/sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/sdl/mixer_library.h"
#include "engine/audio/sdl/mixer_session.h"
#include "engine/core/log.h"

namespace engine {

class SdlAudio::SdlSound final : public Sound {
 public:
  SdlSound(std::string path, Mix_Chunk* chunk) : Sound(std::move(path)), chunk_(chunk) {}
  SdlSound(std::string path, std::vector<std::uint8_t> bytes)
      : Sound(std::move(path)), bytes_(std::move(bytes)) {}
  ~SdlSound() override { release(); }

  Mix_Chunk* chunk() const { return chunk_; }
  // A sound loaded before the output opened: decoded now (the bytes go either way).
  void decode() {
    if (chunk_ || bytes_.empty()) return;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    chunk_ = rw ? mixer().loadWavRw(rw, 1) : nullptr;
    if (!chunk_) logLine("cannot decode sound " + path() + ": " + Mix_GetError());
    std::vector<std::uint8_t>().swap(bytes_);
  }
  void release() {
    if (chunk_) mixer().freeChunk(chunk_);
    chunk_ = nullptr;
    std::vector<std::uint8_t>().swap(bytes_);
  }

 private:
  Mix_Chunk* chunk_ = nullptr;
  std::vector<std::uint8_t> bytes_;
};

SdlAudio::SdlAudio(FrameLoop* loop, OpenAt when)
    : Audio(loop), volumes_(static_cast<std::size_t>(kChannels), -1.0) {
  if (when == OpenAt::Now) open();
}

void SdlAudio::open() {
  if (opened_) return;
  opened_ = true;
  auto session = MixerSession::acquire();
  if (session)
    session_ = *session;
  else
    logLine("audio: " + session.error() + "; sounds will not load");
  for (auto& w : sounds_)
    if (auto s = w.lock()) session_ ? s->decode() : s->release();
  for (int c = 1; c <= kChannels; ++c) {
    const double v = volumes_[static_cast<std::size_t>(c - 1)];
    if (v >= 0) doSetVolume(c, v);
  }
  // Started after the volumes, so each begins as loud as it was asked to be.
  std::vector<Waiting> waiting;
  waiting.swap(waiting_);
  for (const Waiting& w : waiting) {
    auto sound = w.sound.lock();
    if (!sound || !sound->chunk() ||
        mixer().playChannel(w.channel - 1, sound->chunk(), w.loops) < 0)
      logLine("audio: a sound asked for before the output opened cannot play");
  }
}

SdlAudio::~SdlAudio() {
  shutdown();
  // session_ is destroyed after this body, so the chunks go before the last holder closes the
  // mixer.
  for (auto& w : sounds_)
    if (auto s = w.lock()) s->release();
}

std::string SdlAudio::driver() const {
  return session_ ? session_->driver() : std::string();
}

Result<SoundPtr> SdlAudio::doLoad(const std::string& absolutePath) {
  if (opened_ && !session_) return Error{"no audio output to load " + absolutePath};
  SDL_RWops* rw = SDL_RWFromFile(absolutePath.c_str(), "rb");
  if (!rw) return Error{"cannot open sound " + absolutePath + ": " + SDL_GetError()};
  std::shared_ptr<SdlSound> sound;
  if (opened_) {
    Mix_Chunk* chunk = mixer().loadWavRw(rw, 1);
    if (!chunk) return Error{"cannot decode sound " + absolutePath + ": " + Mix_GetError()};
    sound = std::make_shared<SdlSound>(absolutePath, chunk);
  } else {
    std::vector<std::uint8_t> bytes;
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0) bytes.resize(static_cast<std::size_t>(size));
    const bool read = size > 0 && SDL_RWread(rw, bytes.data(), 1, bytes.size()) == bytes.size();
    SDL_RWclose(rw);
    if (!read) return Error{"cannot read sound " + absolutePath};
    sound = std::make_shared<SdlSound>(absolutePath, std::move(bytes));
  }
  std::erase_if(sounds_, [](const std::weak_ptr<SdlSound>& w) { return w.expired(); });
  sounds_.push_back(sound);
  return SoundPtr(sound);
}

Status SdlAudio::doPlay(Sound& sound, int channel, int loops) {
  if (!opened_) {
    std::erase_if(waiting_, [channel](const Waiting& w) { return w.channel == channel; });
    for (const auto& w : sounds_)
      if (auto s = w.lock(); s.get() == &sound) waiting_.push_back({channel, s, loops});
    return Status::success();
  }
  auto* chunk = static_cast<SdlSound&>(sound).chunk();
  if (!chunk) return Error{"sound is not loaded: " + sound.path()};
  if (mixer().playChannel(channel - 1, chunk, loops) < 0)
    return Error{"cannot play " + sound.path() + ": " + Mix_GetError()};
  return Status::success();
}

void SdlAudio::doHalt(int channel) {
  std::erase_if(waiting_, [channel](const Waiting& w) { return w.channel == channel; });
  if (session_) mixer().haltChannel(channel - 1);
}

bool SdlAudio::doIsPlaying(int channel) const {
  if (!opened_)
    return std::any_of(waiting_.begin(), waiting_.end(),
                       [channel](const Waiting& w) { return w.channel == channel; });
  return session_ && mixer().playing(channel - 1) != 0;
}

void SdlAudio::doSetVolume(int channel, double volume) {
  if (!opened_) volumes_[static_cast<std::size_t>(channel - 1)] = volume;
  if (session_) mixer().volume(channel - 1, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void SdlAudio::doFree(Sound& sound) {
  static_cast<SdlSound&>(sound).release();
}

}  // namespace engine
