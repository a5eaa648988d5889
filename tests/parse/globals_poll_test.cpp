// The settings poll against dynalite's "Globals" table, and against scripted stubs for what
// dynalite never does (throttling, error and garbage answers) and for the promo image.

#include "parse/globals_poll.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/http_stub.h"
#include "tests/support/local_stack.h"
#include "tests/support/net_rig.h"

namespace parse {
namespace {

namespace fs = std::filesystem;
using testing_support::HttpStub;
using testing_support::LocalStack;
using testing_support::NetRig;
using testing_support::StubReply;
using testing_support::StubRequest;

// The poll's clock stands still here, so the time it writes to customAd.txt can be compared
// exactly, as the text "1700000000".
constexpr std::int64_t kNow = 1700000000;
constexpr const char* kApp = "com.quenlark.Fennick";

struct Shown {
  std::string name, clickUrl;
};

// One poll's world: a data folder, the app database in it, a table client pointed at
// `endpoint`, and the poll, whose promo callback is recorded.
struct PollRig {
  NetRig rig;
  std::string dir;
  // Optional because both are opened in the constructor's body, after the temporary folder exists;
  // the database file lies inside a path that folders supplies.
  std::optional<engine::Folders> folders;
  std::optional<engine::Database> db;
  std::unique_ptr<dynamodb::Client> tables;
  std::unique_ptr<BackendClient> backend;
  std::unique_ptr<GlobalsPoll> poll;
  std::vector<Shown> shown;

  // appName1 is the app's own name as the poll knows it. Giving a different one makes a record for
  // kApp count as another app's, whose interval is ignored.
  explicit PollRig(const std::string& endpoint, std::string appName1 = kApp,
                   bool backendConfigured = true) {
    // mkdtemp replaces the XXXXXX in place, so it needs a writable string. Each rig gets a folder
    // of its own, and so shares no database or files with another.
    std::string pattern = (fs::temp_directory_path() / "globals-poll-XXXXXX").string();
    dir = ::mkdtemp(pattern.data()) ? pattern : "";
    auto f = engine::Folders::open({.resourceDir = dir, .dataDir = dir});
    folders.emplace(std::move(*f));
    auto d = engine::Database::open(folders->path(engine::BaseDir::Documents) + "/FennickDb");
    db.emplace(std::move(*d));
    dynamodb::ClientSettings ts;
    ts.endpoint = endpoint;
    ts.timeoutMs = 2000;
    tables = std::make_unique<dynamodb::Client>(rig.http, rig.timers, ts);
    backend = std::make_unique<BackendClient>(rig.http, *tables, BackendClientSettings{});
    backend->init({"app", "key", true, "AKIDLOCALSTACK000000",
                   "localstackdummysecretkey0000000000000000", "ap-southeast-1"});
    // The callbacks hold this rig's address, so a rig must stay where it was built while its poll
    // lives. The database is reached through a callback and not handed over at construction.
    poll = std::make_unique<GlobalsPoll>(
        *backend, rig.http, *folders,
        GlobalsPollSettings{.backendConfigured = backendConfigured,
                            .database = [this] { return &*db; },
                            .appName1 = std::move(appName1),
                            .nowSeconds = [] { return kNow; },
                            .showPromo =
                                [this](const std::string& name, const std::string& click) {
                                  shown.push_back({name, click});
                                },
                            .maxPromoBytes = 4096,
                            .promoTimeoutMs = 2000});
  }
  // Taken down from the user to the used: the poll before the backend, the backend before the
  // table client. The database closes before its folder is deleted, and an empty dir, left by a
  // failed mkdtemp, is not passed to remove_all.
  ~PollRig() {
    poll.reset();
    backend.reset();
    tables.reset();
    db.reset();
    if (!dir.empty()) fs::remove_all(dir);
  }

  // Runs until the table request and any download are over, then a little more.
  void settle() {
    // Both counts are needed, because the image download starts only once the table's answer names
    // it. The long limit leaves room for repeated tries against a failing service.
    rig.drive([&] { return tables->pendingCount() == 0 && rig.http.activeCount() == 0; }, 60000);
    rig.drive([] { return false; }, 50);
  }

  std::vector<std::pair<std::string, std::string>> rows() {
    std::vector<std::pair<std::string, std::string>> out;
    auto r = db->query("SELECT objectId, usermsgPollFreq FROM pollFreqTable ORDER BY ID");
    // A failed query, for instance on a table not yet made, also gives an empty list. Empty
    // therefore means "nothing stored", not "table exists".
    if (!r) return out;
    for (const auto& row : *r)
      out.emplace_back(engine::sqlText(*row.find("objectId")),
                       engine::sqlText(*row.find("usermsgPollFreq")));
    return out;
  }
  // The time noted by the last poll, or nullopt when the file cannot be read, which the tests take
  // as no poll noted.
  std::optional<std::string> lastQuery() {
    auto t = folders->read("customAd.txt", engine::BaseDir::Documents);
    return t ? std::optional<std::string>(*t) : std::nullopt;
  }
  std::string cachePath(const std::string& name) {
    return folders->path(engine::BaseDir::Caches) + "/" + name;
  }
};

std::string readFile(const std::string& path) {
  // Binary mode keeps the image bytes as they are. A file that cannot be opened reads as an empty
  // string, which fails the comparisons with real content.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct GlobalsPollStack : ::testing::Test {
  // One stack serves the whole suite, so records put by one test are still there for the next.
  // That is why each test uses a platform word of its own.
  static inline LocalStack* stack = nullptr;
  static void SetUpTestSuite() { stack = new LocalStack(); }
  static void TearDownTestSuite() {
    delete stack;
    stack = nullptr;
  }
  // Checked before each test, so that a stack that did not start is reported with its own error
  // instead of as a failed poll.
  void SetUp() override { ASSERT_TRUE(stack->ok()) << stack->error(); }

  // Puts a settings record for a platform word of the test's own.
  static void putRecord(PollRig& p, const Json& record) {
    bool done = false;
    Json item = record;
    // With createdAt given, createObject does not ask for the server time, and this rig sets no
    // address for that.
    item["createdAt"] = 1;
    p.backend->createObject("Globals", item, [&](const dynamodb::ResponseEvent& e) {
      // The streamed part is evaluated only when the check fails, so *e.error is read only when
      // there is an error.
      EXPECT_FALSE(e.error) << *e.error;
      done = true;
    });
    // The callback writes to a local variable, so this function must wait for it before returning.
    ASSERT_TRUE(p.rig.drive([&] { return done; }));
  }
};

TEST_F(GlobalsPollStack, FirstPollInsertsTheRowAndTheNextUpdatesIt) {
  PollRig p(stack->setting("tableServiceEndpoint"));
  // appdata is a string that itself holds JSON, not a nested object; the poll has to parse it a
  // second time.
  putRecord(p, {{"appname", kApp},
                {"platform", "PollOnce"},
                {"objectId", "rec-1"},
                {"appdata", R"({"usermsgPollFreq":48})"}});
  // Before the first poll there is no stored interval, and asking for one gives nothing instead of
  // the default.
  EXPECT_FALSE(p.poll->getPollFreq("usermsgPollFreq", "pollFreqTable"));

  p.poll->queryGlobals(kApp, "PollOnce");
  p.settle();
  EXPECT_EQ(p.rows(), (std::vector<std::pair<std::string, std::string>>{{"rec-1", "48"}}));
  EXPECT_EQ(p.poll->getPollFreq("usermsgPollFreq", "pollFreqTable"), "48");
  EXPECT_EQ(p.lastQuery(), std::to_string(kNow));

  // Same key as before, so this put replaces the stored record. The new appdata has no interval.
  putRecord(p, {{"appname", kApp},
                {"platform", "PollOnce"},
                {"objectId", "rec-1"},
                {"appdata", R"({"other":1})"}});
  p.poll->queryGlobals(kApp, "PollOnce");
  p.settle();
  // Still one row: the known objectId was updated, not inserted again, and the missing interval
  // fell back from 48 to 360.
  EXPECT_EQ(p.rows(), (std::vector<std::pair<std::string, std::string>>{{"rec-1", "360"}}));
  EXPECT_TRUE(p.shown.empty());  // no promoUrl: nothing downloaded
}

TEST_F(GlobalsPollStack, TheIntervalComesFromUsableAppdataOfThisAppOnly) {
  struct Case {
    const char* what;
    Json appdata;  // null: no appdata member
    std::string appName1;
    std::string stored;
  };
  const Case cases[] = {
      {"hours given", R"({"usermsgPollFreq":12})", kApp, "12"},
      {"fraction kept as given", R"({"usermsgPollFreq":1.5})", kApp, "1.5"},
      {"member missing", R"({"x":1})", kApp, "360"},
      {"appdata not JSON", "{nope", kApp, "360"},
      {"appdata absent", nullptr, kApp, "360"},
      {"another app's record", R"({"usermsgPollFreq":12})", "com.example.other", "360"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new rig for each case starts with an empty database, so exactly one row is expected.
    PollRig p(stack->setting("tableServiceEndpoint"), c.appName1);
    const std::string platform = "Interval" + std::to_string(++n);
    Json record = {{"appname", kApp}, {"platform", platform}, {"objectId", "id-" + platform}};
    // A null appdata leaves the member out altogether, which is a different case from a member
    // that holds null.
    if (!c.appdata.is_null()) record["appdata"] = c.appdata;
    putRecord(p, record);
    p.poll->queryGlobals(kApp, platform);
    p.settle();
    EXPECT_EQ(p.rows(),
              (std::vector<std::pair<std::string, std::string>>{{"id-" + platform, c.stored}}));
  }
}

TEST(PollInterval, AppdataThatIsNotPlainJsonGivesTheDefault) {
  using namespace std::string_literals;
  // Correct JSON with a usable 12 in it, but with 100000 nested lists. Code that recursed once per
  // level would go that deep, so the depth alone must lead to the default.
  const std::string deep =
      "{\"usermsgPollFreq\":12,\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  // The s suffix keeps the NUL byte and what follows. Without it the text would end at the NUL and
  // read as a valid record with interval 12, the very result the last check expects.
  for (const std::string& appdata : {"{\"usermsgPollFreq\":12}\0{\"x\""s, deep}) {
    SCOPED_TRACE(appdata.size());
    const Json record = {{"appname", kApp}, {"appdata", appdata}};
    EXPECT_EQ(pollIntervalOf(record, kApp, kApp), GlobalsPoll::kDefaultInterval);
  }
  EXPECT_EQ(
      pollIntervalOf({{"appname", kApp}, {"appdata", R"({"usermsgPollFreq":12})"}}, kApp, kApp),
      "12");
}

TEST_F(GlobalsPollStack, QuotesAreStoredUnchangedAndOnlyTheOneColumnIsRead) {
  PollRig p(stack->setting("tableServiceEndpoint"));
  // Both kinds of quotes and a whole second statement: reading the same text back shows that the
  // value was stored as data and did not become part of the SQL.
  const std::string id = R"(it's "x"); DROP TABLE pollFreqTable; --)";
  putRecord(p, {{"appname", kApp},
                {"platform", "Quotes"},
                {"objectId", id},
                {"appdata", R"({"usermsgPollFreq":"2'4"})"}});
  p.poll->queryGlobals(kApp, "Quotes");
  p.settle();
  // The interval is stored as the text it came as; "2'4" is not a number and is kept all the same.
  EXPECT_EQ(p.rows(), (std::vector<std::pair<std::string, std::string>>{{id, "2'4"}}));
  EXPECT_EQ(p.poll->getPollFreq("usermsgPollFreq", "pollFreqTable"), "2'4");
  // This column does exist in the table, so the refusal comes from a limit on what may be asked
  // for, not from a failed query. The same goes for sqlite_master below, which every SQLite
  // database has.
  EXPECT_FALSE(p.poll->getPollFreq("objectId", "pollFreqTable"));
  EXPECT_FALSE(p.poll->getPollFreq("usermsgPollFreq", "pollFreqTable; DROP TABLE x"));
  EXPECT_FALSE(p.poll->getPollFreq("usermsgPollFreq", "sqlite_master"));
}

TEST_F(GlobalsPollStack, NoRecordStillNotesThePoll) {
  PollRig p(stack->setting("tableServiceEndpoint"));
  ::testing::internal::CaptureStderr();
  p.poll->queryGlobals(kApp, "NoSuchPlatform");
  p.settle();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("queryORNGlobals(): No records matching this query found"), std::string::npos);
  EXPECT_TRUE(p.rows().empty());
  // An answer without records still counts as a completed poll, so its time is written although no
  // row is.
  EXPECT_EQ(p.lastQuery(), std::to_string(kNow));
}

TEST_F(GlobalsPollStack, TheSeededRecordShowsThePromoFromThePictureServer) {
  PollRig p(stack->setting("tableServiceEndpoint"));
  p.poll->queryGlobals(kApp, "Android");
  p.settle();
  // This record comes with the local stack, not from putRecord, so the test depends on the stack's
  // own data.
  EXPECT_EQ(p.rows(),
            (std::vector<std::pair<std::string, std::string>>{{"localGlobalsAndroid", "24"}}));
  ASSERT_EQ(p.shown.size(), 1u);
  EXPECT_EQ(p.shown[0].clickUrl, stack->setting("contentServer") + "/promo.html");
  // The first bytes of a PNG file. The escape ends after 89 because P is not a hexadecimal digit.
  EXPECT_TRUE(readFile(p.cachePath("glbpromoimg.png")).starts_with("\x89PNG"));
}

TEST_F(GlobalsPollStack, MissingArgumentsAskNothing) {
  PollRig p(stack->setting("tableServiceEndpoint"));
  p.poll->queryGlobals("", "Android");
  p.poll->queryGlobals(kApp, "");
  // Checked right after the calls, without running the loop: a request would still be pending
  // here.
  EXPECT_EQ(p.tables->pendingCount(), 0u);
  EXPECT_FALSE(p.lastQuery());
  // The table is made all the same.
  EXPECT_TRUE(p.db->query("SELECT * FROM pollFreqTable"));
}

TEST(GlobalsPollOff, WithoutTheTableKeysNothingIsAsked) {
  // The stub would answer properly, so a request count of zero means the poll did not ask, not
  // that asking failed.
  HttpStub stub([](const StubRequest&) { return StubReply{200, {}, R"({"Count":0,"Items":[]})"}; });
  PollRig p(stub.origin(), kApp, false);
  ::testing::internal::CaptureStderr();
  p.poll->queryGlobals(kApp, "Android");
  p.settle();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("the table service is not set up"), std::string::npos);
  EXPECT_EQ(stub.requestCount(), 0u);
  EXPECT_FALSE(p.lastQuery());
}

// Answers dynalite never gives: each leaves no row, "customAd.txt" as it was, a log line,
// and ends (no hang).
TEST(GlobalsPollFailures, ErrorGarbageAndStoppedServiceStoreNothing) {
  struct Case {
    const char* what;
    std::function<StubReply(const StubRequest&)> reply;
  };
  const Case cases[] = {
      {"error answer",
       [](const StubRequest&) {
         return StubReply{400,
                          {},
                          R"({"__type":"com.amazon.coral.validate#ValidationException",)"
                          R"("message":"bad key"})"};
       }},
      {"garbage answer",
       [](const StubRequest&) {
         return StubReply{200, {}, "<html>oops"};
       }},
      {"server failure every time",
       [](const StubRequest&) {
         return StubReply{500, {}, "down"};
       }},
      {"dropped connection",
       [](const StubRequest&) {
         StubReply r;
         r.closeWithout = true;
         return r;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HttpStub stub(c.reply);
    PollRig p(stub.origin());
    // An earlier note, so that the check below can tell "left as it was" from "rewritten" or
    // "removed".
    ASSERT_TRUE(p.folders->write("customAd.txt", engine::BaseDir::Documents, "17"));
    ::testing::internal::CaptureStderr();
    p.poll->queryGlobals(kApp, "Android");
    p.settle();
    const std::string log = ::testing::internal::GetCapturedStderr();
    // settle does not report running out of time, so this check is what shows that the request
    // really ended.
    EXPECT_EQ(p.tables->pendingCount(), 0u);
    EXPECT_NE(log.find("queryORNGlobals(): Error = "), std::string::npos) << log;
    EXPECT_TRUE(p.rows().empty());
    EXPECT_EQ(p.lastQuery(), "17");
  }
  // A stopped service: nothing listens on the port.
  HttpStub closed;
  const std::string endpoint = closed.origin();
  closed.stop();
  PollRig p(endpoint);
  ::testing::internal::CaptureStderr();
  p.poll->queryGlobals(kApp, "Android");
  p.settle();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(p.tables->pendingCount(), 0u);
  EXPECT_NE(log.find("queryORNGlobals(): Error = "), std::string::npos);
  EXPECT_TRUE(p.rows().empty());
  // No note was written beforehand here, so a failed poll must not create the file either.
  EXPECT_FALSE(p.lastQuery());
}

TEST(GlobalsPollFailures, ThrottledThenAnsweredIsStored) {
  int calls = 0;
  HttpStub stub([&calls](const StubRequest&) {
    // Two refusals, then an answer: the client repeats a throttled request by itself, which makes
    // three requests for one poll.
    if (++calls <= 2)
      return StubReply{400,
                       {},
                       R"({"__type":"com.amazonaws.dynamodb.v20120810#)"
                       R"(ProvisionedThroughputExceededException","message":"slow down"})"};
    // The item has no appname member, and its interval of 6 is used all the same.
    return StubReply{200,
                     {},
                     R"({"Count":1,"Items":[{"objectId":{"S":"t1"},)"
                     R"("appdata":{"S":"{\"usermsgPollFreq\":6}"}}]})"};
  });
  PollRig p(stub.origin());
  p.poll->queryGlobals(kApp, "Android");
  p.settle();
  EXPECT_EQ(stub.requestCount(), 3u);
  EXPECT_EQ(p.rows(), (std::vector<std::pair<std::string, std::string>>{{"t1", "6"}}));
  EXPECT_EQ(p.lastQuery(), std::to_string(kNow));
}

// The promo image: one record naming it, served by a stub that plays the image server too.
struct PromoCase {
  const char* what;
  std::string promoPath;  // appended to the stub's origin, or a whole address when absolute
  StubReply image;
  bool shown;
};

TEST(GlobalsPollPromo, DownloadedWholeUnderItsNameOnlyOnSuccess) {
  // Holds a carriage return, line feeds and a byte outside ASCII, so a copy that was treated as
  // text would not compare equal.
  const std::string png = "\x89PNG\r\n\x1a\n-promo-bytes";
  // The oversized image has 5000 bytes against the rig's maxPromoBytes of 4096. Only the first
  // case may reach the promo callback.
  const PromoCase cases[] = {
      {"served", "/promo.png", StubReply{200, {}, png}, true},
      {"not found", "/promo.png", StubReply{404, {}, "missing"}, false},
      {"server error", "/promo.png", StubReply{500, {}, "oops"}, false},
      {"above the size cap", "/promo.png", StubReply{200, {}, std::string(5000, 'x')}, false},
      {"not a web address", "file:///etc/passwd", StubReply{200, {}, png}, false},
  };
  for (const PromoCase& c : cases) {
    SCOPED_TRACE(c.what);
    HttpStub images([reply = c.image](const StubRequest&) { return reply; });
    // A path is joined to the image stub's origin, known only once the stub runs; anything else is
    // used as the whole address.
    const std::string promoUrl =
        c.promoPath.starts_with("/") ? images.origin() + c.promoPath : c.promoPath;
    HttpStub tableStub([promoUrl](const StubRequest&) {
      Json item = {{"objectId", {{"S", "p1"}}},
                   {"promoUrl", {{"S", promoUrl}}},
                   {"clickUrl", {{"S", "https://promo.example/buy"}}}};
      return StubReply{200, {}, Json{{"Count", 1}, {"Items", {item}}}.dump()};
    });
    PollRig p(tableStub.origin());
    // An earlier promo stays untouched when the new one fails.
    { std::ofstream(p.cachePath(GlobalsPoll::kPromoFileName), std::ios::binary) << "old"; }
    p.poll->queryGlobals(kApp, "Android");
    p.settle();
    EXPECT_EQ(p.lastQuery(), std::to_string(kNow));  // written whatever the image does
    if (c.shown) {
      ASSERT_EQ(p.shown.size(), 1u);
      EXPECT_EQ(p.shown[0].name, "glbpromoimg.png");
      EXPECT_EQ(p.shown[0].clickUrl, "https://promo.example/buy");
      EXPECT_EQ(readFile(p.cachePath("glbpromoimg.png")), png);
    } else {
      EXPECT_TRUE(p.shown.empty());
      EXPECT_EQ(readFile(p.cachePath("glbpromoimg.png")), "old");
    }
    if (c.promoPath.starts_with("file:")) {
      // A file address must be turned down before any request is made, so the image stub hears
      // nothing.
      EXPECT_EQ(images.requestCount(), 0u);
    }
    // Nothing but the final file is left in the caches folder.
    int files = 0;
    for ([[maybe_unused]] const auto& e :
         fs::directory_iterator(p.folders->path(engine::BaseDir::Caches)))
      ++files;
    // One file in both outcomes: a new image takes the place of the old one under the same name,
    // and a failed download leaves no partial file behind.
    EXPECT_EQ(files, 1);
  }
}

TEST(GlobalsPollPromo, AClosedImagePortShowsNothingAndAPollGoneSeesNoAnswer) {
  HttpStub closed;
  const std::string promoUrl = closed.origin() + "/promo.png";
  closed.stop();
  HttpStub tableStub([promoUrl](const StubRequest&) {
    Json item = {{"objectId", {{"S", "p1"}}}, {"promoUrl", {{"S", promoUrl}}}};
    return StubReply{200, {}, Json{{"Count", 1}, {"Items", {item}}}.dump()};
  });
  {
    PollRig p(tableStub.origin());
    p.poll->queryGlobals(kApp, "Android");
    p.settle();
    EXPECT_TRUE(p.shown.empty());
    // The row is stored although the image could not be fetched, and a record without appdata gets
    // the default of 360.
    EXPECT_EQ(p.rows(), (std::vector<std::pair<std::string, std::string>>{{"p1", "360"}}));
  }
  // The poll ends before its answer: nothing runs for it afterwards.
  PollRig p(tableStub.origin());
  p.poll->queryGlobals(kApp, "Android");
  // Ended before the loop has run, so the answer can only arrive once the poll is gone.
  p.poll.reset();
  p.settle();
  // The rig's database and folders are still open, so anything the late answer had written would
  // show here.
  EXPECT_TRUE(p.rows().empty());
  EXPECT_FALSE(p.lastQuery());
}

}  // namespace
}  // namespace parse
