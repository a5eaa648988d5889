#pragma once
// The star-path files under "learn_trace/": letter files (letters or digits, each with its
// image, mask, sounds, picture and star points in tracing order) and word files (words
// with their letter names, sound and picture).
//
//   auto letters = readLetterFile(folders, "learn_trace/bigalphabet.xml");
//   auto words = readWordFile(folders, "learn_trace/word_a1.xml");
//
// Every child element of the root is one entry, and in a letter file every child of an
// entry is one star point; element names and text play no part. A file that is missing or
// not well-formed XML (a DOCTYPE included) reads as no entries, with a log line. Each call
// reads the file afresh.
//
// Numbers are read strictly: the whole attribute is an optional sign and decimal digits
// with an optional fraction ("12", "-3.5", ".5"); anything else ("12abc", " 12", "1e3",
// "nan") is no number. Resource paths in attributes must stay inside the resource folder:
// an absolute path or one with a ".." part reads as absent.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Folders;
}

namespace activities {

struct StarPoint {
  std::optional<double> x, y;
  bool usable() const { return x && y; }
};

// Whether an attribute is there and says something (an empty sound or picture is none).
inline bool nonEmpty(const std::optional<std::string>& s) {
  return s && !s->empty();
}

struct LetterEntry {
  std::optional<std::string> name, image, mask, sound, pic, alphabetSound;
  std::vector<StarPoint> points;
};

struct WordEntry {
  std::optional<std::string> name, sound, pic;
  std::vector<std::string> letters;
};

std::vector<LetterEntry> readLetterFile(const engine::Folders& folders, const std::string& path);
std::vector<WordEntry> readWordFile(const engine::Folders& folders, const std::string& path);

// Letter names of a word: one per UTF-8 character, or, when the name holds a ";", the
// pieces each ended by a ";" (text after the last one is dropped).
std::vector<std::string> splitLetterNames(std::string_view name);

// The strict number rule above; finite values only.
std::optional<double> parseStarNumber(std::string_view text);

// The strict path rule above.
bool isResourcePath(std::string_view path);

}  // namespace activities
