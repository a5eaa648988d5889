/*
 * Reads back what an X11 window shows as RGBA bytes, row by row from the top, with alpha set to
 * 255. On failure the vector is empty and error holds the reason.
 */
#include "x11_window.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>

namespace engine::testing {

namespace {

// Stretches one colour field to 0..255. Mask 0xF800 gives shift 11 and max 31, so a field of 16
// becomes 16 * 255 / 31 = 131.
std::uint8_t channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long max = mask >> shift;
  return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

std::vector<std::uint8_t> x11WindowPixels(SDL_Window* window, int w, int h, std::string& error) {
  SDL_SysWMinfo info;
  // SDL reads the version from the struct, so it must be filled in before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    error = "not an X11 window";
    return {};
  }
  Display* d = info.info.x11.display;
  // The GL driver draws through the same connection: once the server has answered, all it
  // sent has been shown.
  XSync(d, False);
  XImage* img = XGetImage(d, info.info.x11.window, 0, 0, static_cast<unsigned>(w),
                          static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (!img) {
    error = "XGetImage failed";
    return {};
  }
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned long p = XGetPixel(img, x, y);
      std::uint8_t* o = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      o[0] = channel(p, img->red_mask);
      o[1] = channel(p, img->green_mask);
      o[2] = channel(p, img->blue_mask);
      o[3] = 255;
    }
  XDestroyImage(img);
  return rgba;
}

}  // namespace engine::testing
