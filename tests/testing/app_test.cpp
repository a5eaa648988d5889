// The built program, run headless on a script, as anyone trying the app would.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

using testing_support::TempFolder;

#ifdef FENNICK_APP
// The code is the exit status, or -1 when the command did not exit normally; out and err hold all
// the text the run printed.
struct AppRun {
  int code;
  std::string out, err;
};

// The shell enters the test's folder first, so relative names in args, such as data or ok.script,
// resolve there and both output files land there. The args go in unquoted so that the shell splits
// them into separate options.
AppRun runApp(const TempFolder& dir, const std::string& args) {
  // No display, whatever the machine has: the program must never open a window here.
  const std::string cmd = std::string("cd '") + dir.path().string() +
                          "' && env -u DISPLAY -u WAYLAND_DISPLAY '" FENNICK_APP "' " + args +
                          " >out.txt 2>err.txt";
  // This blocks until the program has ended, so both output files are complete before slurp reads
  // them.
  const int status = std::system(cmd.c_str());
  auto slurp = [&](const char* name) {
    std::ifstream in(dir / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  // The value from system() is a wait status, not an exit code; it has to be unpacked before it
  // can be compared with 0, 1 or 2.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp("out.txt"), slurp("err.txt")};
}

// The unnamed stream closes at the end of the statement, so the text is on disk before a program
// is started on it. No folders are made: the parent must already exist.
void write(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
}

TEST(App, HeadlessScriptRunsAndWritesScreenshots) {
  TempFolder dir;
  // Records with a file key of the test's own, and nobody signed in: the sign-in page.
  write(dir / "settings.json", R"({"activationfilekey": "apptestkey-14"})");
  // Each line needs the one before it: the back key is pressed only once the sign-in page is
  // showing, and cancel is tapped only once the rate page is. A failed expectation would show in
  // the exit code.
  write(dir / "ok.script",
        "wait 200\n"
        "expect-object signupPage\n"
        "key back\n"
        "expect-object rate\n"
        "tap cancel\n"
        "wait 100\n"
        "screenshot shot.png\n");
  AppRun r = runApp(dir,
                    "--headless --size 640x480 --data-dir data --settings settings.json "
                    "--script ok.script");
  EXPECT_EQ(r.code, 0) << r.err;
  // The size is also the check that the picture exists: file_size throws for a missing file, which
  // fails the test.
  EXPECT_TRUE(std::filesystem::file_size(dir / "shot.png") > 0);
}

TEST(App, FailingScriptExitsNonZeroNamingTheLine) {
  TempFolder dir;
  // The failing step is put second, so the expected "bad.script:2:" proves that lines are counted
  // from 1 and that the first one passed.
  write(dir / "bad.script", "wait 100\nexpect-object tapped\n");
  AppRun r = runApp(dir, "--headless --data-dir data --script bad.script");
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.err.find("bad.script:2: expected a visible object named \"tapped\""),
            std::string::npos)
      << r.err;
}

TEST(App, WithoutADisplayItPlaysTheSampleAndNamesTheFolder) {
  TempFolder dir;
  AppRun r = runApp(dir, "");  // the test environment has no display
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string mark = "screenshots in ";
  const auto at = r.out.find(mark);
  ASSERT_NE(at, std::string::npos) << r.out;
  // The folder is what stands between the mark and the end of its line: the mark is 15 characters
  // long, so the name starts at at + 15. Without a newline, find gives npos and the rest of the
  // output is taken.
  std::string folder = r.out.substr(at + mark.size());
  folder = folder.substr(0, folder.find('\n'));
  EXPECT_TRUE(std::filesystem::exists(folder + "/launch-menu.png"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/rate-page.png"));
  // The program leaves this folder behind when it ends, so the test deletes it.
  std::filesystem::remove_all(folder);
}

TEST(App, StartUpRemovesWhatInterruptedWritesLeft) {
  TempFolder dir;
  namespace fs = std::filesystem;
  write(dir / "settings.json", R"({"activationfilekey": "apptestkey-14"})");
  write(dir / "ok.script", "wait 100\nexpect-object signupPage\n");
  // These folders must exist before the run: write makes none, and the leftovers have to be in
  // place when the program starts.
  fs::create_directories(dir.path() / "data/documents/sub");
  fs::create_directories(dir.path() / "data/caches");
  // A leftover has a leading dot, then the real name, then ".tmp-" and six letters or digits. The
  // three cover the top of documents, a folder below it, and caches.
  const std::vector<std::string> left = {"data/documents/.appglobal.cfg.tmp-Ab12Cd",
                                         "data/documents/sub/.take.wav.tmp-000000",
                                         "data/caches/.page.png.tmp-zzZZ99"};
  for (const auto& name : left) write(dir / name, "half a file");
  // The same ending but no leading dot: a user's file may be named like this, so it has to survive
  // the start-up.
  write(dir / "data/documents/notes.tmp-Ab12Cd", "not ours");
  AppRun r = runApp(dir, "--headless --data-dir data --settings settings.json --script ok.script");
  EXPECT_EQ(r.code, 0) << r.err;
  for (const auto& name : left) EXPECT_FALSE(fs::exists(dir / name)) << name;
  EXPECT_TRUE(fs::exists(dir / "data/documents/notes.tmp-Ab12Cd"));
}

TEST(App, AFolderGivenAsTheScriptIsRefused) {
  TempFolder dir;
  std::filesystem::create_directories(dir.path() / "scripts");
  AppRun r = runApp(dir, "--headless --data-dir data --script scripts");
  // An unreadable script ends with 1, while a bad option ends with 2.
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("cannot read script"), std::string::npos) << r.err;
}

TEST(App, WithoutSettingsTheFirstRunExplainsItself) {
  TempFolder dir;
  // No settings file where the program looks by default.
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  // Copied at once, since a later setenv may invalidate the pointer getenv gave. The pointer
  // itself is afterwards only tested for null, to tell an unset variable from an empty one.
  const std::string keep = saved ? saved : "";
  ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  write(dir / "first.script", "wait 300\nexpect-object settingsNeeded\nscreenshot first.png\n");
  AppRun r = runApp(dir, "--headless --data-dir data --script first.script");
  // The variable belongs to the whole test process and is inherited by programs started later, so
  // it is put back before any check.
  if (saved)
    ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("lack activationfilekey, awsddbAccessKeyId, awsddbSecret"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("make run"), std::string::npos);
  EXPECT_EQ(r.err.find("Critical Error"), std::string::npos);
}

TEST(App, BadCommandLineIsRefused) {
  TempFolder dir;
  AppRun r = runApp(dir, "--bogus");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("--bogus"), std::string::npos) << r.err;
}
#endif

}  // namespace
