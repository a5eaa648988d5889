/*
 * Calls settings, analytics, ads, push and command-line parsing directly, with no running app
 * around them. Failing input gets as much attention as good input: a service must switch off or
 * refuse with a short message, and messages about settings must not show the values. Files go into
 * a TempDir that is removed with the test. GoogleTest allows one stderr capture at a time, so each
 * CaptureStderr is paired with its GetCapturedStderr before the next begins.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/ads.h"
#include "engine/services/analytics.h"
#include "engine/services/command_line.h"
#include "engine/services/push.h"
#include "engine/services/settings.h"
#include "engine/storage/files.h"
#include "engine/storage/json.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

struct TempDir {
  // mkdtemp fills in the X's of the buffer it is given and creates the folder for the current user
  // alone, so parallel runs do not collide.
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "services-test-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    // Errors are dropped here: a destructor that throws would end the whole test program.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// A closing newline adds no entry: "a\nb\n" gives two lines and "" gives none, so the size is the
// number of messages printed. A blank line in between does count.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// --- settings --------------------------------------------------------------------------

TEST(Settings, AMissingKeySwitchesOffWithOneLine) {
  // The second argument is the source name, which the messages below are expected to contain.
  auto s = Settings::fromJson(
      {{"apiKey", "k-123"}, {"awsddbSecret", 12345}, {"empty", ""}, {"n", 2.5}, {"whole", 48}},
      "test.json");
  ASSERT_TRUE(s);

  testing::internal::CaptureStderr();
  EXPECT_EQ(s->text("apiKey"), "k-123");
  EXPECT_EQ(s->integer("whole"), 48);
  EXPECT_EQ(s->number("n"), 2.5);
  // Reading good values prints nothing, so a line on stderr always points to a key that is
  // switched off.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  struct Case {
    // The lookup is wrapped in a function so that it runs inside the loop's capture and not while
    // the table is built.
    std::function<bool()> isOff;
    std::string key, problem;
  };
  // A value of the wrong type switches off just like a missing one: 12345 is not turned into text,
  // and 2.5 is not rounded to a whole number.
  const std::vector<Case> cases = {
      {[&] { return !s->text("adUnitApple"); }, "adUnitApple", "is missing"},
      {[&] { return !s->text("awsddbSecret"); }, "awsddbSecret", "is not text"},
      {[&] { return !s->text("empty"); }, "empty", "is empty"},
      {[&] { return !s->integer("n"); }, "n", "is not a whole number"},
      {[&] { return !s->flag("apiKey"); }, "apiKey", "is not true or false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // One capture spans both lookups, so the size check of 1 proves the second one stayed silent.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(c.isOff());
    EXPECT_TRUE(c.isOff());  // asked again: no second line
    auto err = lines(testing::internal::GetCapturedStderr());
    // Must stop the test on failure, since err[0] is read next.
    ASSERT_EQ(err.size(), 1u);
    EXPECT_NE(err[0].find("\"" + c.key + "\" " + c.problem), std::string::npos) << err[0];
    EXPECT_NE(err[0].find("test.json"), std::string::npos);
    EXPECT_EQ(err[0].find("12345"), std::string::npos);  // never a value
    EXPECT_EQ(err[0].find("k-123"), std::string::npos);
  }
  EXPECT_TRUE(s->has("apiKey"));
  // Agrees with text(): an empty string counts as not set, although the key is in the document.
  EXPECT_FALSE(s->has("empty"));
  // The top level has to be an object; an array has no keys to look up.
  EXPECT_FALSE(Settings::fromJson(nlohmann::json::array()));
}

TEST(Settings, FilesAndTheDefaultPlace) {
  TempDir tmp;
  fs::path file = tmp.path / "settings.json";
  std::ofstream(file) << R"({"apiKey": "secret-value"})";
  ::chmod(file.c_str(), 0644);
  // The file is readable by everyone (0644) at this point. That earns a warning, but the settings
  // still load.
  testing::internal::CaptureStderr();
  auto s = Settings::load(file.string());
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->text("apiKey"), "secret-value");
  EXPECT_NE(err.find("can be read by other users"), std::string::npos);
  EXPECT_EQ(err.find("secret-value"), std::string::npos);

  EXPECT_FALSE(Settings::load((tmp.path / "missing.json").string()));
  // Valid JSON of the wrong shape, to tell this refusal apart from a parse error.
  std::ofstream(tmp.path / "list.json") << "[1]";
  ::chmod((tmp.path / "list.json").c_str(), 0600);
  EXPECT_FALSE(Settings::load((tmp.path / "list.json").string()));
  std::ofstream(tmp.path / "bad.json") << R"({"awsddbSecret": "abc" )";
  ::chmod((tmp.path / "bad.json").c_str(), 0600);
  // The object is never closed, right after a secret. Parsers tend to quote the text near the
  // failure, so the message is checked for it.
  auto bad = Settings::load((tmp.path / "bad.json").string());
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().find("abc"), std::string::npos);
  // 800 KB of nesting: refused with one line, before anything copies it.
  std::ofstream(tmp.path / "deep.json")
      << "{\"apiKey\":" << std::string(400000, '[') << std::string(400000, ']') << "}";
  ::chmod((tmp.path / "deep.json").c_str(), 0600);
  auto deep = Settings::load((tmp.path / "deep.json").string());
  ASSERT_FALSE(deep);
  EXPECT_NE(deep.error().find("nested deeper than 64"), std::string::npos) << deep.error();
  // The message has to stay on one line, as it is meant to be printed as one.
  EXPECT_EQ(deep.error().find('\n'), std::string::npos);

  // No file in the user's config folder: every service off, and one line saying so.
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  // Copied into a string because the pointer from getenv may no longer be valid once setenv
  // changes the variable.
  std::optional<std::string> keep = saved ? std::optional<std::string>(saved) : std::nullopt;
  ::setenv("XDG_CONFIG_HOME", tmp.path.c_str(), 1);
  EXPECT_EQ(Settings::defaultPath(), (tmp.path / "fennick/settings.json").string());
  testing::internal::CaptureStderr();
  // The temporary folder has a settings.json at its top, but the default place is its fennick
  // subfolder, so nothing is found. That is a success with no settings, unlike the named missing
  // file above, which is an error.
  auto none = Settings::load();
  err = testing::internal::GetCapturedStderr();
  // Restored before the next ASSERT, which would leave the test early and pass the changed folder
  // on to later tests.
  if (keep)
    ::setenv("XDG_CONFIG_HOME", keep->c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
  ASSERT_TRUE(none);
  EXPECT_EQ(lines(err).size(), 1u);
  // Captured only to keep the expected message out of the test output.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(none->text("apiKey"));
  testing::internal::GetCapturedStderr();
}

TEST(Settings, TheExampleListsEveryKeyWithPlaceholders) {
  auto doc = readJsonFile(std::string(FENNICK_SOURCE_DIR) + "/config/settings.example.json");
  ASSERT_TRUE(doc) << doc.error();
  for (const char* key : {"activationfilekey",
                          "awsddbAccessKeyId",
                          "awsddbSecret",
                          "awsddbRegion",
                          "appId",
                          "apiKey",
                          "tableServiceEndpoint",
                          "serverTimeUrl",
                          "objectStorageEndpoint",
                          "objectStorageAccessKey",
                          "objectStorageSecret",
                          "analyticsId",
                          "adUnitAndroid",
                          "adUnitApple",
                          "storeLinkAndroid",
                          "storeLinkAmazon",
                          "storeLinkApple",
                          "makerLink",
                          "contentServer",
                          "sitePrefix1",
                          "sitePrefix2",
                          "videoChannelLink",
                          "socialPageLink"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(doc->contains(key));
    // Numbers or nulls would not do even as placeholders: a text lookup refuses anything that is
    // not a string.
    EXPECT_TRUE((*doc)[key].is_string());
  }
  // Amazon builds use the Android unit; a key nothing reads only misleads.
  EXPECT_FALSE(doc->contains("adUnitAmazon"));
}

// --- analytics -------------------------------------------------------------------------

TEST(Analytics, AppendsOneLinePerRecord) {
  TempDir tmp;
  std::string log = (tmp.path / "analytics.log").string();
  Analytics ga(log);
  // A fixed clock in seconds since 1970 makes the lines predictable: 86400 is exactly one day,
  // hence 1970-01-02T00:00:00Z below.
  ga.setWallClock([] { return std::int64_t{86400}; });

  ga.enterScene("before init");  // off until started
  // Not even an empty file may appear before init.
  EXPECT_FALSE(fs::exists(log));

  ga.init("UA-0000-1");
  ga.enterScene("Android App Launch");
  ga.event("Android Tracing", "Recording", "On", 1);
  // Tabs separate fields and newlines separate records, so both become spaces inside a field;
  // otherwise this event would read as two records. Leaving out the value still writes its tab,
  // which keeps the number of fields the same.
  ga.event("cat", "act\tion", "two\nlines");
  Analytics again(log);  // a later run appends
  again.setWallClock([] { return std::int64_t{86401}; });
  again.init("UA-0000-1");
  again.enterScene("Android Main Menu");

  auto text = readWholeFile(log);
  ASSERT_TRUE(text);
  EXPECT_EQ(lines(*text), (std::vector<std::string>{
                              "1970-01-02T00:00:00Z\tscreen\tAndroid App Launch",
                              "1970-01-02T00:00:00Z\tevent\tAndroid Tracing\tRecording\tOn\t1",
                              "1970-01-02T00:00:00Z\tevent\tcat\tact ion\ttwo lines\t",
                              "1970-01-02T00:00:01Z\tscreen\tAndroid Main Menu",
                          }));
  struct stat st {};
  ::stat(log.c_str(), &st);
  // The mask keeps the permission bits only: the owner can read and write, others nothing.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A full log moves aside instead of growing.
  std::ofstream(log, std::ios::trunc) << std::string(Analytics::kMaxLogBytes, 'x');
  // The log is exactly at its limit, so this write first moves it to ".1" and then starts a new
  // file, which holds just this record.
  ga.enterScene("next");
  EXPECT_EQ(fs::file_size(log + ".1"), Analytics::kMaxLogBytes);
  EXPECT_EQ(lines(*readWholeFile(log)).size(), 1u);
}

// --- ads -------------------------------------------------------------------------------

struct AdsTest : ::testing::Test {
  // Ads draws on the stage it is given, which is why stage is declared before ads.
  AdsTest() : ads(stage) {}
  // Not done by the constructor, so that a test can also call show before there is a listener.
  void init() {
    ads.init("unit-A", [this](const AdEvent& e) { events.push_back(e.phase); });
  }
  std::size_t overlayCount() const { return stage.overlayLayer()->numChildren(); }
  Stage stage;
  Ads ads;
  std::vector<std::string> events;
};

TEST_F(AdsTest, EveryRequestIsChildDirected) {
  init();
  ads.load("unit-A");
  ads.show("unit-A");  // uses the preloaded ad: no new request
  ads.close();
  ads.show("unit-A");  // nothing preloaded: requests one itself
  ads.close();
  ads.load("unit-A", true);
  // Four loads and shows make three requests, because the first show uses up the ad loaded before
  // it. Stops the test on failure, as the entries are read by index below.
  ASSERT_EQ(ads.requests().size(), 3u);
  for (const auto& r : ads.requests()) {
    EXPECT_TRUE(r.childDirected);
    EXPECT_EQ(r.unit, "unit-A");
  }
  EXPECT_EQ(ads.requests()[0].kind, "load");
  EXPECT_FALSE(ads.requests()[0].testMode);
  EXPECT_EQ(ads.requests()[1].kind, "show");
  EXPECT_TRUE(ads.requests()[2].testMode);
  // An ad that show requests for itself reports "shown" only; "loaded" comes from load.
  EXPECT_EQ(events,
            (std::vector<std::string>{"loaded", "shown", "closed", "shown", "closed", "loaded"}));
}

TEST_F(AdsTest, ATapOnTheInterstitialClosesIt) {
  init();
  ads.show("unit-A");
  ASSERT_TRUE(ads.isShowing());
  // Kept in a variable so the group can still be asked whether it was removed after the ad has
  // closed.
  auto group = stage.overlayLayer()->findByName("adInterstitial");
  ASSERT_TRUE(group);
  ASSERT_TRUE(stage.overlayLayer()->findByName("adCaption"));
  DisplayObject* veil = ads.veil();
  ASSERT_NE(veil, nullptr);
  // The veil covers everything visible, so no touch can land beside the ad on the scene beneath.
  EXPECT_EQ(veil->contentBounds(), stage.visibleArea());

  TapEvent tap;
  // The tap event is taken but does not close the ad; the loop below finds it still showing.
  EXPECT_TRUE(veil->onTap(tap));
  TouchEvent e;
  // Start and current position are equal: a press that does not move.
  e.x = e.xStart = 512;
  e.y = e.yStart = 342;
  e.target = veil;
  for (auto phase : {TouchPhase::Began, TouchPhase::Moved}) {
    e.phase = phase;
    EXPECT_TRUE(veil->onTouch(e));
    EXPECT_TRUE(ads.isShowing());
  }
  // Only the end of the touch closes the ad, so the rest of the same press cannot reach what lies
  // under it.
  e.phase = TouchPhase::Ended;
  EXPECT_TRUE(veil->onTouch(e));
  EXPECT_FALSE(ads.isShowing());
  EXPECT_EQ(ads.veil(), nullptr);
  EXPECT_TRUE(group->isRemoved());
  EXPECT_EQ(overlayCount(), 0u);
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "closed"}));
}

TEST_F(AdsTest, FailuresDrawNothing) {
  ads.show("unit-A");  // not initialised, no listener: nothing at all
  EXPECT_EQ(overlayCount(), 0u);
  init();
  // With no fill, load and show each report a failure of their own and draw nothing.
  ads.setNoFill(true);
  ads.load("unit-A");
  ads.show("unit-A");
  EXPECT_EQ(overlayCount(), 0u);
  ads.setNoFill(false);
  ads.show("unit-A");
  // The second show fails and leaves the first ad in place, so the overlay still has one child.
  ads.show("unit-A");  // one at a time
  EXPECT_EQ(overlayCount(), 1u);
  ads.load("");
  // In order: load and show without fill, the show that worked, the show on top of it, and the
  // load with no unit. The call before init left no event, as nobody was listening.
  EXPECT_EQ(events, (std::vector<std::string>{"failed", "failed", "shown", "failed", "failed"}));
  EXPECT_TRUE(ads.requests().back().childDirected);
}

// --- push and launch arguments ---------------------------------------------------------

TEST(Push, NotificationsReachTheListenerInOrder) {
  auto n = parseNotification(
      R"({"alert":"Hi","custom":{"URL":"https://a.example/x","queryGlobals":1}})");
  ASSERT_TRUE(n) << n.error();
  EXPECT_EQ(n->alert, "Hi");
  ASSERT_EQ(n->custom.size(), 2u);
  EXPECT_EQ(n->custom[0].first, "URL");  // document order
  // Keys match whatever their case: "URL" is found as "url". A missing key gives null, so the
  // pointer is checked before it is read.
  ASSERT_NE(n->customValue("url"), nullptr);
  EXPECT_EQ(*n->customValue("url"), "https://a.example/x");
  // The number 1 in the document is handed out as the text "1".
  EXPECT_EQ(*n->customValue("QUERYGLOBALS"), "1");
  EXPECT_EQ(n->customValue("other"), nullptr);

  // In turn: no text at all, a top level that is not an object, a custom that is not an object,
  // and an object cut short.
  for (const char* bad : {"", "[1]", R"({"custom": "x"})", "{"})
    EXPECT_FALSE(parseNotification(bad)) << bad;

  PushService push;
  ASSERT_TRUE(push.deliver(R"({"custom":{"n":"1"}})"));  // before anyone listens: kept
  EXPECT_FALSE(push.deliver("not json"));
  std::vector<std::string> got;
  // The notification that arrived early is handed over once there is a listener, ahead of later
  // ones. The malformed one was refused and leaves no gap.
  push.setListener([&](const Notification& x) { got.push_back(*x.customValue("n")); });
  ASSERT_TRUE(push.deliver(R"({"custom":{"n":"2"}})"));
  EXPECT_EQ(got, (std::vector<std::string>{"1", "2"}));
}

TEST(Push, LaunchArguments) {
  auto cl = parseCommandLine({"--url", "fennick://trace;capital", "--notification",
                              R"({"custom":{"url":"https://a.example"}})"});
  ASSERT_TRUE(cl) << cl.error();
  auto args = launchArgsFrom(*cl);
  ASSERT_TRUE(args);
  // The semicolon is part of the link and must come through unsplit.
  EXPECT_EQ(args->url, "fennick://trace;capital");
  ASSERT_TRUE(args->notification);
  EXPECT_EQ(*args->notification->customValue("url"), "https://a.example");

  // Neither option given is a normal launch: it succeeds with both fields empty.
  auto plain = launchArgsFrom(CommandLine{});
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->url);
  EXPECT_FALSE(plain->notification);
}

// --- command line ----------------------------------------------------------------------

TEST(CommandLine, GoodArgumentLists) {
  auto none = parseCommandLine(std::vector<std::string>{});
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->headless);
  EXPECT_FALSE(none->size);

  // Mixes the two spellings, "--name value" and "--name=value". The seed is 2^64 - 1, the largest
  // that fits in 64 bits.
  auto all = parseCommandLine({"--headless", "--size", "800x600", "--data-dir", "/tmp/d",
                               "--settings=/tmp/s.json", "--url", "fennick://a;b;", "--seed",
                               "18446744073709551615", "--script", "run.txt", "--simulator",
                               "--notification", R"({"custom":{}})"});
  ASSERT_TRUE(all) << all.error();
  EXPECT_TRUE(all->headless);
  EXPECT_EQ(all->size, (WindowSize{800, 600}));
  EXPECT_EQ(all->dataDir, "/tmp/d");
  EXPECT_EQ(all->settingsFile, "/tmp/s.json");
  EXPECT_EQ(all->url, "fennick://a;b;");
  EXPECT_EQ(all->seed, 18446744073709551615ull);
  EXPECT_EQ(all->scriptFile, "run.txt");
  EXPECT_TRUE(all->simulator);
  EXPECT_EQ(all->notification, R"({"custom":{}})");

  // This overload skips the program name in argv[0]. A capital X is accepted in the size, and only
  // the first "=" splits an option, so the link keeps its own.
  const char* argv[] = {"fennick", "--size=1024X684", "--seed=0", "--url=x://y=z"};
  auto fromArgv = parseCommandLine(4, argv);
  ASSERT_TRUE(fromArgv) << fromArgv.error();
  EXPECT_EQ(fromArgv->size, (WindowSize{1024, 684}));
  EXPECT_EQ(fromArgv->seed, 0u);
  EXPECT_EQ(fromArgv->url, "x://y=z");
}

TEST(CommandLine, BadArgumentLists) {
  struct Case {
    std::vector<std::string> args;
    // Text the error must contain, usually the option at fault, so that the user can see which
    // argument to change.
    std::string mentions;
  };
  // Several cases sit just past a limit: 8193 is one more than the widest window, and
  // 18446744073709551616 is 2^64, one more than the largest seed. An option name is not taken as a
  // value, so "--data-dir" followed by "--headless" counts as having none.
  const std::vector<Case> cases = {
      {{"--bogus"}, "--bogus"},
      {{"stray"}, "stray"},
      {{"-h"}, "-h"},
      {{"--headless", "--headless"}, "twice"},
      {{"--headless=yes"}, "--headless"},
      {{"--size"}, "--size"},
      {{"--size", "800"}, "--size"},
      {{"--size", "0x600"}, "--size"},
      {{"--size", "800x-6"}, "--size"},
      {{"--size", "99999x600"}, "--size"},
      {{"--size", " 800x600"}, "--size"},
      {{"--size", "8193x600"}, "from 1 to 8192"},
      {{"--size", "1024x16384"}, "from 1 to 8192"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "12a"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--data-dir"}, "--data-dir"},
      {{"--data-dir="}, "--data-dir"},
      {{"--data-dir", "--headless"}, "--data-dir"},
      {{"--url", ""}, "--url"},
      {{"--notification", "{not json"}, "--notification"},
      {{"--notification", "[1,2]"}, "--notification"},
      // 120 KB of nesting decoded at every launch would overflow the stack.
      {{"--notification", "{\"a\":" + std::string(60000, '[') + std::string(60000, ']') + "}"},
       "nested deeper than 64"},
      {{"--settings", "a", "--settings", "b"}, "twice"},
  };
  for (const auto& c : cases) {
    std::string shown;
    // The brackets make empty arguments and leading spaces visible in a failure message.
    for (const auto& a : c.args) shown += "[" + a + "] ";
    SCOPED_TRACE(shown);
    auto r = parseCommandLine(c.args);
    // Stops at the first list that is wrongly accepted, because there is no error to read from a
    // good result.
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find(c.mentions), std::string::npos) << r.error();
  }
}

}  // namespace
}  // namespace engine
