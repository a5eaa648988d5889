#pragma once
// The SDL blend modes of the display's blend modes, for textures that hold premultiplied
// alpha. Internal to the renderer.

#include <SDL2/SDL.h>

#include "engine/display/types.h"

namespace engine {

struct BlendModes {
  BlendModes();

  // The mode a display object is drawn with.
  SDL_BlendMode of(const BlendMode& m) const;

  SDL_BlendMode normal, multiply, add, screen;
  // Keeps what the target holds in proportion to the source's alpha (masks).
  SDL_BlendMode maskIn;
};

// Whether a clear source pixel leaves what lies beneath as it is: a picture's clear
// margins may then be left out of its quad.
bool clearLeavesBeneath(const BlendMode& m);

}  // namespace engine
