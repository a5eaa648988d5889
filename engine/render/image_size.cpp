/*
 * Finds a picture's width and height by reading only the start of a PNG or the segment headers of
 * a JPEG. imageSizeFromHeader() tries PNG first, then rewinds the same stream for JPEG. Anything
 * unexpected ends in an empty result rather than an error.
 */
#include "engine/render/image_size.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

namespace engine {

namespace {

// Big-endian, as both formats store numbers: bytes 0x01 0x2C give 256 + 44 = 300.
int be16(const unsigned char* p) {
  return (p[0] << 8) | p[1];
}
long be32(const unsigned char* p) {
  return (static_cast<long>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// The 24 bytes are the 8-byte signature, the chunk length, the "IHDR" tag at 12, the width at 16
// and the height at 20.
std::optional<Size> pngSize(std::istream& in) {
  unsigned char h[24];
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(sig, sig + 8, h) || !std::equal(h + 12, h + 16, "IHDR")) return std::nullopt;
  const long w = be32(h + 16), h2 = be32(h + 20);
  if (w <= 0 || h2 <= 0) return std::nullopt;
  return Size{static_cast<double>(w), static_cast<double>(h2)};
}

// Walks the segments to the first frame header (any SOF marker).
std::optional<Size> jpegSize(std::istream& in) {
  unsigned char b[2];
  if (!in.read(reinterpret_cast<char*>(b), 2) || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  for (int segments = 0; segments < 4096; ++segments) {
    int c = in.get();
    while (c == 0xFF) c = in.get();  // fill bytes
    if (c == EOF) return std::nullopt;
    const int marker = c;
    // These markers stand alone with no length field, so reading one would swallow the next
    // marker.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame header before data
    unsigned char len[2];
    if (!in.read(reinterpret_cast<char*>(len), 2)) return std::nullopt;
    const int length = be16(len);
    if (length < 2) return std::nullopt;
    // C4, C8 and CC lie within the SOF range but are not frame headers.
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      unsigned char f[5];
      // Length counts its own two bytes, so 7 covers these five: the sample precision, then height
      // before width.
      if (length < 7 || !in.read(reinterpret_cast<char*>(f), 5)) return std::nullopt;
      const int h = be16(f + 1), w = be16(f + 3);
      if (w <= 0 || h <= 0) return std::nullopt;
      return Size{static_cast<double>(w), static_cast<double>(h)};
    }
    // A segment of length 16 has 14 bytes left after its length field.
    in.seekg(length - 2, std::ios::cur);
    if (!in) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Size> imageSizeFromHeader(const std::string& path) {
  // Only regular files: opening a FIFO would wait for a writer.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  if (auto s = pngSize(in)) return s;
  // A file shorter than 24 bytes leaves the stream failed, and the rewind would not work until
  // that is cleared.
  in.clear();
  in.seekg(0);
  return jpegSize(in);
}

}  // namespace engine
