/*
 * Feeds the recorder base from an SDL capture device that is opened paused, started by unpausing
 * it and emptied by dequeuing. A device_ of 0 means nothing is open. The audio subsystem starts
 * with the first open and stays until destruction, after the device has closed.
 */
#include "engine/audio/sdl/sdl_voice_recorder.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace engine {

SdlVoiceRecorder::SdlVoiceRecorder(FrameLoop* loop, std::string documentsDir)
    : VoiceRecorder(loop, std::move(documentsDir)) {}

SdlVoiceRecorder::~SdlVoiceRecorder() {
  // Ending a recording reads and closes the input through this class's overrides, which are out of
  // reach once the base destructor runs.
  shutdown();
  closeInput();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Status SdlVoiceRecorder::openInput() {
  closeInput();
  if (!subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
      return Error{std::string("no microphone: ") + SDL_GetError()};
    subsystem_ = true;
  }
  // The dummy driver (our silent fallback) offers a capture device that hears nothing.
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0) return Error{"no microphone"};
  // SDL answers -1 when it cannot list devices; opening the default one may still work, so only 0
  // is refused.
  if (SDL_GetNumAudioDevices(1) == 0) return Error{"no microphone"};

  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // The final 0 allows no departure from the wanted format, so readInput() can count on 16-bit
  // mono.
  device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
  if (device_ == 0) return Error{std::string("no microphone: ") + SDL_GetError()};
  return Status::success();
}

void SdlVoiceRecorder::startInput() {
  if (device_ == 0) return;
  SDL_ClearQueuedAudio(device_);
  SDL_PauseAudioDevice(device_, 0);
}

std::size_t SdlVoiceRecorder::readInput(std::int16_t* samples, std::size_t max) {
  if (device_ == 0) return 0;
  const Uint32 bytes =
      SDL_DequeueAudio(device_, samples, static_cast<Uint32>(max * sizeof(std::int16_t)));
  return bytes / sizeof(std::int16_t);
}

void SdlVoiceRecorder::closeInput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

}  // namespace engine
