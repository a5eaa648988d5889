/*
 * Converts pictures between the premultiplied bytes that Pixels holds and the straight alpha of
 * image files. Encoding divides the alpha out into an SDL surface and has SDL_image write the PNG
 * into a string, which savePng() hands to the atomic file writer. Loading goes the other way: the
 * rows of a decoded surface are premultiplied or, for RGB files, copied with full alpha. Surface
 * rows are reached through the pitch, since SDL may pad them.
 */
#include "engine/render/pixels.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/storage/files.h"

namespace engine {

// Dividing by alpha undoes the premultiplication: bytes 64, 0, 0, 128 give a red of 0.5. at()
// checks no range, so x and y must lie inside the picture.
Color Pixels::color(int x, int y) const {
  const std::uint8_t* p = at(x, y);
  const float a = p[3] / 255.f;
  if (a <= 0) return {0, 0, 0, 0};
  return {p[0] / 255.f / a, p[1] / 255.f / a, p[2] / 255.f / a, a};
}

namespace {

// An SDL stream that appends whatever is written to a string.
SDL_RWops* stringWriter(std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  // Only a pointer is kept, so the string must outlive the stream.
  rw->hidden.unknown.data1 = &out;
  // Size and seek answer -1, unknown and failed, so the stream suits an encoder that writes
  // straight through.
  rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
  rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t n) -> size_t {
    static_cast<std::string*>(self->hidden.unknown.data1)
        ->append(static_cast<const char*>(data), size * n);
    // SDL wants the number of items written, not bytes; fewer than n would mean a failed write.
    return n;
  };
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

}  // namespace

Result<std::string> encodePng(const Pixels& pixels) {
  if (pixels.empty()) return Error{"nothing to encode: empty picture"};
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, pixels.width, pixels.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return Error{std::string("cannot make a surface: ") + SDL_GetError()};
  for (int y = 0; y < pixels.height; ++y) {
    auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
    for (int x = 0; x < pixels.width; ++x) {
      const std::uint8_t* p = pixels.at(x, y);
      std::uint8_t* q = row + x * 4;
      // Alpha 0 would divide by zero, so clear pixels become all zero. Adding a / 2 rounds to
      // nearest: 50 at alpha 100 gives (12750 + 50) / 100 = 128. The cap matters where a channel
      // exceeds its alpha: 120 at alpha 100 would give 306.
      const int a = p[3];
      for (int c = 0; c < 3; ++c)
        q[c] = a ? static_cast<std::uint8_t>(std::min(255, (p[c] * 255 + a / 2) / a)) : 0;
      q[3] = static_cast<std::uint8_t>(a);
    }
  }
  std::string out;
  SDL_RWops* rw = stringWriter(out);
  // The 1 has SDL_image close the stream, which frees it; the surface stays ours to free.
  const int rc = rw ? IMG_SavePNG_RW(s, rw, 1) : -1;
  SDL_FreeSurface(s);
  if (rc != 0 || out.empty()) return Error{std::string("cannot encode a PNG: ") + IMG_GetError()};
  return out;
}

Status savePng(const Pixels& pixels, const std::string& path) {
  if (pixels.empty()) return Error{"nothing to save to " + path};
  auto png = encodePng(pixels);
  if (!png) return Error{png.error() + " for " + path};
  // Like every record: a private file that replaces the old one only once fully on disk.
  return writeFileAtomically(path, *png);
}

namespace {

// Straight RGBA rows into premultiplied pixels; opaque and clear pixels need no arithmetic.
void premultiplyRows(const SDL_Surface& s, Pixels& out) {
  // Clear pixels are skipped, not written, so out must arrive zero-filled and as large as the
  // surface.
  for (int y = 0; y < s.h; ++y) {
    const auto* p =
        static_cast<const std::uint8_t*>(s.pixels) + static_cast<std::size_t>(y) * s.pitch;
    std::uint8_t* q = out.at(0, y);
    for (int x = 0; x < s.w; ++x, p += 4, q += 4) {
      const int a = p[3];
      if (a == 255) {
        std::memcpy(q, p, 4);
      } else if (a != 0) {
        // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
        for (int c = 0; c < 3; ++c) q[c] = static_cast<std::uint8_t>((p[c] * a + 127) / 255);
        q[3] = static_cast<std::uint8_t>(a);
      }  // clear pixels stay zero
    }
  }
}

// Opaque RGB rows: the colour as it is, alpha full.
void opaqueRows(const SDL_Surface& s, Pixels& out) {
  for (int y = 0; y < s.h; ++y) {
    const auto* p =
        static_cast<const std::uint8_t*>(s.pixels) + static_cast<std::size_t>(y) * s.pitch;
    std::uint8_t* q = out.at(0, y);
    for (int x = 0; x < s.w; ++x, p += 3, q += 4) {
      q[0] = p[0];
      q[1] = p[1];
      q[2] = p[2];
      q[3] = 255;
    }
  }
}

}  // namespace

Result<Pixels> loadImageFile(const std::string& path) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return Error{"cannot load image " + path + ": " + IMG_GetError()};
  // The decoder's usual formats (RGB and RGBA files) are read as they are; anything else is
  // converted to RGBA first.
  const Uint32 format = raw->format->format;
  if (format == SDL_PIXELFORMAT_RGB24 || format == SDL_PIXELFORMAT_RGBA32) {
    Pixels out(raw->w, raw->h);
    // Some surfaces, such as run-length encoded ones, have readable pixels only while locked.
    if (SDL_MUSTLOCK(raw)) SDL_LockSurface(raw);
    if (format == SDL_PIXELFORMAT_RGB24)
      opaqueRows(*raw, out);
    else
      premultiplyRows(*raw, out);
    if (SDL_MUSTLOCK(raw)) SDL_UnlockSurface(raw);
    SDL_FreeSurface(raw);
    return out;
  }
  // The conversion makes a new surface, so the decoded one can go before the result is checked.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return Error{"cannot convert image " + path + ": " + SDL_GetError()};
  Pixels out(s->w, s->h);
  premultiplyRows(*s, out);
  SDL_FreeSurface(s);
  return out;
}

}  // namespace engine
