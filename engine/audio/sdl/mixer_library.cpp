/*
 * Loads the sound library at run time and looks up its functions by name, so calls go through a
 * table of pointers. One process-wide table is filled on first use, and mixer() then hands it out
 * without an error path.
 */
#include "engine/audio/sdl/mixer_library.h"

#include <cstdlib>
#include <string>

#include "engine/core/system_library.h"

namespace engine {

namespace {
constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";
}  // namespace

Result<MixerLibrary> openMixerLibrary(const char* soname) {
  auto handle = openSystemLibrary(soname);
  if (!handle) return Error{handle.error()};
  MixerLibrary l;
  void* h = *handle;
  // The chain stops at the first name that does not resolve, so no later lookup runs before
  // dlErrorText() is read, and a partly filled table is never returned.
  const bool complete =
      resolveFunction(h, "Mix_Init", l.init) && resolveFunction(h, "Mix_Quit", l.quit) &&
      resolveFunction(h, "Mix_OpenAudio", l.openAudio) &&
      resolveFunction(h, "Mix_CloseAudio", l.closeAudio) &&
      resolveFunction(h, "Mix_QuerySpec", l.querySpec) &&
      resolveFunction(h, "Mix_AllocateChannels", l.allocateChannels) &&
      resolveFunction(h, "Mix_LoadWAV", l.loadWav) &&
      resolveFunction(h, "Mix_LoadWAV_RW", l.loadWavRw) &&
      resolveFunction(h, "Mix_FreeChunk", l.freeChunk) &&
      resolveFunction(h, "Mix_PlayChannel", l.playChannel) &&
      resolveFunction(h, "Mix_HaltChannel", l.haltChannel) &&
      resolveFunction(h, "Mix_Playing", l.playing) && resolveFunction(h, "Mix_Volume", l.volume);
  if (!complete) return Error{std::string("Cannot use ") + soname + ": " + dlErrorText()};
  return l;
}

const Result<const MixerLibrary*>& mixerLibrary() {
  // Static because `library` keeps a pointer to it.
  static MixerLibrary table;
  // The lambda runs once even when threads race here; a failure is stored too, so loading is not
  // tried again.
  static const Result<const MixerLibrary*> library = []() -> Result<const MixerLibrary*> {
    auto opened = openMixerLibrary(kSoname);
    if (!opened) return Error{opened.error()};
    table = *opened;
    return &table;
  }();
  return library;
}

const MixerLibrary& mixer() {
  const auto& l = mixerLibrary();
  // Only reached through a session or a chunk, which exist only once it opened.
  if (!l) std::abort();
  // The first star unwraps the Result, the second follows its pointer.
  return **l;
}

}  // namespace engine
