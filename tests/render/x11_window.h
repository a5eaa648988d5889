#pragma once
// What an X11 window shows, read back from the X server. Kept apart from the engine's
// headers: Xlib's defines macros (Status, None, Bool) that clash with their names.

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::testing {

// The window's w × h pixels as RGBA (alpha 255), after the server has handled everything
// sent to it; empty with the reason in `error` when they cannot be read.
std::vector<std::uint8_t> x11WindowPixels(SDL_Window* window, int w, int h, std::string& error);

}  // namespace engine::testing
