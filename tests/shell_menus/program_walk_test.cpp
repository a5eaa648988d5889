// The built program on a script: from a data folder the session tool prepared, the intro,
// the help pages, each section with a tile and the way back, the rate page and the exit
// alert, with a screenshot of each screen.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace menus_test {
namespace {

#if defined(FENNICK_APP) && defined(FENNICK_SESSION_TOOL)
namespace fs = std::filesystem;

// Runs the built program as a separate process and judges it by its exit code and the screenshots
// it leaves. The session tool first fills a data folder inside a new temporary directory; the
// program then starts headless in that directory with the same settings file, so the two runs must
// stay in this order. The script is generated from a table, and its waits have to outlast the menu
// animations. Everything depends on both FENNICK_APP and FENNICK_SESSION_TOOL being defined at
// build time.
struct ProgramRun {
  int code;
  std::string err;
};

ProgramRun run(const fs::path& dir, const std::string& command) {
  const std::string cmd = "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                          command + " >out.txt 2>err.txt";
  const int status = std::system(cmd.c_str());
  std::ifstream in(dir / "err.txt");
  std::stringstream s;
  s << in.rdbuf();
  // If the shell did not end normally, or std::system itself returned -1, there is no exit status
  // to extract; -1 cannot be mistaken for success.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, s.str()};
}

// Each section from the home menus: the menu, one tile, its activity and the way back.
std::string walkScript() {
  struct Step {
    const char *button, *menu, *tile, *activity;
  };
  const Step steps[] = {
      {"identify", "identify_menu", "counting", "LearnCounting"},
      {"trace", "menu_page", "number", "fennick"},
      {"write", "menu_write", "big", "write"},
      {"writeWord", "menu_writeword", "e", "word_write"},
      {"magic", "menu_magic", "city", "magicPaint"},
      {"puzzle", "menu_puzzle", "farm", "puzzle"},
      {"paint", "menu_paint", "pets", "paint"},
  };
  std::ostringstream s;
  s << "screenshot intro.png\n"
       "wait 1100\n"
       "expect-object trace\n"
       "screenshot launch_menu.png\n"
       "tap help\nwait 750\nexpect-object close\nscreenshot help1.png\n"
       "tap next\nscreenshot help2.png\ntap close\nwait 450\n"
       "key back\nexpect-object cancel\nscreenshot rate_page.png\ntap cancel\nwait 50\n";
  bool first = true;
  for (const Step& st : steps) {
    s << "tap " << st.button << "\nwait " << (first ? 1050 : 50) << "\n"
      << "expect-scene " << st.menu << "\nscreenshot " << st.menu
      << ".png\n"
      // The puzzle's controls wait for its 500 ms cut.
      << "tap " << st.tile << "\nwait " << (std::string(st.activity) == "puzzle" ? 2650 : 2050)
      << "\nexpect-scene " << st.activity << "\n"
      << "screenshot " << st.activity << ".png\n"
      << "tap menu\nwait 50\nexpect-scene " << st.menu
      << "\n"
      // The ad the menu shows after an activity stays until it is tapped.
      << "wait 500\nexpect-object adVeil\ntap adVeil\nwait 50\n"
      << "tap home\nwait 50\nexpect-scene back\n";
    first = false;
  }
  s << "tap spell\nwait 50\nexpect-scene spellTypeMenu\nscreenshot spellTypeMenu.png\n"
       "tap test\nwait 50\nexpect-scene spell_menu\ntap next\nscreenshot spell_menu.png\n"
       "tap fruits\nwait 2050\nexpect-scene TestLetter\n"
       "key back\nexpect-object alertButton1\nscreenshot exit_alert.png\n"
       // The spelling game shows its menu button once its instruction has been said.
       "tap alertButton1\nwait 1500\n"
       "tap menu\nwait 50\nexpect-scene spell_menu\n";
  return s.str();
}

TEST(ProgramWalk, AScriptWalksTheMenusOfTheRealProgram) {
  std::string pattern = (fs::temp_directory_path() / "shell-walk-XXXXXX").string();
  // mkdtemp replaces the X's in the buffer itself, so the path may be read only afterwards.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // child process reads it.
  std::ofstream(dir / "settings.json")
      << R"({"activationfilekey": "program walk key", "adUnitAndroid": "walk"})";
  ProgramRun prepared = run(
      dir, std::string("'") + FENNICK_SESSION_TOOL + "' --data-dir data --settings settings.json");
  ASSERT_EQ(prepared.code, 0) << prepared.err;
  std::ofstream(dir / "walk.script") << walkScript();
  ProgramRun r =
      run(dir, std::string("'") + FENNICK_APP +
                   "' --headless --size 512x342 --data-dir data --settings settings.json "
                   "--script walk.script");
  EXPECT_EQ(r.code, 0) << r.err;
  for (const char* shot : {"intro.png", "launch_menu.png", "help2.png", "rate_page.png",
                           "menu_paint.png", "fennick.png", "spell_menu.png", "exit_alert.png"})
    EXPECT_TRUE(fs::exists(dir / shot)) << shot;
  if (!std::getenv("FENNICK_KEEP_SCREENS")) fs::remove_all(dir);
}
#endif

}  // namespace
}  // namespace menus_test
