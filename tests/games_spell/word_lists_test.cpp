// The twelve word lists against every rule of their form, and each word's picture and voice.

#include "games/spell/word_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace spell_test {
namespace {

using games::spell::WordList;
using games::spell::wordListFor;
using games::spell::wordLists;

// One expected row per list. `words` is the exact count, `shortest` and `longest` are inclusive,
// and an empty `families` marks a theme list. In a vowel group the run lengths add up to `words`:
// 4 + 3 + 5 = 12 for "a1".
struct Rule {
  std::string key;
  std::size_t words;
  std::size_t shortest, longest;
  std::vector<std::pair<std::string, int>> families;  // vowel groups: ending and run length
};

// Rows are matched to wordLists() by position as well as by key, so a list that moves there must
// move here too.
const std::vector<Rule>& rules() {
  static const std::vector<Rule> r = {
      {"a1", 12, 3, 3, {{"ad", 4}, {"ag", 3}, {"an", 5}}},
      {"a2", 15, 3, 3, {{"am", 3}, {"ap", 5}, {"at", 7}}},
      {"e", 11, 3, 3, {{"ed", 3}, {"en", 5}, {"et", 3}}},
      {"i", 22, 3, 3, {{"id", 3}, {"ig", 4}, {"im", 2}, {"in", 3}, {"ip", 4}, {"it", 6}}},
      {"o", 17, 3, 3, {{"ob", 2}, {"od", 2}, {"og", 4}, {"op", 5}, {"ot", 4}}},
      {"u", 7, 3, 3, {{"ug", 4}, {"un", 3}}},
      {"water", 9, 4, 8, {}},
      {"wild", 13, 3, 8, {}},
      {"domestic", 12, 3, 6, {}},
      {"fruits", 12, 4, 6, {}},
      {"veggie", 14, 4, 8, {}},
      {"objects", 22, 3, 6, {}},
  };
  return r;
}

// Counts each character and returns the highest count: 3 for "puppy", 0 for an empty word.
int mostOfOneLetter(std::string_view w) {
  std::map<char, int> n;
  for (char c : w) ++n[c];
  int most = 0;
  for (auto [c, k] : n) most = std::max(most, k);
  return most;
}

TEST(WordLists, EachListHasItsKeyCountAndLengths) {
  // ASSERT rather than EXPECT: the loop uses one index for both tables, so unequal sizes must stop
  // the test here.
  ASSERT_EQ(wordLists().size(), rules().size());
  for (std::size_t i = 0; i < rules().size(); ++i) {
    const Rule& rule = rules()[i];
    const WordList& list = wordLists()[i];
    SCOPED_TRACE(rule.key);
    EXPECT_EQ(list.key, rule.key);
    EXPECT_EQ(list.vowelGroup, !rule.families.empty());
    EXPECT_EQ(list.words.size(), rule.words);
    for (auto w : list.words) {
      EXPECT_GE(w.size(), rule.shortest) << w;
      EXPECT_LE(w.size(), rule.longest) << w;
      EXPECT_TRUE(std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
          << w;
      EXPECT_LE(mostOfOneLetter(w), 3) << w;
    }
    // A set drops duplicates, so its size reaches the count only when no word occurs twice in the
    // list.
    EXPECT_EQ(std::set<std::string_view>(list.words.begin(), list.words.end()).size(), rule.words);
  }
}

TEST(WordLists, VowelGroupsAreFamiliesOfConsonantVowelConsonantWords) {
  const std::string vowels = "aeiou";
  int repeated = 0;
  for (const Rule& rule : rules()) {
    if (rule.families.empty()) continue;
    SCOPED_TRACE(rule.key);
    const WordList& list = wordListFor(rule.key);
    const char vowel = rule.key[0];
    // Runs on across the families, so their order is checked too: in "a1", words 0 to 3 end in
    // "ad", 4 to 6 in "ag" and 7 to 11 in "an".
    std::size_t at = 0;
    for (const auto& [ending, size] : rule.families) {
      for (int k = 0; k < size; ++k, ++at) {
        ASSERT_LT(at, list.words.size());
        const auto w = list.words[at];
        // Everything after the first letter must equal the ending, which also fixes the word at
        // three letters.
        EXPECT_EQ(w.substr(1), ending) << w;
        EXPECT_EQ(w[1], vowel) << w;
        EXPECT_EQ(vowels.find(w[0]), std::string::npos) << w;
        EXPECT_EQ(vowels.find(w[2]), std::string::npos) << w;
        // With a vowel between two consonants, a repeat can only be the first letter returning as
        // the last, as in "pop".
        if (mostOfOneLetter(w) > 1) ++repeated;
      }
    }
    // Words left over after the last family would make the list longer than `at`.
    EXPECT_EQ(at, list.words.size());
    // Families in the alphabetical order of their endings.
    EXPECT_TRUE(std::is_sorted(rule.families.begin(), rule.families.end()));
  }
  EXPECT_EQ(repeated, 1);
}

TEST(WordLists, HoldOneHundredSixtySixEntriesAndOneHundredFiftyEightWords) {
  std::size_t entries = 0;
  std::set<std::string_view> all, vowelWords, themeWords;
  for (const auto& list : wordLists()) {
    entries += list.words.size();
    for (auto w : list.words) {
      all.insert(w);
      (list.vowelGroup ? vowelWords : themeWords).insert(w);
    }
  }
  EXPECT_EQ(entries, 166u);
  EXPECT_EQ(all.size(), 158u);
  std::vector<std::string_view> both;
  // Needs both ranges sorted, which std::set provides.
  std::set_intersection(vowelWords.begin(), vowelWords.end(), themeWords.begin(), themeWords.end(),
                        std::back_inserter(both));
  // The two sets then add up to 158 + 8 = 166, the number of entries, so no word is shared between
  // two vowel groups or between two theme lists.
  EXPECT_EQ(both.size(), 8u);
  // Several theme words hold a letter more than once.
  EXPECT_GT(std::count_if(themeWords.begin(), themeWords.end(),
                          [](auto w) { return mostOfOneLetter(w) > 1; }),
            1);
}

TEST(WordLists, EveryWordHasItsPictureAndItsVoice) {
  const std::filesystem::path assets = std::filesystem::path(FENNICK_SOURCE_DIR) / "assets";
  for (const auto& list : wordLists())
    for (auto w : list.words) {
      const std::string word(w);
      // Gives false for a missing path or a directory instead of throwing, so one run reports
      // every absent file.
      EXPECT_TRUE(std::filesystem::is_regular_file(assets / "LearnWords" / (word + ".png")))
          << word;
      EXPECT_TRUE(std::filesystem::is_regular_file(assets / "sounds/spell" / (word + ".mp3")))
          << word;
    }
}

TEST(WordLists, AnUnknownKeyGetsTheWildAnimals) {
  EXPECT_EQ(wordListFor("wild").key, "wild");
  EXPECT_EQ(wordListFor("").key, "wild");
  // A known key other than "wild" shows that the lookup does not answer with the fallback for
  // everything.
  EXPECT_EQ(wordListFor("a2").key, "a2");
}

}  // namespace
}  // namespace spell_test
