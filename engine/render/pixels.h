#pragma once
// CPU-side picture data: 8-bit RGBA with premultiplied alpha, rows top to bottom. Used for
// filters, screen captures, saving to PNG and pixel tests.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/display/types.h"

namespace engine {

struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // premultiplied, 4 bytes a pixel

  Pixels() = default;
  Pixels(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
  bool empty() const { return width <= 0 || height <= 0; }

  std::uint8_t* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* at(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
  // Straight (not premultiplied) colour at a pixel, components 0..1.
  Color color(int x, int y) const;
};

// PNG files hold straight alpha; these convert on the way. Saving writes a private file
// (0600) atomically: the old file stays until the new one is whole on disk, and a failed
// write (a full disk) is an error.
Status savePng(const Pixels& pixels, const std::string& path);
Result<std::string> encodePng(const Pixels& pixels);
Result<Pixels> loadImageFile(const std::string& path);  // any format SDL_image decodes

}  // namespace engine
