#pragma once
// The twelve word lists of the spelling game, by the category keys the Spell menu sets in
// appType. Each word names its picture "LearnWords/<word>.png" and its voice
// "sounds/spell/<word>.mp3".
//
// Vowel groups hold three-letter words whose middle letter is the group's vowel, in runs
// sharing their last two letters (families), the runs in alphabetical order of their
// endings. Theme lists are in no particular order.

#include <string>
#include <string_view>
#include <vector>

namespace games::spell {

struct WordList {
  std::string_view key;
  bool vowelGroup;
  std::vector<std::string_view> words;
};

const std::vector<WordList>& wordLists();
// The list of a key; an unknown key gets "wild", so the game always has words to show.
const WordList& wordListFor(const std::string& key);

}  // namespace games::spell
