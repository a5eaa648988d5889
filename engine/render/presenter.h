#pragma once
// How a frame reaches the window, and what the window's drawing buffer still holds when
// the next frame begins. Software OpenGL pays for every pixel it touches, so a frame should
// repaint its damaged rectangles and nothing else:
//
// - Direct: the buffer keeps its pixels when shown (the offscreen driver's pbuffer, whose
//   swap does nothing). Frames repaint the damage straight into it.
// - SubBufferCopy: the back buffer is never swapped; the damaged rectangles are copied to
//   the window (GLX_MESA_copy_sub_buffer, where the driver cannot tell the buffer's age).
// - BufferAge: the driver says how many frames old the back buffer is; a frame repaints
//   what changed in those frames and swaps.
// - KeptTexture: nothing is known of the buffer: frames repaint into a texture that keeps
//   the screen, and copy it out whole.
//
// Internal to the renderer.

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/result.h"
#include "engine/render/geometry.h"
#include "engine/render/gpu_texture.h"
#include "engine/render/pixels.h"
#include "engine/render/present_mode.h"

namespace engine {

// Which rectangles to repaint when the back buffer shows the frame of `age` frames ago:
// this frame's damage and that of the frames in between (history[0] is the last frame's).
// Age 0 (unknown) or older than the history: the whole screen.
std::vector<IRect> damageSinceAge(const std::vector<IRect>& damage,
                                  const std::vector<std::vector<IRect>>& history, int age,
                                  IRect screen);

class Presenter {
 public:
  // Picks the mode the window's GL surface allows; `owner` owns the kept texture. The
  // renderer's GL context must be current (it is, once SDL has made the renderer).
  Presenter(SDL_Renderer* renderer, std::shared_ptr<TextureOwner> owner);

  PresentMode mode() const { return mode_; }
  // Falls back to the kept texture (for comparing, and where a mode misbehaves).
  void useKeptTexture();

  struct Frame {
    SDL_Texture* target = nullptr;  // where to draw: null is the window's buffer
    std::vector<IRect> rects;       // what to repaint, inside the screen
  };
  // Starts a frame of w × h output pixels whose changed parts are `damage`. Answers where
  // to draw and what to repaint: more than the damage where the buffer lags behind.
  Frame begin(int w, int h, const std::vector<IRect>& damage);
  // Shows the frame begun last; the renderer's target is the window again, unclipped.
  void present(const Frame& frame);
  // The buffer's pixels are gone (resized, device lost): the next frame is drawn whole.
  void lost();
  // The pixels last shown (premultiplied RGBA), or an error where the buffer no longer
  // holds them after a swap.
  Result<Pixels> read();

 private:
  void choose();
  void chooseGlx();
  void chooseEgl();
  int bufferAge() const;
  void copyToWindow(const std::vector<IRect>& rects) const;

  SDL_Renderer* r_;
  std::shared_ptr<TextureOwner> owner_;
  PresentMode mode_ = PresentMode::KeptTexture;
  GpuTexture kept_;  // KeptTexture: the screen as last drawn
  int w_ = 0, h_ = 0;
  bool valid_ = false;  // the buffer holds the last frame (in the modes that keep one)
  // BufferAge: the damage of the last frames, newest first.
  std::vector<std::vector<IRect>> history_;
  int unknownAges_ = 0;  // frames in a row whose buffer age the driver did not know
  bool knewAge_ = false;
  bool canCopySub_ = false;
  // Window-system entry points, looked up once.
  struct Glx;
  struct Egl;
  std::shared_ptr<Glx> glx_;
  std::shared_ptr<Egl> egl_;
};

}  // namespace engine
