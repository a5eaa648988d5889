// The built program on a script, from a data folder the session tool prepared: past the
// gate to the launch menu, the rate page and a launch notification.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app_rig.h"

namespace shell::testing {
namespace {

#ifdef FENNICK_APP
struct ProgramRun {
  int code;
  std::string err;
};

// The shell first enters the test folder, so relative names such as data and settings.json resolve
// there. The error stream goes to a file because std::system gives back only a status.
ProgramRun run(const TempFolder& dir, const std::string& command) {
  const std::string cmd = "cd '" + dir.path().string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                          command + " >out.txt 2>err.txt";
  const int status = std::system(cmd.c_str());
  std::ifstream in(dir.path() / "err.txt");
  std::stringstream s;
  s << in.rdbuf();
  // WEXITSTATUS has a meaning only after a normal exit; -1 marks the other case and cannot be
  // mistaken for an exit code, which lies in 0 to 255.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, s.str()};
}

void write(const std::filesystem::path& p, const std::string& text) {
  // The unnamed stream closes at the end of this statement, so the text is in the file before a
  // program reads it.
  std::ofstream(p) << text;
}

TEST(Program, ScriptStartsPastTheGateFromAPreparedDataFolder) {
  TempFolder dir;
  write(dir.path() / "settings.json", std::string(R"({"activationfilekey": ")") + kFileKey +
                                          R"(", "storeLinkAndroid": "https://store.example/a"})");
  ProgramRun prepared = run(
      dir, std::string("'") + FENNICK_SESSION_TOOL + "' --data-dir data --settings settings.json");
  ASSERT_EQ(prepared.code, 0) << prepared.err;

  write(dir.path() / "walk.script",
        "wait 1800\n"
        "expect-object trace\n"
        "screenshot menu.png\n"
        "key back\n"
        "expect-object rate\n"
        "tap rate\n"
        "expect-object rate\n"
        "tap cancel\n"
        "wait 100\n"
        "expect-object paint\n");
  ProgramRun r =
      run(dir, std::string("'") + FENNICK_APP +
                   "' --headless --data-dir data --settings settings.json --script walk.script "
                   "--notification '{\"custom\":{\"queryglobals\":\"1\"}}'");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "menu.png"));

  // The critical error is only ever drawn: the same start must leave no such text on screen.
  write(dir.path() / "no_error.script",
        "wait 1800\n"
        "expect-object trace\n"
        "expect-object criticalError\n");
  ProgramRun look = run(dir, std::string("'") + FENNICK_APP +
                                 "' --headless --data-dir data --settings settings.json "
                                 "--script no_error.script");
  EXPECT_NE(look.code, 0);
  EXPECT_NE(look.err.find("no_error.script:3: expected a visible object named \"criticalError\""),
            std::string::npos)
      << look.err;
}

TEST(Program, SessionToolNeedsTheFileKey) {
  TempFolder dir;
  write(dir.path() / "settings.json", "{}");
  ProgramRun r = run(
      dir, std::string("'") + FENNICK_SESSION_TOOL + "' --data-dir data --settings settings.json");
  EXPECT_NE(r.code, 0);
  // The key's name must appear in the message, so that a failure for another reason, such as a
  // wrong option, does not pass.
  EXPECT_NE(r.err.find("activationfilekey"), std::string::npos) << r.err;
}
#endif

}  // namespace
}  // namespace shell::testing
