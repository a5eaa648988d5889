// Reading the star-path files: entries and points in document order, absent versus empty,
// strict numbers, confined paths, letter names of words, and bad files.

#include "activities/write/star_path_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/folders.h"

namespace activities {
namespace {

// Runs the star-path readers on real files in a temporary folder that is made anew for each test
// and removed afterwards. Most tests hand XML text to a helper, which writes it under
// res/learn_trace and reads it back through an opened Folders, so path checks and file access are
// exercised along with the parsing. The number and letter-name tests call their functions directly
// on tables of cases. The helpers dereference folders_, so they depend on SetUp having succeeded.
class StarPathFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "fennick-starpath-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs a mutable string, and root_ can take
    // the name only afterwards.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    root_ = pattern;
    // An ofstream creates no folders, so write() relies on this one being there.
    std::filesystem::create_directories(root_ / "res/learn_trace");
    auto made = engine::Folders::open(
        {.resourceDir = (root_ / "res").string(), .dataDir = (root_ / "data").string()});
    // A fatal failure here makes gtest skip the test body, so no test dereferences an empty
    // folders_.
    ASSERT_TRUE(made) << made.error();
    folders_.emplace(std::move(*made));
  }
  void TearDown() override {
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  void write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // reader opens it. Opening also truncates, so one name can be reused.
    std::ofstream(root_ / "res/learn_trace" / name) << text;
  }
  std::vector<LetterEntry> letters(const std::string& text) {
    write("f.xml", text);
    return readLetterFile(*folders_, "learn_trace/f.xml");
  }
  std::vector<WordEntry> words(const std::string& text) {
    write("w.xml", text);
    return readWordFile(*folders_, "learn_trace/w.xml");
  }

  std::filesystem::path root_;
  std::optional<engine::Folders> folders_;
};

TEST_F(StarPathFiles, LetterEntriesAndPointsInDocumentOrder) {
  // Tag names vary on purpose (letter and anything, coordinates and pt): depth in the tree, not
  // the tag, makes an element an entry or a point.
  auto list = letters(R"(<?xml version="1.0"?>
<alphabet>
  <letter name="z" image="learn_trace/small/z.png" mask="learn_trace/small/z_mask.png"
          sound="small/z.mp3" pic="small/z_pic.png" alphabetsound="sounds/z.mp3" extra="x">
    <coordinates x="452" y="262"/>
    <!-- a comment between points -->
    <pt x="401.5" y="-3">text is ignored</pt>
    <coordinates x="7"/>
    <coordinates x="8" y="9"/>
  </letter>
  <anything name="" image=""/>
</alphabet>)");
  ASSERT_EQ(list.size(), 2u);
  const auto& z = list[0];
  EXPECT_EQ(z.name, "z");
  EXPECT_EQ(z.image, "learn_trace/small/z.png");
  EXPECT_EQ(z.mask, "learn_trace/small/z_mask.png");
  EXPECT_EQ(z.sound, "small/z.mp3");
  EXPECT_EQ(z.pic, "small/z_pic.png");
  EXPECT_EQ(z.alphabetSound, "sounds/z.mp3");
  // The comment between points is not counted, but the point with only x is.
  ASSERT_EQ(z.points.size(), 4u);
  EXPECT_EQ(z.points[0].x, 452);
  EXPECT_EQ(z.points[1].x, 401.5);
  EXPECT_EQ(z.points[1].y, -3);
  // A point without y stays in the list, so the next keeps its number.
  EXPECT_FALSE(z.points[2].usable());
  EXPECT_EQ(z.points[2].x, 7);
  EXPECT_EQ(z.points[3].y, 9);
  // Present but empty is the empty text; absent is absent. No children: no points.
  const auto& second = list[1];
  EXPECT_EQ(second.name, "");
  EXPECT_EQ(second.image, "");
  EXPECT_FALSE(second.mask.has_value());
  EXPECT_FALSE(second.sound.has_value());
  EXPECT_TRUE(second.points.empty());
}

TEST_F(StarPathFiles, NumbersAreTheWholeTextAFiniteDecimal) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // An empty value means the text is refused. The last row is all digits but exceeds the largest
  // double, about 1.8e308, so it is not finite.
  const Case cases[] = {
      {"12", 12},
      {"-3.5", -3.5},
      {"+4", 4},
      {".5", 0.5},
      {"7.", 7},
      {"0012.250", 12.25},
      {"12abc", {}},
      {" 12", {}},
      {"12 ", {}},
      {"1e3", {}},
      {"nan", {}},
      {"inf", {}},
      {"", {}},
      {"-", {}},
      {".", {}},
      {"1.2.3", {}},
      {"0x10", {}},
      {"--1", {}},
      {"1,5", {}},
      {"99999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "99999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
       "999999999999999999999999999999999999999999999999999999999999999999999999999",
       {}},
  };
  // The quotes in the message make leading and trailing spaces visible.
  for (const auto& c : cases) EXPECT_EQ(parseStarNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(StarPathFiles, PathsThatLeaveTheResourceFolderReadAsAbsent) {
  // Each bad path breaks out differently: absolute, parent steps at the start, one step down and
  // two up, and backslashes. A refused path empties its own field and the entry stays.
  auto list = letters(R"(<a><l image="/etc/passwd" mask="../../x.png" sound="small/../../s.mp3"
      pic="small\..\p.png" alphabetsound="sounds/..a.mp3"/></a>)");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_FALSE(list[0].image);
  EXPECT_FALSE(list[0].mask);
  EXPECT_FALSE(list[0].sound);
  EXPECT_FALSE(list[0].pic);
  EXPECT_EQ(list[0].alphabetSound, "sounds/..a.mp3");  // a name, not a parent folder
  auto w = words(R"(<w><word name="cat" sound="/tmp/x.mp3" pic="../p.png"/></w>)");
  ASSERT_EQ(w.size(), 1u);
  EXPECT_FALSE(w[0].sound);
  EXPECT_FALSE(w[0].pic);
}

TEST_F(StarPathFiles, LetterNamesOfAWord) {
  struct Case {
    const char* name;
    std::vector<std::string> letters;
  };
  // One semicolon switches the rule: each name must then be closed by its own, so "c;a;t" loses
  // the t, and "a;;b;" keeps an empty name in the middle.
  const Case cases[] = {
      {"cat", {"c", "a", "t"}},
      {"c;a;t;", {"c", "a", "t"}},
      {"c;a;t", {"c", "a"}},
      {"a;;b;", {"a", "", "b"}},
      {"", {}},
      {";", {""}},
      {"ch;a;t;", {"ch", "a", "t"}},
      {"hello", {"h", "e", "l", "l", "o"}},
      {"\xc3\xa9t\xc3\xa9", {"\xc3\xa9", "t", "\xc3\xa9"}},  // one name per UTF-8 character
  };
  for (const auto& c : cases) EXPECT_EQ(splitLetterNames(c.name), c.letters) << c.name;
}

TEST_F(StarPathFiles, WordEntries) {
  auto list = words(R"(<words>
    <word name="bad" sound="sounds/spell/bad.mp3" pic="LearnWords/bad.png"><child/></word>
    <w name="c;a;t"/>
    <w sound=""/>
  </words>)");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].letters, (std::vector<std::string>{"b", "a", "d"}));
  EXPECT_EQ(list[0].sound, "sounds/spell/bad.mp3");
  EXPECT_EQ(list[0].pic, "LearnWords/bad.png");
  EXPECT_EQ(list[1].letters, (std::vector<std::string>{"c", "a"}));
  // Without a name attribute the name is absent and the letter list is empty, yet the entry still
  // counts.
  EXPECT_FALSE(list[2].name);
  EXPECT_TRUE(list[2].letters.empty());
  EXPECT_EQ(list[2].sound, "");
}

TEST_F(StarPathFiles, BadFilesReadAsNoEntries) {
  // The last text refers to no outside file and would expand to only 40 characters, yet it is
  // refused too.
  const char* bad[] = {
      "<a><l name='x'></a>",  // not well-formed
      "",                     // empty
      "<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><a><l name='&e;'/></a>",  // DTD
      "<!DOCTYPE a [<!ENTITY x 'xxxxxxxxxx'><!ENTITY y '&x;&x;&x;&x;'>]><a><l name='&y;'/></a>",
  };
  for (const char* text : bad) {
    EXPECT_TRUE(letters(text).empty()) << text;
    EXPECT_TRUE(words(text).empty()) << text;
  }
  EXPECT_TRUE(readLetterFile(*folders_, "learn_trace/missing.xml").empty());
  EXPECT_TRUE(readWordFile(*folders_, "../outside.xml").empty());
}

TEST_F(StarPathFiles, EveryCallReadsTheFileAgain) {
  write("f.xml", "<a><l name='a'/></a>");
  // This read has to come before the rewrite: a reader that kept its first result would then
  // return one entry below instead of two.
  ASSERT_EQ(readLetterFile(*folders_, "learn_trace/f.xml").size(), 1u);
  write("f.xml", "<a><l name='a'/><l name='b'><p x='1' y='2'/></l></a>");
  auto again = readLetterFile(*folders_, "learn_trace/f.xml");
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[1].points.size(), 1u);
}

}  // namespace
}  // namespace activities
