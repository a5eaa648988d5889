// Launch links, the data version and settings-poll decisions, and notifications.

#include "engine/testing/recording_url_opener.h"
#include "menus_fixture.h"
#include "shell/notifications.h"

namespace menus_test {
namespace {

using Pieces = std::vector<std::optional<std::string>>;

// Levels count from 1. A cleared position comes out as nullopt instead of being skipped, so a gap
// stays visible and the later pieces keep their places. Without levels the list is empty.
Pieces piecesOf(const std::optional<shell::LaunchLevels>& levels, std::size_t upTo = 4) {
  Pieces out;
  if (!levels) return out;
  for (std::size_t i = 1; i <= std::min(upTo, levels->size()); ++i)
    out.push_back(levels->has(i) ? std::optional<std::string>(levels->at(i)) : std::nullopt);
  return out;
}

TEST(LaunchPath, CutAtEverySemicolonKeepingEmptyPieces) {
  struct Case {
    std::string url;
    std::optional<std::vector<std::string>> pieces;  // nothing: no link
  };
  const Case cases[] = {
      {"fennick://trace;;", std::vector<std::string>{"trace", "", ""}},
      {"fennick://", std::vector<std::string>{""}},
      {"fennick://;identify", std::vector<std::string>{"", "identify"}},
      {"fennick://spell;practice;a1", std::vector<std::string>{"spell", "practice", "a1"}},
      {"fennick://a://b", std::vector<std::string>{"a://b"}},  // the first "://" only
      {"x://identify?y=1", std::vector<std::string>{"identify?y=1"}},
      {"x://a%20b/c", std::vector<std::string>{"a%20b/c"}},  // taken unchanged
      {"identify;capital", std::nullopt},
      {"fennick:/identify", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto path = shell::launchPathOf(c.url);
    // Past this line both sides hold a value or neither does, so *c.pieces is read only when it is
    // set.
    ASSERT_EQ(path.has_value(), c.pieces.has_value());
    if (path) {
      EXPECT_EQ(shell::splitLaunchPath(*path), *c.pieces);
    }
  }
}

TEST(StrictNumbers, DigitsWithWhiteSpaceOnly) {
  struct Case {
    std::string text;
    std::optional<std::int64_t> last;
  };
  // The last line decides, and one closing line break is dropped: "1\n2" and "2\r\n" give 2, but
  // "2\n\n" ends on an empty line and gives nothing. Blanks around the digits pass; a sign, a
  // point or a blank between digits does not.
  const Case cases[] = {
      {"2", 2},
      {" 2 \t", 2},
      {"2\n", 2},
      {"1\n2", 2},
      {"2\r\n", 2},
      {"5\nabc", {}},
      {"", {}},
      {"\n", {}},
      {"2.0", {}},
      {"+2", {}},
      {"-2", {}},
      {"0x2", {}},
      {"2 3", {}},
      {"abc", {}},
      {"2\n\n", {}},
      {"99999999999999999999", {}},  // does not fit: not a number
      {"1700000000", 1700000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.text + "]");
    EXPECT_EQ(shell::lastLineNumber(c.text), c.last);
  }
  EXPECT_EQ(shell::parsePollHours("24"), 24.0);
  EXPECT_EQ(shell::parsePollHours(" 0.5 "), 0.5);
  EXPECT_EQ(shell::parsePollHours("soon"), std::nullopt);
  EXPECT_EQ(shell::parsePollHours("nan"), std::nullopt);
  // Apple is renamed and Amazon keeps its name. Linux has no word, which is why the "unknown
  // platform" row further down expects no query.
  EXPECT_EQ(shell::platformWord("Apple"), "iOS");
  EXPECT_EQ(shell::platformWord("Amazon"), "Amazon");
  EXPECT_EQ(shell::platformWord("Linux"), std::nullopt);
}

class VersionAndPoll : public MenusTest {};

// One row: what the files hold before the launch, the stored interval, the flag, and what
// the check must do.
TEST_F(VersionAndPoll, DecisionsOnTheVirtualClock) {
  const std::int64_t now = 1'700'000'000;
  struct Case {
    const char* what;
    std::optional<std::string> version;
    std::optional<std::string> lastQuery;
    std::optional<std::string> hours;
    bool forced;
    std::string device;
    int queries;
    // Nothing here means that the file is not looked at afterwards, not that it must be missing.
    std::optional<std::string> lastQueryAfter;
  };
  auto n = [](std::int64_t v) { return std::optional<std::string>(std::to_string(v)); };
  // The query is due once the age reaches the interval, the limit included: 24 h is 86400 s, so an
  // age of 86399 asks nothing and 86400 asks once. A missing interval or one like "soon" falls
  // back to 15 days, 15 * 86400 = 1296000 s. The flag asks even at age 0, and so does a last query
  // 2000000 s ahead of the clock.
  const Case cases[] = {
      {"no version file", {}, {}, {}, false, "Android", 1, {}},
      {"another version", "5", {}, {}, false, "Android", 1, {}},
      {"damaged version", "two", n(now), {}, false, "Android", 1, n(now)},
      {"no last query", "2", {}, {}, false, "Android", 1, "0"},
      {"24 h not yet", "2", n(now - 86399), "24", false, "Android", 0, n(now - 86399)},
      {"24 h passed", "2", n(now - 86400), "24", false, "Android", 1, {}},
      {"interval 0", "2", n(now), "0", false, "Android", 1, {}},
      {"default 15 days not yet", "2", n(now - 1295999), {}, false, "Android", 0, {}},
      {"default 15 days passed", "2", n(now - 1296000), {}, false, "Android", 1, {}},
      {"interval not a number", "2", n(now - 1295999), "soon", false, "Android", 0, {}},
      {"clock set back", "2", n(now + 2'000'000), {}, false, "Android", 1, {}},
      {"damaged last query", "2", "abc", "24", false, "Android", 1, {}},
      {"asked by a notification", "2", n(now), "24", true, "Android", 1, {}},
      {"last line counts", "1\n2", n(now), "24", false, "Android", 0, {}},
      {"unknown platform", {}, {}, {}, false, "Linux", 0, {}},
      {"Apple", {}, {}, {}, false, "Apple", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The test framework gives one fixture for the whole test, so the loop drops the app and its
    // folder itself, or files from one row would decide the next. The new dataDir is needed
    // because start() keeps a name that is already set.
    TearDown();
    dataDir = makeTempDir();
    start({.deviceName = c.device});
    wallNow = now;
    if (c.version) {
      ASSERT_TRUE(app->folders().write("version.txt", engine::BaseDir::Documents, *c.version));
    }
    if (c.lastQuery) {
      ASSERT_TRUE(app->folders().write("customAd.txt", engine::BaseDir::Documents, *c.lastQuery));
    }
    parseHandler->setPollFreqAnswer(c.hours);
    st().appState.doQuerryGlobals = c.forced;

    // No frame is stepped before the expectations: the database, the files and the query must be
    // finished when this call returns.
    shell::checkDataVersion(*app);

    EXPECT_TRUE(st().globalDb && st().globalDb->isOpen());
    EXPECT_TRUE(fs::exists(docs("FennickDb")));
    EXPECT_EQ(queryGlobalsCalls(), c.queries);
    // The version file is written anew whenever it did not hold the data version.
    EXPECT_EQ(*app->folders().read("version.txt", engine::BaseDir::Documents),
              c.version == "2" || c.version == "1\n2" ? *c.version : "2");
    if (c.lastQueryAfter) {
      EXPECT_EQ(*app->folders().read("customAd.txt", engine::BaseDir::Documents),
                *c.lastQueryAfter);
    }
  }
}

TEST_F(VersionAndPoll, TheQueryNamesTheAppAndThePlatformWord) {
  start({.deviceName = "Apple"});
  shell::checkDataVersion(*app);
  // Without this count the loop below would pass when no queryGlobals call was made at all.
  ASSERT_EQ(queryGlobalsCalls(), 1);
  for (const auto& c : parseHandler->standInCalls()) {
    if (c.operation == "queryGlobals") {
      EXPECT_EQ(c.arguments, (std::vector<std::string>{"com.quenlark.Fennick", "iOS"}));
    }
  }
}

TEST_F(VersionAndPoll, ThePollAsksForTheStoredInterval) {
  start();
  // With the current version already stored, the first call noted must be the question for the
  // interval, ahead of a query that may follow it.
  ASSERT_TRUE(app->folders().write("version.txt", engine::BaseDir::Documents, "2"));
  shell::checkDataVersion(*app);
  ASSERT_FALSE(parseHandler->standInCalls().empty());
  EXPECT_EQ(parseHandler->standInCalls().front(),
            (parse::StandInCall{"getPollFreq", {"usermsgPollFreq", "pollFreqTable"}}));
}

class Notifications : public MenusTest {};

TEST_F(Notifications, UrlOpensWebAddressesOnlyAndQueryGlobalsSetsTheFlag) {
  struct Case {
    const char* what;
    // A list of pairs and not a map, because the order counts: an opened url ends the scan, so a
    // queryglobals behind it leaves the flag alone, while an empty url lets the scan go on. Keys
    // match in any case, and the value of queryglobals plays no part, "0" included.
    std::vector<std::pair<std::string, std::string>> custom;
    std::vector<std::string> opened;
    bool flag;
  };
  const Case cases[] = {
      {"URL in capitals", {{"URL", "https://example.org/a"}}, {"https://example.org/a"}, false},
      {"plain http", {{"url", "http://example.org"}}, {"http://example.org"}, false},
      {"a file link is not opened", {{"Url", "file:///etc/passwd"}}, {}, false},
      {"a program link is not opened", {{"url", "javascript:alert(1)"}}, {}, false},
      {"empty url, flag still read", {{"url", ""}, {"queryglobals", "x"}}, {}, true},
      {"QueryGlobals, any value", {{"QueryGlobals", "0"}}, {}, true},
      {"url ends the scan",
       {{"url", "https://a.test"}, {"queryglobals", "1"}},
       {"https://a.test"},
       false},
      {"other keys ignored", {{"alert", "hi"}, {"urls", "https://b.test"}}, {}, false},
      {"no custom keys", {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    dataDir = makeTempDir();
    start();
    engine::Notification n;
    n.custom = c.custom;
    shell::onNotification(*app, n);
    EXPECT_EQ(harness->urlOpener().opened, c.opened);
    EXPECT_EQ(st().appState.doQuerryGlobals, c.flag);
  }
}

TEST(LaunchLevels, ClearingKeepsThePositionsOfTheOthers) {
  shell::LaunchLevels levels({"spell", "bogus", "fruits"});
  // Counted from 1, this empties "bogus"; "fruits" stays the third level and does not move up to
  // the second.
  levels.clear(2);
  EXPECT_EQ(piecesOf(levels), (Pieces{"spell", std::nullopt, "fruits"}));
}

}  // namespace
}  // namespace menus_test
