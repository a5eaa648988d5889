#include "games/spell/word_lists.h"

#include <algorithm>

namespace games::spell {

const std::vector<WordList>& wordLists() {
  static const std::vector<WordList> lists = {
      {"a1",
       true,
       {"lad", "mad", "pad", "sad", "bag", "rag", "tag", "can", "fan", "man", "pan", "van"}},
      {"a2",
       true,
       {"ham", "jam", "yam", "cap", "map", "nap", "tap", "zap", "bat", "cat", "hat", "mat", "pat",
        "rat", "sat"}},
      {"e", true, {"bed", "fed", "red", "den", "hen", "men", "pen", "ten", "jet", "net", "wet"}},
      {"i", true, {"hid", "kid", "lid", "big", "dig", "fig", "pig", "dim", "rim", "bin", "fin",
                   "pin", "dip", "lip", "sip", "zip", "fit", "hit", "kit", "lit", "pit", "sit"}},
      {"o",
       true,
       {"job", "sob", "cod", "rod", "dog", "fog", "hog", "log", "cop", "hop", "mop", "pop", "top",
        "cot", "dot", "hot", "pot"}},
      {"u", true, {"bug", "hug", "jug", "mug", "bun", "run", "sun"}},
      {"water",
       false,
       {"crab", "fish", "shark", "whale", "turtle", "octopus", "dolphin", "starfish", "lobster"}},
      {"wild",
       false,
       {"bat", "fox", "lion", "bear", "wolf", "tiger", "zebra", "rhino", "hippo", "monkey",
        "giraffe", "elephant", "kangaroo"}},
      {"domestic",
       false,
       {"cat", "dog", "hen", "pig", "cow", "goat", "duck", "horse", "sheep", "rabbit", "donkey",
        "parrot"}},
      {"fruits",
       false,
       {"pear", "plum", "kiwi", "apple", "mango", "lemon", "peach", "melon", "banana", "grapes",
        "orange", "cherry"}},
      {"veggie",
       false,
       {"peas", "corn", "onion", "beans", "carrot", "potato", "tomato", "garlic", "radish",
        "cabbage", "pumpkin", "lettuce", "broccoli", "cucumber"}},
      {"objects", false, {"hat",   "bed",   "jug",   "egg",   "key",   "box",   "cup",  "ball",
                          "book",  "cake",  "milk",  "shoe",  "kite",  "drum",  "lamp", "sock",
                          "chair", "clock", "bread", "spoon", "table", "pencil"}},
  };
  return lists;
}

const WordList& wordListFor(const std::string& key) {
  const auto& lists = wordLists();
  auto it = std::find_if(lists.begin(), lists.end(), [&](const auto& l) { return l.key == key; });
  if (it != lists.end()) return *it;
  return *std::find_if(lists.begin(), lists.end(), [](const auto& l) { return l.key == "wild"; });
}

}  // namespace games::spell
