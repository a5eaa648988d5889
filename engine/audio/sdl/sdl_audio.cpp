/*
 * Decodes files into mixer chunks and maps the app's channels, counted from 1, to the mixer's,
 * counted from 0. The shared session keeps the mixer open; it is null when no output opened, and
 * loads then answer an error. The weak list of loaded sounds lets the destructor free their chunks
 * while the mixer is still open, even if the app keeps the sounds longer.
 */
#include "engine/audio/sdl/sdl_audio.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/sdl/mixer_session.h"
#include "engine/core/log.h"

namespace engine {

class SdlAudio::SdlSound final : public Sound {
 public:
  SdlSound(std::string path, Mix_Chunk* chunk) : Sound(std::move(path)), chunk_(chunk) {}
  ~SdlSound() override { release(); }

  Mix_Chunk* chunk() const { return chunk_; }
  // Clearing the pointer makes a repeated call do nothing, so doFree() and both destructors may
  // release the same sound.
  void release() {
    if (chunk_) Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
  }

 private:
  Mix_Chunk* chunk_;
};

SdlAudio::SdlAudio(FrameLoop* loop) : Audio(loop) {
  auto session = MixerSession::acquire();
  if (session)
    session_ = *session;
  else
    logLine("audio: " + session.error() + "; sounds will not load");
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
  if (!session_) return Error{"no audio output to load " + absolutePath};
  SDL_RWops* rw = SDL_RWFromFile(absolutePath.c_str(), "rb");
  if (!rw) return Error{"cannot open sound " + absolutePath + ": " + SDL_GetError()};
  // The 1 has the mixer close rw, on failure too.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (!chunk) return Error{"cannot decode sound " + absolutePath + ": " + Mix_GetError()};
  auto sound = std::make_shared<SdlSound>(absolutePath, chunk);
  std::erase_if(sounds_, [](const std::weak_ptr<SdlSound>& w) { return w.expired(); });
  sounds_.push_back(sound);
  return SoundPtr(sound);
}

Status SdlAudio::doPlay(Sound& sound, int channel, int loops) {
  auto* chunk = static_cast<SdlSound&>(sound).chunk();
  if (!chunk) return Error{"sound is not loaded: " + sound.path()};
  if (Mix_PlayChannel(channel - 1, chunk, loops) < 0)
    return Error{"cannot play " + sound.path() + ": " + Mix_GetError()};
  return Status::success();
}

void SdlAudio::doHalt(int channel) {
  // Channel 0 would become -1, which the mixer takes as all channels.
  Mix_HaltChannel(channel - 1);
}

bool SdlAudio::doIsPlaying(int channel) const {
  return session_ && Mix_Playing(channel - 1) != 0;
}

void SdlAudio::doSetVolume(int channel, double volume) {
  // A volume of 0.5 becomes 64 of the mixer's 128.
  if (session_) Mix_Volume(channel - 1, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void SdlAudio::doFree(Sound& sound) {
  static_cast<SdlSound&>(sound).release();
}

}  // namespace engine
