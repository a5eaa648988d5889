// The back-end client against the local stack: dynalite and the server-time endpoint.

#include <gtest/gtest.h>

#include <chrono>

#include "parse/backend_client.h"
#include "tests/support/local_stack.h"
#include "tests/support/net_rig.h"

namespace parse {
namespace {

using testing_support::LocalStack;
using testing_support::NetRig;

// Runs the back-end client against a real local table service and server-time endpoint. One stack
// serves the whole suite, while SetUp gives each test its own rig, table client and BackendClient,
// wired together from the stack's settings. A test passes its request to call, which drives the
// rig until the callback answers and hands the event back as a plain value. Since the stack is
// shared, the tests write their records under names of their own.
struct BackendDynaliteTest : ::testing::Test {
  static inline LocalStack* stack = nullptr;
  static void SetUpTestSuite() { stack = new LocalStack(); }
  static void TearDownTestSuite() {
    delete stack;
    stack = nullptr;
  }

  // Members are destroyed in reverse order, so backend goes before the table client it was given,
  // and both go before the rig whose http and timers they were built on.
  NetRig rig;
  std::unique_ptr<dynamodb::Client> tables;
  std::unique_ptr<BackendClient> backend;

  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
    // backend.
    ASSERT_TRUE(stack->ok()) << stack->error();
    dynamodb::ClientSettings ts;
    ts.endpoint = stack->setting("tableServiceEndpoint");
    tables = std::make_unique<dynamodb::Client>(rig.http, rig.timers, ts);
    BackendClientSettings bs;
    bs.serverTimeUrl = stack->setting("serverTimeUrl");
    bs.deviceId = "device-under-test";
    backend = std::make_unique<BackendClient>(rig.http, *tables, bs);
    backend->init({stack->setting("appId"), stack->setting("apiKey"), true,
                   stack->setting("awsddbAccessKeyId"), stack->setting("awsddbSecret"),
                   stack->setting("awsddbRegion")});
  }

  // Turns a callback request into a blocking one: start receives the callback, and the rig is
  // driven until the callback has stored its event. Without an answer the count check below fails
  // and a default event is returned.
  template <class Start>
  dynamodb::ResponseEvent call(Start start) {
    std::optional<dynamodb::ResponseEvent> got;
    int calls = 0;
    start([&](const dynamodb::ResponseEvent& e) {
      got = e;
      ++calls;
    });
    EXPECT_TRUE(rig.drive([&] { return got.has_value(); }));
    // Counted apart from got, so that a request answering twice during the drive is noticed.
    EXPECT_EQ(calls, 1);
    return got.value_or(dynamodb::ResponseEvent{});
  }

  static std::int64_t nowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  }
};

TEST_F(BackendDynaliteTest, SignInRoundTrip) {
  const std::string name = "+910000000001";
  // A name nobody has taken gives an empty list, not an error.
  auto e = call([&](auto cb) { backend->run("getusers", {{"newusername", name}}, cb); });
  ASSERT_FALSE(e.error) << *e.error;
  EXPECT_EQ(dynamodb::countElements(*e.result), 0u);

  // Taken before the request, as the lower bound for createdAt.
  const std::int64_t before = nowSeconds();
  e = call([&](auto cb) {
    backend->registerUser({{"username", name},
                           {"otp", 1234},
                           {"platform", "Android"},
                           {"appname", "com.quenlark.Fennick;;"},
                           {"objectId", name}},
                          cb);
  });
  ASSERT_FALSE(e.error) << *e.error;

  e = call([&](auto cb) { backend->run("getusers", {{"username", name}}, cb); });
  ASSERT_FALSE(e.error) << *e.error;
  ASSERT_EQ(dynamodb::countElements(*e.result), 1u);
  const Json user = (*e.result)[0];
  EXPECT_EQ(user["otp"], 1234);
  EXPECT_EQ(user["appname"], "com.quenlark.Fennick;;");
  // Stamped by the server-time endpoint, rounded up to whole seconds.
  EXPECT_GE(user["createdAt"].get<std::int64_t>(), before);
  // The stamp is rounded up but nowSeconds cuts off: stamped at 100.4 it reads 101, while a check
  // at 100.9 sees 100, hence the extra second.
  EXPECT_LE(user["createdAt"].get<std::int64_t>(), nowSeconds() + 1);

  e = call([&](auto cb) { backend->run("updateuser", {{"objectId", name}, {"otp", 0}}, cb); });
  ASSERT_FALSE(e.error) << *e.error;
  EXPECT_EQ((*e.result)["otp"], 0);
  EXPECT_EQ((*e.result)["platform"], "Android");  // the whole record after the update
  EXPECT_TRUE((*e.result).contains("updatedAt"));

  // Updating an unknown objectId must fail on the condition rather than create a record.
  e = call([&](auto cb) {
    backend->run("updateuser", {{"objectId", "+910000000099"}, {"otp", 7}}, cb);
  });
  EXPECT_EQ(e.error.value_or(""), "The conditional request failed");
}

TEST_F(BackendDynaliteTest, SeededGlobalsRecord) {
  auto e = call([&](auto cb) {
    backend->getObjects(
        "Globals",
        {{"where", {{"appname", "com.quenlark.Fennick"}, {"platform", "Android"}}}, {"limit", 1}},
        cb);
  });
  ASSERT_FALSE(e.error) << *e.error;
  ASSERT_EQ(dynamodb::countElements(*e.result), 1u);
  const Json g = (*e.result)[0];
  EXPECT_EQ(g["platform"], "Android");
  EXPECT_FALSE(g["objectId"].get<std::string>().empty());
  // appdata is JSON text inside a string member, so it needs a parse of its own.
  EXPECT_EQ(Json::parse(g["appdata"].get<std::string>())["usermsgPollFreq"], 24);
}

TEST_F(BackendDynaliteTest, RecordOperationsAndSortKeyQueries) {
  const std::string app = "test.backend.sortkeys";
  for (const char* platform : {"Amazon", "Android", "iOS"}) {
    auto e = call([&](auto cb) {
      backend->createObject("Globals", {{"appname", app}, {"platform", platform}, {"live", true}},
                            cb);
    });
    ASSERT_FALSE(e.error) << *e.error;
  }
  auto e = call([&](auto cb) {
    backend->getObject("Globals", {{"appname", app}, {"platform", "iOS"}}, cb);
  });
  ASSERT_FALSE(e.error) << *e.error;
  EXPECT_EQ((*e.result)["live"], true);
  // No objectId was passed to createObject, so this one was added on creation.
  EXPECT_EQ((*e.result)["objectId"].get<std::string>().size(), 28u);

  struct Case {
    Json query;
    std::vector<std::string> platforms;
  };
  const Json where = {{"appname", app}};
  // The three records share one appname and differ in platform, the sort key. The comparison ">"
  // leaves out its bound, "Amazon", while between keeps both of its ends.
  const Case cases[] = {
      {{{"where", where}, {"sortkey_begins_with", {{"key", "platform"}, {"val", "Am"}}}},
       {"Amazon"}},
      {{{"where", where},
        {"sortkey_comp", {{"key", "platform"}, {"operation", ">"}, {"val", "Amazon"}}}},
       {"Android", "iOS"}},
      {{{"where", where},
        {"sortkey_between", {{"key", "platform"}, {"val1", "Amazon"}, {"val2", "Android"}}}},
       {"Amazon", "Android"}},
  };
  for (const Case& c : cases) {
    e = call([&](auto cb) { backend->getObjects("Globals", c.query, cb); });
    ASSERT_FALSE(e.error) << *e.error << " for " << c.query.dump();
    std::vector<std::string> got;
    for (const Json& r : *e.result) got.push_back(r["platform"]);
    // Compares the order too: results come in ascending byte order, where the capital in "Android"
    // sorts before the small letter in "iOS".
    EXPECT_EQ(got, c.platforms) << c.query.dump();
  }

  e = call([&](auto cb) {
    backend->deleteObject("Globals", {{"appname", app}, {"platform", "iOS"}}, cb);
  });
  // A successful delete carries neither an error nor a result.
  EXPECT_FALSE(e.error);
  EXPECT_FALSE(e.result);
  e = call([&](auto cb) {
    backend->getObject("Globals", {{"appname", app}, {"platform", "iOS"}}, cb);
  });
  // A missing record reads as an empty object, not as an error.
  EXPECT_EQ(e.result, Json::object());
}

}  // namespace
}  // namespace parse
