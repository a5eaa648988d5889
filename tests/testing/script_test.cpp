/*
 * Checks test scripts from text to finished run. parseScript turns text into steps that remember
 * their line, or into an error naming the source and line; loadScript starts from a file instead.
 * runScript then plays the steps on a Harness and stops at the first that fails. The parse tests
 * need no engine, while the run tests must call make() first to get a harness showing a scene
 * whose button creates the object the scripts look for.
 */
#include "engine/testing/script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/testing/harness.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

using ::testing_support::TempFolder;
using K = ScriptStep::Kind;

TEST(ScriptParse, StepsAndTheirValues) {
  // A tap with two numbers is a point, otherwise the rest of the line is a name, spaces included.
  // The carriage return after "big button" is dropped, but type loses only the one space after the
  // word and keeps its other spaces.
  auto s = parseScript(
      "# comment\n"
      "\n"
      "wait 250\n"
      "tap button\n"
      "tap 10.5 20\n"
      "tap big button\r\n"
      "drag 1 2 3 4 500\n"
      "key back\n"
      "type  two words \n"
      "expect-scene menu_page\n"
      "expect-object title\n"
      "screenshot out/a.png\n");
  ASSERT_TRUE(s) << s.error();
  // Steps without numbers are expected to hold 0 in n[0], and steps made only of numbers an empty
  // text.
  struct Want {
    K kind;
    int line;
    std::string text;
    double n0;
  } want[] = {
      {K::Wait, 3, "", 250},
      {K::TapName, 4, "button", 0},
      {K::TapPoint, 5, "", 10.5},
      {K::TapName, 6, "big button", 0},
      {K::Drag, 7, "", 1},
      {K::Key, 8, "back", 0},
      {K::Type, 9, " two words ", 0},
      {K::ExpectScene, 10, "menu_page", 0},
      {K::ExpectObject, 11, "title", 0},
      {K::Screenshot, 12, "out/a.png", 0},
  };
  // Fatal, because the loop below indexes both lists by the same number.
  ASSERT_EQ(s->steps.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s->steps[i].kind, want[i].kind);
    EXPECT_EQ(s->steps[i].line, want[i].line);
    EXPECT_EQ(s->steps[i].text, want[i].text);
    EXPECT_DOUBLE_EQ(s->steps[i].n[0], want[i].n0);
  }
  // Step 4 is the drag: n[0] to n[3] are its two points and n[4] its duration in ms.
  EXPECT_DOUBLE_EQ(s->steps[4].n[4], 500);
}

TEST(ScriptParse, BadLinesAreNamed) {
  // The wanted text is only the start of the message, so the wording after it may change freely.
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"wait\n", "t:1: wait needs"},
      {"wait 1 2\n", "t:1: wait needs"},
      {"wait -5\n", "t:1: wait needs"},
      {"wait 10ms\n", "t:1: wait needs"},
      {"wait 10\ntap\n", "t:2: tap needs"},
      {"drag 1 2 3 4\n", "t:1: drag needs"},
      {"drag 1 2 3 4 x\n", "t:1: drag needs"},
      {"drag 1 2 3 4 1e300\n", "t:1: drag lasts at most 60000 ms"},
      {"drag 1 2 3 4 60001\n", "t:1: drag lasts at most 60000 ms"},
      {"key\n", "t:1: key needs"},
      {"type\n", "t:1: type needs"},
      {"\n\nexpect-scene\n", "t:3: expect-scene needs"},
      {"jump 3\n", "t:1: unknown step \"jump\""},
  };
  for (const auto& c : cases) {
    auto s = parseScript(c.text, "t");
    ASSERT_FALSE(s) << c.text;
    EXPECT_TRUE(s.error().starts_with(c.want)) << s.error();
  }
  EXPECT_FALSE(loadScript("/nonexistent/script.txt"));
  // The limit itself is allowed: 60000 parses, while 60001 above is refused.
  EXPECT_TRUE(parseScript("drag 1 2 3 4 60000\n", "t"));
}

// Unlike the missing file above, this path exists, so a check for existence alone would not catch
// it.
TEST(ScriptParse, AFolderIsNoScript) {
  TempFolder dir;
  auto s = loadScript(dir.path().string());  // opened, it would read as an empty script
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find("cannot read script"), std::string::npos) << s.error();
  EXPECT_NE(s.error().find(dir.path().string()), std::string::npos) << s.error();
}

// A scene with a button that shows a "done" mark when tapped.
class ButtonScene final : public Scene {
  void onCreate(const SceneParams&) override {
    // Rects are placed by their centre: 512 ± 512 and 342 ± 342 cover the whole 1024 by 684 view.
    auto bg = stage().newRect(&view(), 512, 342, 1024, 684);
    bg->fill = Paint::solid({0.2f, 0.4f, 0.8f, 1});
    auto button = stage().newRect(&view(), 300, 300, 120, 80);
    button->name = "button";
    button->fill = Paint::solid({1, 0.5f, 0, 1});
    // The circle does not exist until the tap, so "expect-object done" fails before it and passes
    // after it; the run tests rely on both.
    button->onTap = [this](TapEvent&) {
      auto done = stage().newCircle(&view(), 600, 300, 40);
      done->name = "done";
      return true;
    };
  }
};

class ScriptRunTest : public ::testing::Test {
 protected:
  // Rendering is needed only for a script that takes a screenshot. Calling this again replaces the
  // harness, so no state passes from one case to the next.
  void make(bool render) {
    auto made = Harness::create({.render = render});
    ASSERT_TRUE(made) << made.error();
    h = std::move(*made);
    h->scenes().registerScene("buttons", [] { return std::make_unique<ButtonScene>(); });
    h->scenes().gotoScene("buttons");
  }
  std::unique_ptr<Harness> h;
  TempFolder dir;
};

TEST_F(ScriptRunTest, PassingScriptWritesItsScreenshot) {
  make(true);
  auto s = parseScript(
      "expect-scene buttons\n"
      "tap button\n"
      "wait 100\n"
      "expect-object done\n"
      "screenshot shots/after.png\n");
  ASSERT_TRUE(s) << s.error();
  // The script's "shots" folder is not made by the test: runScript has to create it below
  // outputDir.
  Status st = runScript(*h, *s, {.outputDir = dir.path().string()});
  ASSERT_TRUE(st) << st.error();
  std::ifstream png(dir / "shots/after.png", std::ios::binary);
  ASSERT_TRUE(png);
  // These 24 bytes reach just past the picture's size: the 8-byte signature, the first chunk's
  // length and type, then width at 16 and height at 20. Byte 0 of the signature is not a letter,
  // so "PNG" starts at 1.
  char head[24] = {};
  png.read(head, sizeof head);
  EXPECT_EQ(std::string(head + 1, 3), "PNG");
  // The sizes are stored high byte first: 684 is 0, 0, 2, 172, or 2 * 256 + 172. Without the
  // unsigned cast, 172 could be read as a negative char and spoil the sum.
  auto be32 = [&](int at) {
    return (static_cast<unsigned char>(head[at]) << 24) |
           (static_cast<unsigned char>(head[at + 1]) << 16) |
           (static_cast<unsigned char>(head[at + 2]) << 8) |
           static_cast<unsigned char>(head[at + 3]);
  };
  EXPECT_EQ(be32(16), 1024);  // the window's size at device scale 1
  EXPECT_EQ(be32(20), 684);
}

TEST_F(ScriptRunTest, FailingExpectationNamesItsLineAndStopsTheRun) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"wait 50\n\nexpect-object done\nscreenshot never.png\n",
       "run:3: expected a visible object named \"done\""},
      {"expect-scene other\n", "run:1: expected scene \"other\", showing \"buttons\""},
      {"tap nobody\n", "run:1: tap: no visible object named \"nobody\""},
      // Nothing takes the back key here, so the app ends; what follows cannot run.
      {"key back\nwait 10\n", "run:2: the app ended before this line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh app for each case, since the last one ends its app.
    make(false);
    auto s = parseScript(c.text, "run");
    ASSERT_TRUE(s) << s.error();
    Status st = runScript(*h, *s, {.outputDir = dir.path().string()});
    ASSERT_FALSE(st);
    EXPECT_EQ(st.error(), c.want);
  }
  // The first script's screenshot comes after its failing line, so an empty folder shows that the
  // run really stopped there.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace engine
