// Keyboard kinds as filters on typed text, and backspace on UTF-8.

#include "engine/native/input_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace engine {
namespace {

TEST(InputFilter, KeepsWhatEachKeyboardKindAllows) {
  struct Case {
    KeyboardKind kind;
    std::string typed, kept;
  };
  const Case cases[] = {
      {KeyboardKind::Phone, "+91 98-76#*x", "+919876#*"},
      {KeyboardKind::Phone,
       "\xD9\xA3"
       "4",
       "4"},  // only ASCII digits
      {KeyboardKind::Number, "12a3.4+5", "12345"},
      {KeyboardKind::Number, "-7", "7"},
      {KeyboardKind::Default, "h\xC3\xA9llo\n\t", "h\xC3\xA9llo"},
      {KeyboardKind::Default, "ओटीपि", "ओटीपि"},
      {KeyboardKind::Phone, "ओटीपि", ""},
      // Broken UTF-8: a cut sequence, an overlong '/', a surrogate, a stray continuation.
      {KeyboardKind::Default, "a\xC3", "a"},
      {KeyboardKind::Default,
       "\xC0\xAF"
       "b",
       "b"},
      {KeyboardKind::Default,
       "\xED\xA0\x80"
       "c",
       "c"},
      {KeyboardKind::Default,
       "\x80"
       "d",
       "d"},
      {KeyboardKind::Default, "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(filterTyped(c.kind, c.typed), c.kept) << c.typed;
}

TEST(InputFilter, BackspaceDropsOneCodePoint) {
  const std::pair<std::string, std::string> cases[] = {
      {"abc", "ab"}, {"a\xC3\xA9", "a"}, {"ओटी", "ओट"}, {"\xF0\x9F\x98\x80", ""}, {"", ""}};
  for (const auto& [before, after] : cases) EXPECT_EQ(dropLastCodePoint(before), after) << before;
}

}  // namespace
}  // namespace engine
