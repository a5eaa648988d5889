/*
 * Builds the fixed tables of traceable items and looks them up by drawType. makeSets() runs once,
 * on the first call of traceItemSets(), and joins folder and item names into sound paths and
 * labels. The picture paths are put together later, by TraceItemSet, so the names here must match
 * the resource files exactly.
 */
#include "activities/trace/trace_items.h"

#include <algorithm>
#include <cctype>

namespace activities {

namespace {

// A word for each letter; capitals show it in capitals, small letters in small letters.
const char* const kLetterWords[26] = {
    "apple",  "ball",       "cat",       "dog",    "egg",  "fish", "goat",
    "hat",    "ice cream",  "jellyfish", "kite",   "lion", "moon", "nest",
    "owl",    "pig",        "queen",     "rabbit", "sun",  "tree", "umbrella",
    "violin", "watermelon", "xylophone", "yo-yo",  "zebra"};

const char* const kDigitNames[10] = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                     "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};

const char* const kShapes[7] = {"square", "rectangle", "triangle", "circle",
                                "oval",   "diamond",   "hexagon"};

// Each pattern's sound and label: two lines that stand and sleep, two that slant, four
// curves.
struct Pattern {
  const char* sound;
  const char* label;
};
// Position decides the asset: entry 0 belongs to guide 1 and entry 7 to guide 8. Several entries
// share one sound file, so the third and fourth both play slanting_line.
const Pattern kPatterns[8] = {{"standing_line", "Standing Line"},
                              {"sleeping_line", "Sleeping Line"},
                              {"slanting_line", "Slanting Line"},
                              {"slanting_line", "Slanting Line"},
                              {"curve", "Curve"},
                              {"curve", "Curve"},
                              {"curve", "Curve"},
                              {"curve", "Curve"}};

// Each name serves three times: "ice_cream" is the asset, names object/ice_cream.mp3 and becomes
// the label "Ice Cream". Renaming an entry changes all three.
const char* const kObjects[15] = {"apple", "ball", "banana", "boat",  "butterfly",
                                  "car",   "cup",  "fish",   "house", "ice_cream",
                                  "kite",  "leaf", "star",   "tree",  "umbrella"};

std::string upper(std::string s) {
  // Taking the character as unsigned matters because toupper is undefined for negative values
  // other than EOF.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// "ice_cream" -> "Ice Cream".
std::string titleCase(const std::string& name) {
  std::string out;
  bool start = true;
  // An underscore or space becomes a space and marks the next character as a word start; other
  // characters are copied as they are, so capitals inside a word survive.
  for (char c : name) {
    if (c == '_' || c == ' ') {
      out += ' ';
      start = true;
      continue;
    }
    out += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    start = false;
  }
  return out;
}

std::vector<TraceItemSet> makeSets() {
  std::vector<TraceItemSet> sets;
  // The fields not listed keep their defaults: label scale 1, dot radius 15, line width 30.
  TraceItemSet capital{"capital", "big/", {}};
  TraceItemSet small{"small", "small/", {}};
  for (int i = 0; i < 26; ++i) {
    const std::string letter(1, static_cast<char>('a' + i));
    // For i = 2 this gives the asset "c", the sound "big/c.mp3" and the label "CAT"; the small set
    // gets "small/c.mp3" and "cat".
    capital.items.push_back({letter, "big/" + letter + ".mp3", upper(kLetterWords[i])});
    small.items.push_back({letter, "small/" + letter + ".mp3", kLetterWords[i]});
  }
  sets.push_back(capital);
  sets.push_back(small);

  TraceItemSet number{"number", "number/", {}};
  for (int d = 0; d < 10; ++d) {
    const std::string digit = std::to_string(d);
    number.items.push_back({digit, "number/" + digit + ".mp3", kDigitNames[d]});
  }
  sets.push_back(number);

  TraceItemSet shapes{"shapes", "shapes/", {}};
  for (const char* shape : kShapes)
    shapes.items.push_back({shape, std::string("shapes/") + shape + ".mp3", titleCase(shape)});
  sets.push_back(shapes);

  TraceItemSet patterns{"patterns", "patterns/", {}};
  patterns.labelXScale = 0.9;
  for (int i = 0; i < 8; ++i)
    patterns.items.push_back({std::to_string(i + 1),
                              std::string("patterns/") + kPatterns[i].sound + ".mp3",
                              kPatterns[i].label});
  sets.push_back(patterns);

  TraceItemSet object{"object", "object/", {}};
  // Keep the radius at half the width, or the dots will no longer match the line they join.
  object.inkRadius = 7;
  object.inkWidth = 14;
  for (const char* name : kObjects)
    object.items.push_back({name, std::string("object/") + name + ".mp3", titleCase(name)});
  sets.push_back(object);
  return sets;
}

}  // namespace

const std::vector<TraceItemSet>& traceItemSets() {
  // Built once and constant afterwards, so the pointers traceItemSet() hands out stay valid for
  // the rest of the run.
  static const std::vector<TraceItemSet> kSets = makeSets();
  return kSets;
}

const TraceItemSet* traceItemSet(const std::string& drawType) {
  for (const auto& set : traceItemSets())
    if (set.drawType == drawType) return &set;
  return nullptr;
}

}  // namespace activities
