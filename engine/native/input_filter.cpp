#include "engine/native/input_filter.h"

#include <cstdint>

namespace engine {

namespace {

// Length of the well-formed UTF-8 sequence at `s[i]`, or 0 when it is broken.
std::size_t sequenceLength(std::string_view s, std::size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t len = 0;
  char32_t min = 0;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are not text.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool allowed(KeyboardKind kind, char32_t cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;
  const bool digit = cp >= '0' && cp <= '9';
  switch (kind) {
    case KeyboardKind::Default:
      return true;
    case KeyboardKind::Number:
      return digit;
    case KeyboardKind::Phone:
      return digit || cp == '+' || cp == '*' || cp == '#';
  }
  return false;
}

}  // namespace

std::string filterTyped(KeyboardKind kind, std::string_view typed) {
  std::string out;
  out.reserve(typed.size());
  for (std::size_t i = 0; i < typed.size();) {
    char32_t cp = 0;
    const std::size_t len = sequenceLength(typed, i, cp);
    if (len == 0) {
      ++i;  // skip the broken byte
      continue;
    }
    if (allowed(kind, cp)) out.append(typed.substr(i, len));
    i += len;
  }
  return out;
}

std::string dropLastCodePoint(std::string_view text) {
  std::size_t end = text.size();
  if (end == 0) return {};
  // Step back over continuation bytes to the start of the last sequence.
  std::size_t start = end - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && end - start < 4)
    --start;
  return std::string(text.substr(0, start));
}

}  // namespace engine
