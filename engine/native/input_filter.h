#pragma once
// What each keyboard kind lets into a text field. Desktops have no phone or number
// keyboards, so the kinds become filters on typed text.

#include <string>
#include <string_view>

namespace engine {

enum class KeyboardKind {
  Default,  // any text
  Number,   // digits
  Phone,    // digits and + * #
};

// The part of `typed` the kind allows, code point by code point. Control characters and
// broken UTF-8 never get in (a field holds one line of text).
std::string filterTyped(KeyboardKind kind, std::string_view typed);

// `text` without its last code point (what backspace does with the caret at the end).
std::string dropLastCodePoint(std::string_view text);

}  // namespace engine
