#include "engine/audio/sdl/mixer_session.h"

#include <SDL2/SDL.h>

#include "engine/audio/audio.h"
#include "engine/audio/sdl/mixer_library.h"
#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;  // about 23 ms of latency at 44.1 kHz

std::weak_ptr<MixerSession> gSession;

Status openOutput() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Error{SDL_GetError()};
  if (mixer().openAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkFrames) != 0) {
    std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Error{why};
  }
  return Status::success();
}

}  // namespace

Result<std::shared_ptr<MixerSession>> MixerSession::acquire(bool silent) {
  if (auto s = gSession.lock()) return s;
  if (const auto& library = mixerLibrary(); !library) return Error{library.error()};

  Status opened;
  if (silent && SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    // Only for this start of the audio subsystem; later ones choose as usual.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    opened = openOutput();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) return Error{"cannot open the silent audio driver: " + opened.error()};
  } else {
    opened = openOutput();
  }
  if (!opened) {
    logLine("audio: no sound device (" + opened.error() + "); playing silently");
    // Override: an SDL_AUDIODRIVER naming the device that failed must not win again.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    opened = openOutput();
    if (!opened) return Error{"cannot open any audio output: " + opened.error()};
  }
  // Decoders load on demand; asking up front only tells us early when one is missing.
  const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
  if ((mixer().init(wanted) & wanted) != wanted) logLine("audio: " + std::string(Mix_GetError()));

  auto s = std::shared_ptr<MixerSession>(new MixerSession());
  const char* driver = SDL_GetCurrentAudioDriver();
  s->driver_ = driver ? driver : "";
  Uint16 format = 0;
  mixer().querySpec(&s->frequency_, &format, &s->channels_);
  s->bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
  mixer().allocateChannels(Audio::kChannels);
  gSession = s;
  return s;
}

MixerSession::~MixerSession() {
  mixer().haltChannel(-1);
  mixer().closeAudio();
  mixer().quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace engine
