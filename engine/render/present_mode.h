#pragma once
// How frames reach the window (see presenter.h): repainted in the window's own buffer
// (Direct, SubBufferCopy, BufferAge) or in a texture copied out whole (KeptTexture).

namespace engine {

enum class PresentMode { Direct, SubBufferCopy, BufferAge, KeptTexture };

const char* presentModeName(PresentMode m);

}  // namespace engine
