// The video index query: its record mapping, the "getobjects" page query against dynalite,
// and the paging globals against a scripted table service.

#include "parse/video_index.h"

#include <gtest/gtest.h>

#include "tests/support/http_stub.h"
#include "tests/support/local_stack.h"
#include "tests/support/net_rig.h"

namespace parse {
namespace {

using testing_support::HttpStub;
using testing_support::LocalStack;
using testing_support::NetRig;
using testing_support::StubReply;
using testing_support::StubRequest;

// Both prefixes share the path /ZUV/ but differ in host, so a test can tell matching one listed
// site from matching that path on some other host.
const std::vector<std::string> kPrefixes = {"https://site-one.test/ZUV/",
                                            "https://site-two.test/ZUV/"};

// The expected values show that tenths are cut, not rounded: 2 / 3 = 0.666… must give 0.6, and 10
// / 3 gives 3.3. A zero count or an operand that is no number gives 0 instead of an error, while
// numbers held as text count as numbers, so "9" over "2" is 4.5.
TEST(VideoEntries, RatingsToOneDecimal) {
  struct Case {
    Json sum, count;
    double rating;
  };
  const Case cases[] = {
      {9, 2, 4.5},     {10, 3, 3.3},    {7, 10, 0.7}, {2, 3, 0.6}, {5, 0, 0},     {5, "x", 0},
      {5, nullptr, 0}, {"9", "2", 4.5}, {"x", 2, 0},  {0, 4, 0},   {29, 10, 2.9}, {14, 20, 0.7},
  };
  for (const Case& c : cases) {
    // Exactly the double nearest the one-decimal value, not 3.3000000000000003.
    EXPECT_EQ(ratingOf(c.sum, c.count), c.rating) << c.sum << " / " << c.count;
  }
}

// A prefix is removed only when the text begins with it. The same address in mid-sentence stays
// whole, and so does one whose path matches but whose host is not in kPrefixes.
TEST(VideoEntries, PrefixesComeOffOnlyAtTheStart) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"https://site-one.test/ZUV/videos/a.html", "videos/a.html"},
      {"https://site-two.test/ZUV/icons/a.png", "icons/a.png"},
      {"https://other.test/ZUV/icons/a.png", "https://other.test/ZUV/icons/a.png"},
      {"see https://site-one.test/ZUV/x", "see https://site-one.test/ZUV/x"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(stripSitePrefix(c.in, kPrefixes), c.out) << c.in;
  // Each field is judged on its own text.
  const VideoEntry e = videoEntryFrom(
      {{"bookUrl", "https://site-one.test/ZUV/v/1.html"}, {"bookIcon", "https://cdn.test/i/1.png"}},
      1, kPrefixes);
  // bookUrl loses its listed prefix while iconUrl keeps its full address, because cdn.test is not
  // listed. bookIconName is the last path piece of the icon whether or not a prefix came off.
  EXPECT_EQ(e.bookUrl, "v/1.html");
  EXPECT_EQ(e.iconUrl, "https://cdn.test/i/1.png");
  EXPECT_EQ(e.bookIconName, "1.png");
}

TEST(VideoEntries, IconNamesAndAddresses) {
  // Trailing slashes do not count as a piece: "icons/x/" gives "x", not "", and a path of nothing
  // but slashes gives "".
  EXPECT_EQ(lastPathPiece("icons/x/icon.png"), "icon.png");
  EXPECT_EQ(lastPathPiece("icons/x/"), "x");
  EXPECT_EQ(lastPathPiece("//"), "");
  // Names that could not serve as one file inside a folder: empty, the two dot entries, one with a
  // slash, one longer than the usual limit of 255 bytes, and one with an embedded NUL. The last is
  // built with an explicit length of 3, since a plain literal would end at the NUL and test just
  // "a".
  const std::string bads[] = {"", ".", "..", "a/b", std::string(256, 'a'), std::string("a\0b", 3)};
  for (const std::string& bad : bads) EXPECT_FALSE(isCacheFileName(bad)) << bad;
  EXPECT_TRUE(isCacheFileName("icon 1.png"));

  // A relative path is joined to the base with /ZUV/ between them, the part that stripSitePrefix
  // takes off. The second case has a base ending in a slash and must not yield a double slash; the
  // third is already a full address, so the base is ignored.
  EXPECT_EQ(webAddressOf("icons/a.png", "http://127.0.0.1:9"),
            "http://127.0.0.1:9/ZUV/icons/a.png");
  EXPECT_EQ(webAddressOf("icons/a.png", "https://content.test/"),
            "https://content.test/ZUV/icons/a.png");
  EXPECT_EQ(webAddressOf("https://cdn.test/a.png", "https://content.test"),
            "https://cdn.test/a.png");
  // No address comes back when there is nothing to join to or nothing to join. A javascript: text
  // is refused as well, even when the base carries the same scheme.
  EXPECT_FALSE(webAddressOf("icons/a.png", ""));
  EXPECT_FALSE(webAddressOf("javascript:alert(1)", "javascript:"));
  EXPECT_FALSE(webAddressOf("", "https://content.test"));
}

TEST(VideoEntries, FieldsPassedOn) {
  const Json record = {{"index", 7},          {"bookUrl", "u"},          {"title", "T"},
                       {"objectId", "o"},     {"bookType", "video"},     {"bookIcon", "i/a.png"},
                       {"fullname", "Ann"},   {"category", "Videos"},    {"language", "en"},
                       {"description", "d"},  {"ratingVal", 9},          {"numUsersRated", 2},
                       {"downloadCount", 12}, {"minReaderVersion", "1"}, {"bookVersion", 2},
                       {"isFeatured", true},  {"isFree", false}};
  // The ID comes from the second argument, not from the record: index is 7 here but ID must be 3.
  // Two other fields change on the way: author is read from fullname, and rating is worked out
  // from ratingVal 9 over numUsersRated 2, which is 4.5.
  const VideoEntry e = videoEntryFrom(record, 3, kPrefixes);
  EXPECT_EQ(e.ID, 3);
  EXPECT_EQ(e.title, "T");
  EXPECT_EQ(e.objectId, "o");
  EXPECT_EQ(e.bookType, "video");
  EXPECT_EQ(e.author, "Ann");
  EXPECT_EQ(e.category, "Videos");
  EXPECT_EQ(e.language, "en");
  EXPECT_EQ(e.description, "d");
  EXPECT_EQ(e.rating, 4.5);
  EXPECT_EQ(e.downloadCount, 12);
  EXPECT_EQ(e.minReaderVersion, "1");
  EXPECT_EQ(e.bookVersion, 2);
  EXPECT_EQ(e.isFeatured, true);
  EXPECT_EQ(e.isFree, false);
}

// Against dynalite, which enforces the reserved words the index's names are.
struct GetObjectsStack : ::testing::Test {
  // One stack serves all tests of this fixture. Suite's constructor reads its endpoint and keys
  // through this pointer, so it must be set before a Suite is made and stay alive as long as one
  // is in use.
  static inline LocalStack* stack = nullptr;
  static void SetUpTestSuite() {
    stack = new LocalStack();
    // There is nothing to fill when the stack did not start. The failure is reported by SetUp,
    // which checks ok() again before each test.
    if (!stack->ok()) return;
    // Twelve records of a class of this test's own: indexes 1..12, index 5 a book, even
    // indexes in Hindi.
    Suite s;
    for (int i = 1; i <= 12; ++i) {
      // The callback writes to this iteration's local, so the loop drives the rig until the record
      // is answered for before it goes on to the next one.
      bool done = false;
      s.backend->createObject("BookIndex",
                              {{"class", "IndexTest"},
                               {"index", i},
                               {"category", i == 5 ? "Books" : "Videos"},
                               {"language", i % 2 ? "en" : "hi"},
                               {"objectId", "r" + std::to_string(i)},
                               {"createdAt", 1}},
                              [&](const dynamodb::ResponseEvent& e) {
                                EXPECT_FALSE(e.error) << *e.error;
                                done = true;
                              });
      s.rig.drive([&] { return done; });
    }
  }
  static void TearDownTestSuite() {
    delete stack;
    stack = nullptr;
  }
  // One client chain on the shared stack. The tables client is built from the rig and the backend
  // from the tables client, so the order of the members matters: they are destroyed in reverse,
  // backend first and rig last.
  struct Suite {
    NetRig rig;
    std::unique_ptr<dynamodb::Client> tables;
    std::unique_ptr<BackendClient> backend;
    Suite() {
      dynamodb::ClientSettings ts;
      ts.endpoint = stack->setting("tableServiceEndpoint");
      tables = std::make_unique<dynamodb::Client>(rig.http, rig.timers, ts);
      backend = std::make_unique<BackendClient>(rig.http, *tables, BackendClientSettings{});
      backend->init({"a", "k", true, stack->setting("awsddbAccessKeyId"),
                     stack->setting("awsddbSecret"), stack->setting("awsddbRegion")});
    }
  };
  // A fatal failure in SetUp makes googletest skip the test body, so a stack that did not start
  // shows its own error instead of a row of failed queries.
  void SetUp() override { ASSERT_TRUE(stack->ok()) << stack->error(); }

  // Runs one getobjects query on a fresh Suite and returns the index of each record in the order
  // received, so callers can check both the choice of records and their order.
  std::vector<std::int64_t> indexes(const Json& params) {
    Suite s;
    std::optional<dynamodb::ResponseEvent> got;
    s.backend->getobjects(params, [&](const dynamodb::ResponseEvent& e) { got = e; });
    // A query without an answer also returns an empty list, which some cases expect. This check is
    // what makes such a case fail instead of passing by accident.
    EXPECT_TRUE(s.rig.drive([&] { return got.has_value(); }));
    std::vector<std::int64_t> out;
    if (!got) return out;
    EXPECT_FALSE(got->error) << *got->error;
    if (got->result && got->result->is_array())
      for (const Json& r : *got->result) out.push_back(r["index"].get<std::int64_t>());
    return out;
  }
};

TEST_F(GetObjectsStack, PagesRunDownwardsStrictlyBelowTheStart) {
  struct Case {
    const char* what;
    Json params;
    std::vector<std::int64_t> indexes;
  };
  const Json base = {{"class", "IndexTest"}, {"queryType", 1}, {"language", ""}};
  // update() overwrites members that are already there, so a case can replace the class or the
  // empty language of base as well as add new parameters.
  auto with = [&](Json extra) {
    Json p = base;
    p.update(extra);
    return p;
  };
  // The start is exclusive: a page ending at 9 is followed by startIdx 9, which gives 8, 7, 6, 5
  // with no repeat. The category case starts below 7 and loses 5, the one book. DynamoDB applies
  // Limit before the filter, so the two filtered cases use limits larger than the number of
  // records they read; a small limit would return short pages.
  const Case cases[] = {
      {"first page", with({{"startIdx", 10000000000}, {"limitCount", 4}}), {12, 11, 10, 9}},
      {"next page", with({{"startIdx", 9}, {"limitCount", 4}}), {8, 7, 6, 5}},
      {"category",
       with({{"startIdx", 7}, {"limitCount", 10}, {"category", "Videos"}}),
       {6, 4, 3, 2, 1}},
      {"language",
       with({{"startIdx", 10000000000}, {"limitCount", 20}, {"language", "hi"}}),
       {12, 10, 8, 6, 4, 2}},
      {"past the end", with({{"startIdx", 1}, {"limitCount", 4}}), {}},
      {"another class", with({{"class", "NoSuchClass"}, {"startIdx", 5}, {"limitCount", 4}}), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(indexes(c.params), c.indexes) << c.what;
}

// Asking for "getobjects" through run() must do nothing at all; the query goes out only through
// the method of that name.
TEST(GetObjects, SentAsItsOwnQueryAndNeverThroughRun) {
  NetRig rig;
  HttpStub stub([](const StubRequest&) { return StubReply{200, {}, R"({"Count":0,"Items":[]})"}; });
  dynamodb::ClientSettings ts;
  ts.endpoint = stub.origin();
  dynamodb::Client tables(rig.http, rig.timers, ts);
  BackendClient backend(rig.http, tables, BackendClientSettings{});
  backend.init({"a", "k", true, "AKIDSTUBTEST00000000", "stubsecretstubsecretstubsecretstubsecret",
                "ap-southeast-1"});
  int calls = 0;
  auto count = [&](const dynamodb::ResponseEvent&) { ++calls; };
  const Json params = {{"class", "BooksTodPublished"},
                       {"queryType", 1},
                       {"startIdx", 10000000000},
                       {"limitCount", 96},
                       {"language", ""},
                       {"category", "Videos"}};
  backend.run("getobjects", params, count);
  // The condition can't become true, so the rig keeps running until its time is up. That gives a
  // stray request or callback the chance to appear before both are counted as zero.
  rig.drive([] { return false; }, 100);
  EXPECT_EQ(stub.requestCount(), 0u);
  EXPECT_EQ(calls, 0);

  // Unusable parameters: nothing sent, no callback.
  for (const Json& bad :
       {Json{{"class", ""}, {"queryType", 1}, {"startIdx", 1}, {"limitCount", 9}},
        Json{{"class", "c"}, {"queryType", 2}, {"startIdx", 1}, {"limitCount", 9}},
        Json{{"class", "c"}, {"queryType", 1}, {"startIdx", "1"}, {"limitCount", 9}},
        Json{{"class", "c"}, {"queryType", 1}, {"startIdx", 1}, {"limitCount", 0}},
        Json{
            {"class", "c"}, {"queryType", 1}, {"startIdx", 1}, {"limitCount", 9}, {"category", 3}}})
    backend.getobjects(bad, count);
  rig.drive([] { return false; }, 100);
  EXPECT_EQ(stub.requestCount(), 0u);
  EXPECT_EQ(calls, 0);

  backend.getobjects(params, count);
  // Nothing was sent up to here, as the counts above showed, so request 0 below is the one from
  // this call.
  ASSERT_TRUE(rig.drive([&] { return calls == 1; }));
  const Json sent = Json::parse(stub.requests().at(0).body);
  // Compared as parsed JSON, so member order and spacing don't matter. The empty language adds no
  // condition, while the category becomes a filter. The start is part of the key condition, and
  // its number travels as text, as DynamoDB's format has it.
  EXPECT_EQ(sent, Json::parse(R"({"TableName":"BookIndex",
      "KeyConditionExpression":"#c = :c AND #i < :s",
      "FilterExpression":"#cat = :cat",
      "ExpressionAttributeNames":{"#c":"class","#i":"index","#cat":"category"},
      "ExpressionAttributeValues":{":c":{"S":"BooksTodPublished"},":s":{"N":"10000000000"},
                                   ":cat":{"S":"Videos"}},
      "ScanIndexForward":false,"Limit":96})"));
}

// The paging globals, with the table service scripted.
struct PagingTest : ::testing::Test {
  NetRig rig;
  // The stub reads answer and status when a request arrives, not when it is built, so a test sets
  // them before calling ask().
  std::string answer;  // the Query answer's body
  int status = 200;
  HttpStub stub{[this](const StubRequest&) { return StubReply{status, {}, answer}; }};
  std::unique_ptr<dynamodb::Client> tables;
  std::unique_ptr<BackendClient> backend;
  std::unique_ptr<VideoIndexQuery> query;
  std::vector<std::string> toasts;
  std::shared_ptr<VideoPaging> paging = std::make_shared<VideoPaging>();
  int callbacks = 0;

  void SetUp() override {
    dynamodb::ClientSettings ts;
    ts.endpoint = stub.origin();
    tables = std::make_unique<dynamodb::Client>(rig.http, rig.timers, ts);
    backend = std::make_unique<BackendClient>(rig.http, *tables, BackendClientSettings{});
    backend->init({"a", "k", true, "AKIDSTUBTEST00000000",
                   "stubsecretstubsecretstubsecretstubsecret", "ap-southeast-1"});
    // The toast function checks the display time for every message and keeps the text, so a test
    // needs to compare only toasts.
    query = std::make_unique<VideoIndexQuery>(
        *backend, VideoIndexSettings{.sitePrefixes = kPrefixes,
                                     .toast = [this](const std::string& t, int ms) {
                                       EXPECT_EQ(ms, 3000);
                                       toasts.push_back(t);
                                     }});
    // With the page open, an answer moves the pointer and calls back. The test for a closed
    // listing clears this flag.
    paging->isVideosListPageOpen = true;
    paging->videosListQueryCallBack = [this] { ++callbacks; };
  }

  // Builds a Query answer in DynamoDB's typed form, where each value is wrapped in its type and
  // numbers are text. The order given is kept, so callers list indexes downwards as the real query
  // would.
  static std::string page(std::vector<int> indexes) {
    Json items = Json::array();
    for (int i : indexes)
      items.push_back({{"index", {{"N", std::to_string(i)}}},
                       {"bookUrl", {{"S", "https://site-one.test/ZUV/v/" + std::to_string(i)}}}});
    return Json{{"Count", indexes.size()}, {"Items", items}}.dump();
  }
  // Requests the page below the current pointer and returns once the answer has been dealt with.
  void ask() {
    const std::size_t before = stub.requestCount();
    query->queryAllVideosFromIndex(paging, "BooksTodPublished", "",
                                   paging->currentVideoDownloadPointer, 96, "Videos");
    // An idle client alone proves nothing, as it is idle before the request goes out too. The stub
    // must also have seen a new request.
    rig.drive([&] { return tables->pendingCount() == 0 && stub.requestCount() > before; }, 60000);
    rig.drive([] { return false; }, 20);
  }
};

// Each answer sets the pointer to its last index, and the pointer it replaces goes on the stack.
// The first page (30, 29, 28) leaves 28 and pushes nothing, since there is no earlier page to go
// back to; the second (27, 26) pushes 28 and leaves 26.
TEST_F(PagingTest, PointerAndStackMoveAsPagesArrive) {
  answer = page({30, 29, 28});
  ask();
  EXPECT_EQ(paging->currentVideoDownloadPointer, 28);
  EXPECT_TRUE(paging->serverVideoCurrentDownloadCount.empty());
  EXPECT_EQ(callbacks, 1);
  ASSERT_EQ(paging->videoList.size(), 3u);
  EXPECT_EQ(paging->videoList[0].ID, 1);
  EXPECT_EQ(paging->videoList[2].bookUrl, "v/28");

  answer = page({27, 26});
  ask();
  EXPECT_EQ(paging->currentVideoDownloadPointer, 26);
  EXPECT_EQ(paging->serverVideoCurrentDownloadCount, (std::vector<std::int64_t>{28}));

  // The same pointer again on top: nothing more is pushed.
  paging->serverVideoCurrentDownloadCount.push_back(26);
  // The pointer is 26 and so is the top of the stack, so the third page moves the pointer to 25
  // and leaves the stack at 28, 26. A second 26 would make going back stop twice at the same page.
  answer = page({25});
  ask();
  EXPECT_EQ(paging->serverVideoCurrentDownloadCount, (std::vector<std::int64_t>{28, 26}));
  EXPECT_EQ(paging->currentVideoDownloadPointer, 25);
  EXPECT_EQ(callbacks, 3);
  EXPECT_TRUE(toasts.empty());

  // The starting pointer is seen through the first request: a value far above the indexes used
  // here, so the first page begins at the newest record.
  const std::string first =
      Json::parse(stub.requests().at(0).body)["ExpressionAttributeValues"][":s"]["N"];
  EXPECT_EQ(first, "10000000000");
}

// With the listing closed, the list is still replaced, but the pointer stays at 40, the stack
// stays empty and the callback is not run.
TEST_F(PagingTest, AnAnswerAfterTheListingClosedOnlyReplacesTheList) {
  answer = page({9, 8});
  paging->isVideosListPageOpen = false;
  paging->currentVideoDownloadPointer = 40;
  ask();
  EXPECT_EQ(paging->videoList.size(), 2u);
  EXPECT_EQ(paging->currentVideoDownloadPointer, 40);
  EXPECT_TRUE(paging->serverVideoCurrentDownloadCount.empty());
  EXPECT_EQ(callbacks, 0);

  // The listing's globals are gone: the answer is dropped.
  std::weak_ptr<VideoPaging> gone = paging;
  query->queryAllVideosFromIndex(paging, "BooksTodPublished", "", 40, 96, "Videos");
  // Drops the test's own reference after the query was started. Once nothing is pending the object
  // must be gone, so neither the query nor its callback may go on owning it.
  paging.reset();
  rig.drive([&] { return tables->pendingCount() == 0; });
  EXPECT_TRUE(gone.expired());
}

// Three answers that bring no page: an error status, a 200 whose body is not JSON, and a valid
// answer without records. Each must leave the list and pointer as they were and show exactly one
// toast; the last has a text of its own.
TEST_F(PagingTest, FailuresAndEmptyAnswersChangeNothingButToast) {
  struct Case {
    const char* what;
    int status;
    std::string body;
    const char* toast;
  };
  const Case cases[] = {
      {"error answer", 400,
       R"({"__type":"com.amazon.coral.validate#ValidationException","message":"no"})",
       VideoIndexQuery::kFailedText},
      {"garbage answer", 200, "<html>", VideoIndexQuery::kFailedText},
      {"no record", 200, R"({"Count":0,"Items":[]})", VideoIndexQuery::kNoRecordText},
  };
  // A recognisable entry and pointer put in beforehand, so that a cleared or reset value would
  // show.
  VideoEntry kept;
  kept.bookUrl = "kept";
  paging->videoList = {kept};
  paging->currentVideoDownloadPointer = 77;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    toasts.clear();
    status = c.status;
    answer = c.body;
    ask();
    EXPECT_EQ(toasts, (std::vector<std::string>{c.toast}));
    ASSERT_EQ(paging->videoList.size(), 1u);
    EXPECT_EQ(paging->videoList[0].bookUrl, "kept");
    EXPECT_EQ(paging->currentVideoDownloadPointer, 77);
    EXPECT_EQ(callbacks, 0);
  }
}

}  // namespace
}  // namespace parse
