// scripts/run-app, as `make run` calls it, with a stand-in for the built program that
// only notes what it was given.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/storage/files.h"
#include "engine/storage/json.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
  TempDir() {
    // mkdtemp overwrites the six X's in place with a unique suffix, so it needs a writable string
    // and not a literal.
    std::string pattern = (fs::temp_directory_path() / "run-app-test-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    // The error_code form keeps a failed clean-up from throwing out of a destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

void write(const fs::path& p, const std::string& text, fs::perms mode = fs::perms::owner_all) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
  fs::permissions(p, mode);
}

// A file that cannot be read comes back as "", so a missing output shows up as a failed comparison
// and not as a crash.
std::string read(const fs::path& p) {
  auto r = engine::readWholeFile(p.string());
  return r ? *r : "";
}

struct Outcome {
  int code;
  std::string out, err;
};

// A stand-in fennick: keeps its arguments and settings, and fetches the store link while
// the back-end is up.
class RunApp : public ::testing::Test {
 protected:
  void SetUp() override {
    write(tmp.path / "build/fennick",
          "#!/bin/sh\n"
          "out='" +
              (tmp.path / "seen").string() +
              "'\n"
              "mkdir -p \"$out\"\n"
              "echo \"$@\" > \"$out/args\"\n"
              "[ \"$1\" = --settings ] || exit 0\n"
              "cp \"$2\" \"$out/settings.json\"\n"
              "node -e 'const s=require(process.argv[1]);"
              "require(\"http\").get(s.storeLinkAndroid,r=>console.log(r.statusCode))"
              ".on(\"error\",e=>console.log(e.message))' \"$2\" > \"$out/store.txt\" 2>&1\n"
          "exit 0\n");
  }

  // env holds NAME=value words for the env command, and args is pasted in unquoted, so callers
  // quote their own paths. The script starts in the temporary folder, which is why a relative
  // "mine.json" is found.
  Outcome run(const std::string& env, const std::string& args = "--headless") {
    const std::string cmd = "cd '" + tmp.path.string() + "' && env BUILD='" +
                            (tmp.path / "build").string() + "' " + env + " '" +
                            FENNICK_SOURCE_DIR "/scripts/run-app' " + args + " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code; -1 stands for a run that did not exit
    // normally.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(tmp.path / "out.txt"),
            read(tmp.path / "err.txt")};
  }

  bool appRan() const { return fs::exists(tmp.path / "seen/args"); }

  TempDir tmp;
};

TEST_F(RunApp, TheLocalBackEndsSettingsSwitchOnEveryStandIn) {
  Outcome r = run("", "--headless --data-dir '" + (tmp.path / "data").string() + "'");
  ASSERT_EQ(r.code, 0) << r.err;
  auto settings = engine::parseJson(read(tmp.path / "seen/settings.json"));
  ASSERT_TRUE(settings) << settings.error();
  for (const char* key : {"activationfilekey", "awsddbAccessKeyId", "awsddbSecret",
                          "tableServiceEndpoint", "adUnitAndroid", "adUnitApple", "analyticsId",
                          "storeLinkAndroid", "storeLinkAmazon", "storeLinkApple", "makerLink"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(settings->contains(key));
    EXPECT_FALSE((*settings)[key].get<std::string>().empty());
  }
  for (const char* link : {"storeLinkAndroid", "makerLink"})
    EXPECT_TRUE((*settings)[link].get<std::string>().starts_with("http://127.0.0.1:")) << link;
  EXPECT_EQ(read(tmp.path / "seen/store.txt"), "200\n");  // the store page answers
  EXPECT_NE(read(tmp.path / "seen/args").find("--headless --data-dir"), std::string::npos);
  EXPECT_NE(r.out.find("analytics lines go to " + (tmp.path / "data/analytics.log").string()),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("one-time codes"), std::string::npos) << r.out;
}

TEST_F(RunApp, WithoutItsBackEndTheAppDoesNotRun) {
  // A stack whose packages were never installed, and one whose start fails.
  fs::create_directories(tmp.path / "no-packages");
  // start.js exists here but node_modules does not, so the run gets past the first check and stops
  // at the second.
  write(tmp.path / "no-packages/start.js", "");
  write(tmp.path / "broken/start.js",
        "console.error('cannot listen: EADDRINUSE'); process.exit(3);\n");
  // An empty node_modules satisfies the package check, so start.js is really run and fails by
  // itself.
  fs::create_directories(tmp.path / "broken/node_modules");
  struct Case {
    std::string stack, says;
  };
  const Case cases[] = {
      {(tmp.path / "nowhere").string(), "start.js is missing"},
      {(tmp.path / "no-packages").string(), "packages are missing"},
      {(tmp.path / "broken").string(), "did not start"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stack);
    Outcome r = run("STACK_DIR='" + c.stack + "'");
    // The script's own code: it is 1 even for the stack whose start.js exits with 3.
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(appRan());
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("scripts/install-deps"), std::string::npos) << r.err;
  }
  Outcome broken = run("STACK_DIR='" + (tmp.path / "broken").string() + "'");
  // What the failing start printed is passed on with a "stack: " prefix, so the cause is not lost.
  EXPECT_NE(broken.err.find("stack: cannot listen: EADDRINUSE"), std::string::npos) << broken.err;
}

TEST_F(RunApp, SettingsGivenByHandSkipTheBackEnd) {
  write(tmp.path / "mine.json", "{}", fs::perms::owner_read | fs::perms::owner_write);
  // This folder has no start.js, so the run would end with 1, as in the test above, if the
  // back-end were tried.
  Outcome r = run("STACK_DIR=/nonexistent", "--settings mine.json");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(read(tmp.path / "seen/args"), "--settings mine.json\n");
}

}  // namespace
