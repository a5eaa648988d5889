#pragma once
// SDL_mixer, opened when sound first opens instead of linked into the program: it and its
// decoders' libraries (MIDI synthesis, MP3, Ogg, FLAC and more) would otherwise load before
// the first frame, which plays no sound (see engine/core/system_library.h).
//
// Only the types, constants and macros come from <SDL2/SDL_mixer.h>; every call goes
// through the table. MixerSession::acquire() opens it; everything that holds a session or a
// decoded chunk may then use mixer().

#include <SDL2/SDL_mixer.h>

#include "engine/core/result.h"

namespace engine {

// The SDL_mixer functions the sound back-end calls.
struct MixerLibrary {
  decltype(&::Mix_Init) init = nullptr;
  decltype(&::Mix_Quit) quit = nullptr;
  decltype(&::Mix_OpenAudio) openAudio = nullptr;
  decltype(&::Mix_CloseAudio) closeAudio = nullptr;
  decltype(&::Mix_QuerySpec) querySpec = nullptr;
  decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&::Mix_LoadWAV) loadWav = nullptr;
  decltype(&::Mix_LoadWAV_RW) loadWavRw = nullptr;
  decltype(&::Mix_FreeChunk) freeChunk = nullptr;
  decltype(&::Mix_PlayChannel) playChannel = nullptr;
  decltype(&::Mix_HaltChannel) haltChannel = nullptr;
  decltype(&::Mix_Playing) playing = nullptr;
  decltype(&::Mix_Volume) volume = nullptr;
};

// The system's SDL_mixer, opened by the first call and kept for the rest of the process.
// Safe from any thread. When it cannot be used, every call gives the same error.
const Result<const MixerLibrary*>& mixerLibrary();
// The table once mixerLibrary() has opened it (a session or a chunk exists).
const MixerLibrary& mixer();

// Opens `soname` from the system's library paths and resolves every function of the table.
// mixerLibrary() is built on it; tests give it names that do not load.
Result<MixerLibrary> openMixerLibrary(const char* soname);

}  // namespace engine
