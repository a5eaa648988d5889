// The table-service client against dynalite, started for this test executable.

#include <gtest/gtest.h>

#include "dynamodb/client.h"
#include "tests/support/local_stack.h"
#include "tests/support/net_rig.h"

namespace dynamodb {
namespace {

using testing_support::LocalStack;
using testing_support::NetRig;

struct ClientDynaliteTest : ::testing::Test {
  // One service for the whole suite, started before its first test and stopped after its last.
  // Records written by one test are still there for the next, so the tests use keys of their own.
  static inline LocalStack* stack = nullptr;
  static void SetUpTestSuite() { stack = new LocalStack(); }
  static void TearDownTestSuite() {
    delete stack;
    stack = nullptr;
  }

  NetRig rig;
  // Uses the rig's http and timers, so it must stay declared after the rig to be destroyed before
  // it.
  std::unique_ptr<Client> client;

  void SetUp() override {
    // An ASSERT that fails in SetUp also skips the test body, so no test runs against a service
    // that did not start.
    ASSERT_TRUE(stack->ok()) << stack->error();
    ClientSettings settings;
    settings.endpoint = stack->setting("tableServiceEndpoint");
    client = std::make_unique<Client>(rig.http, rig.timers, settings);
    // The credentials and region come from the stack as well, and are given to the client before
    // any request is made.
    client->init({stack->setting("awsddbAccessKeyId"), stack->setting("awsddbSecret"),
                  stack->setting("awsddbRegion")});
  }

  // Turns the callback-style request into a plain call: it sends the request, drives the rig until
  // the callback has stored an event, and returns that event. If none arrives, a failure is
  // recorded and an empty event comes back, so callers should check the fields before reading
  // them.
  ResponseEvent call(const std::string& op, const Json& params) {
    std::optional<ResponseEvent> got;
    int calls = 0;
    client->request(op, params, [&](const ResponseEvent& e) {
      got = e;
      ++calls;
    });
    EXPECT_TRUE(rig.drive([&] { return got.has_value(); }));
    // The callback has to come exactly once; a second call during the drive would overwrite the
    // event unnoticed.
    EXPECT_EQ(calls, 1);
    return got.value_or(ResponseEvent{});
  }

  // A partition of "Globals" that no other test touches.
  static Json globalsQuery(const std::string& app) {
    // Names the partition key alone, so the query returns the records of all platforms for this
    // app, ordered by platform.
    return {{"TableName", "Globals"},
            {"KeyConditionExpression", "appname = :var1 "},
            {"ExpressionAttributeValues", {{":var1", S(app)}}}};
  }
};

TEST_F(ClientDynaliteTest, QueryForAbsentKeyCountsNoElements) {
  const auto e = call("Query", {{"TableName", "Users"},
                                {"KeyConditionExpression", "username = :var1 "},
                                {"ExpressionAttributeValues", {{":var1", S("+000nobody")}}}});
  EXPECT_FALSE(e.error) << e.error.value_or("");
  // Finding nothing is not an error: the result is present and counts no elements, and there is no
  // key to continue from.
  ASSERT_TRUE(e.result);
  EXPECT_EQ(countElements(*e.result), 0u);
  EXPECT_FALSE(e.lastevaluatedkey);
}

TEST_F(ClientDynaliteTest, PutThenQueryGivesPlainRecordsInOrder) {
  const std::string app = "test.query.order";
  // Written in the opposite of sort order, "Android" before "Amazon", so that getting them back in
  // the order they were put would fail the test.
  for (const char* platform : {"Android", "Amazon"}) {
    const Json item = {{"appname", S(app)},
                       {"platform", S(platform)},
                       {"n", {{"N", "42"}}},
                       {"big", {{"N", "9007199254740993"}}},
                       {"s", S("abc")},
                       {"flag", BOOL(true)},
                       {"m", {{"M", {{"inner", {{"N", "7"}}}}}}},
                       {"ns", {{"NS", {"1", "2"}}}}};
    const auto put = call("PutItem", {{"TableName", "Globals"}, {"Item", item}});
    EXPECT_FALSE(put.error) << put.error.value_or("");
    // A successful put gives an empty object, not a missing result.
    EXPECT_EQ(put.result, Json::object());
  }
  const auto e = call("Query", globalsQuery(app));
  ASSERT_FALSE(e.error) << *e.error;
  ASSERT_EQ(countElements(*e.result), 2u);
  const Json& first = (*e.result)[0];
  EXPECT_EQ(first["platform"], "Amazon");  // the service's order (sort key)
  EXPECT_EQ((*e.result)[1]["platform"], "Android");
  EXPECT_EQ(first["n"], 42);
  EXPECT_TRUE(first["n"].is_number_integer());
  // 2^53 + 1 has no exact double, so this fails if any step on the way to the service and back
  // goes through one.
  EXPECT_EQ(first["big"].get<std::int64_t>(), 9007199254740993);
  EXPECT_EQ(first["s"], "abc");
  EXPECT_EQ(first["flag"], true);
  EXPECT_EQ(first["m"], Json::parse(R"({"inner":{"N":"7"}})"));  // M keeps its typed members
  ASSERT_TRUE(first["ns"].is_array());
  for (const Json& v : first["ns"]) EXPECT_TRUE(v.is_string());  // NS stays text
}

TEST_F(ClientDynaliteTest, ContinuationKeyPassesBackUnchanged) {
  const std::string app = "test.query.paging";
  for (const char* platform : {"Android", "iOS"})
    call("PutItem",
         {{"TableName", "Globals"}, {"Item", {{"appname", S(app)}, {"platform", S(platform)}}}});
  // The same query object serves both pages; only Limit and the start key are added to it.
  Json q = globalsQuery(app);
  q["Limit"] = 1;  // the only way to make dynalite page a small table
  const auto page1 = call("Query", q);
  ASSERT_FALSE(page1.error) << *page1.error;
  ASSERT_TRUE(page1.lastevaluatedkey);
  // Unlike the records, this key keeps its typed form, because it goes back to the service as it
  // is in ExclusiveStartKey.
  EXPECT_EQ(*page1.lastevaluatedkey,
            Json::parse(R"({"appname":{"S":"test.query.paging"},"platform":{"S":"Android"}})"));
  q["ExclusiveStartKey"] = *page1.lastevaluatedkey;
  const auto page2 = call("Query", q);
  ASSERT_FALSE(page2.error) << *page2.error;
  ASSERT_EQ(countElements(*page2.result), 1u);
  // Uppercase sorts before lowercase, so "Android" filled the first page and "iOS" is what
  // remains.
  EXPECT_EQ((*page2.result)[0]["platform"], "iOS");
}

TEST_F(ClientDynaliteTest, GetItemOfMissingKeyIsAnEmptyRecord) {
  const auto e = call("GetItem", {{"TableName", "Users"}, {"Key", {{"username", S("+0none")}}}});
  EXPECT_FALSE(e.error);
  // A missing record shows as an empty object with no error, so callers have to look for the
  // fields they need rather than for a result.
  EXPECT_EQ(e.result, Json::object());
}

TEST_F(ClientDynaliteTest, ConditionalUpdateOfMissingRecordFails) {
  // The condition is what makes this fail: without one, UpdateItem creates a record that does not
  // exist. No record has this key, so username cannot equal :var1.
  const auto e = call(
      "UpdateItem",
      {{"TableName", "Users"},
       {"Key", {{"username", S("+0missing")}}},
       {"ConditionExpression", "username = :var1 "},
       {"UpdateExpression", "SET otp = :var2 "},
       {"ExpressionAttributeValues", {{":var1", S("+0missing")}, {":var2", N(std::int64_t{1234})}}},
       {"ReturnValues", "ALL_NEW"}});
  EXPECT_EQ(e.error.value_or(""), "The conditional request failed");
  EXPECT_FALSE(e.result);
}

TEST_F(ClientDynaliteTest, UpdateAndDeleteResults) {
  // otp starts as text and the update below makes it a number, so the test also sees the type
  // change.
  call("PutItem", {{"TableName", "Users"}, {"Item", {{"username", S("+0upd")}, {"otp", S("1")}}}});
  const auto upd =
      call("UpdateItem", {{"TableName", "Users"},
                          {"Key", {{"username", S("+0upd")}}},
                          {"UpdateExpression", "SET otp = :var1 "},
                          {"ExpressionAttributeValues", {{":var1", N(std::int64_t{0})}}},
                          {"ReturnValues", "ALL_NEW"}});
  ASSERT_FALSE(upd.error) << *upd.error;
  // ALL_NEW returns the whole record after the update, including the untouched username, and it is
  // flattened as query records are.
  EXPECT_EQ(upd.result, Json::parse(R"({"username":"+0upd","otp":0})"));
  const auto del =
      call("DeleteItem", {{"TableName", "Users"}, {"Key", {{"username", S("+0upd")}}}});
  EXPECT_FALSE(del.error);
  EXPECT_FALSE(del.result);  // DeleteItem gives no result
  // Reading the record again shows that it is gone, which the empty delete result alone would not
  // prove.
  EXPECT_EQ(call("GetItem", {{"TableName", "Users"}, {"Key", {{"username", S("+0upd")}}}}).result,
            Json::object());
}

}  // namespace
}  // namespace dynamodb
