#include "engine/audio/sdl/sound_length.h"

#include <SDL2/SDL.h>

#include "engine/audio/sdl/mixer_library.h"
#include "engine/audio/sdl/mixer_session.h"

namespace engine {

namespace {

bool isWave(const std::string& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return false;
  char magic[12] = {};
  const bool ok = SDL_RWread(rw, magic, 1, sizeof magic) == sizeof magic;
  SDL_RWclose(rw);
  // The tag fills bytes 0 to 3, a size bytes 4 to 7 and the form name bytes 8 to 11.
  return ok && SDL_memcmp(magic, "RIFF", 4) == 0 && SDL_memcmp(magic + 8, "WAVE", 4) == 0;
}

}  // namespace

Result<double> SoundLength::measure(const std::string& absolutePath) {
  SDL_RWops* probe = SDL_RWFromFile(absolutePath.c_str(), "rb");
  if (!probe) return Error{"cannot open sound " + absolutePath + ": " + SDL_GetError()};
  SDL_RWclose(probe);

  if (isWave(absolutePath)) {
    SDL_AudioSpec wavFormat{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(absolutePath.c_str(), &wavFormat, &data, &bytes)) {
      SDL_FreeWAV(data);
      const double frameBytes = SDL_AUDIO_BITSIZE(wavFormat.format) / 8.0 * wavFormat.channels;
      if (frameBytes > 0 && wavFormat.freq > 0) return bytes / frameBytes / wavFormat.freq * 1000.0;
    }
    // Compressed WAV and the like: let the mixer decode it.
  }

  if (!session_) {
    auto s = MixerSession::acquire(/*silent=*/true);
    if (!s) return Error{"cannot decode " + absolutePath + ": " + s.error()};
    session_ = *s;
  }
  Mix_Chunk* chunk = mixer().loadWav(absolutePath.c_str());
  if (!chunk) return Error{"cannot decode sound " + absolutePath + ": " + Mix_GetError()};
  const double frameBytes = static_cast<double>(session_->bytesPerSample()) * session_->channels();
  const double ms = chunk->alen / frameBytes / session_->frequency() * 1000.0;
  mixer().freeChunk(chunk);
  return ms;
}

}  // namespace engine
