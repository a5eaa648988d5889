// The back-end client against two scripted stubs on 127.0.0.1 (table service and server
// time): what each operation sends, checked by meaning, and what it does with the answers.

#include "parse/backend_client.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "parse/server_time.h"
#include "tests/support/http_stub.h"
#include "tests/support/net_rig.h"

namespace parse {
namespace {

using testing_support::HttpStub;
using testing_support::NetRig;
using testing_support::StubReply;
using testing_support::StubRequest;

// Fixed device clock, handed to the client in makeBackend. It differs from the 2 that the stubbed
// server time yields, so a createdAt of 1234567 can only have come from the device.
constexpr std::int64_t kDeviceSeconds = 1234567;

// The HTTP status stays 200 whatever the body says, so a case with statusCode 500 tests the field
// inside the body and not the transport status.
StubReply timeReply(const std::string& body) {
  return StubReply{200, {}, body};
}

// One request as the table stub received it: op is what follows the first dot of the X-Amz-Target
// header, body is the parsed JSON.
struct Sent {
  std::string op;
  Json body;
};

// Clauses "name = :varN" of an expression, mapped name -> placeholder.
std::map<std::string, std::string> clauses(const std::string& expr) {
  std::map<std::string, std::string> out;
  // Matches plain equality only. In "appname = :var1  AND platform >= :var2" it finds appname and
  // passes over platform, so the other comparisons are checked as whole strings.
  static const std::regex clause(R"((\w+) = (:var\d+))");
  for (std::sregex_iterator it(expr.begin(), expr.end(), clause), end; it != end; ++it)
    out[(*it)[1]] = (*it)[2];
  return out;
}

// Members are destroyed in reverse order, so the backend goes before the table client it was built
// on, and both go before the stubs and the rig.
struct BackendStubTest : ::testing::Test {
  NetRig rig;
  HttpStub tableStub;
  // The body counts milliseconds. 1001 lies one past a whole second, so rounding up gives 2 where
  // cutting off would give 1, and the tests can tell the two apart.
  HttpStub timeStub{
      [](const StubRequest&) { return timeReply(R"({"statusCode":200,"body":1001})"); }};
  std::unique_ptr<dynamodb::Client> tables;
  std::unique_ptr<BackendClient> backend;
  std::vector<dynamodb::ResponseEvent> events;

  void SetUp() override {
    // The table stub answers each operation with an empty success, echoing a Query's Key.
    tableStub.setHandler([](const StubRequest& r) {
      // If the header has no dot, find gives npos, and npos + 1 wraps to 0, so the header is kept
      // whole.
      const std::string op =
          r.header("X-Amz-Target").substr(r.header("X-Amz-Target").find('.') + 1);
      // One typed attribute, so that a test can see how the client hands Attributes on to its
      // callback.
      if (op == "UpdateItem") return StubReply{200, {}, R"({"Attributes":{"username":{"S":"u"}}})"};
      if (op == "Query") return StubReply{200, {}, R"({"Count":0,"Items":[]})"};
      return StubReply{200, {}, "{}"};
    });
    makeBackend(timeStub.origin() + "/token/qk-getservertime");
  }

  void makeBackend(const std::string& timeUrl) {
    // On a second call the old backend must go first: assigning tables below destroys the client
    // that backend was built on.
    backend.reset();
    dynamodb::ClientSettings ts;
    ts.endpoint = tableStub.origin();
    tables = std::make_unique<dynamodb::Client>(rig.http, rig.timers, ts);
    BackendClientSettings bs;
    bs.serverTimeUrl = timeUrl;
    // Short enough that the reply delayed by 1500 in the slow case misses it, and well inside the
    // 5000 that settle waits for the callback.
    bs.serverTimeTimeoutMs = 300;
    bs.deviceId = "device-under-test";
    bs.deviceSeconds = [] { return kDeviceSeconds; };
    backend = std::make_unique<BackendClient>(rig.http, *tables, bs);
    backend->init({"app", "key", true, "AKIDSTUBTEST00000000",
                   "stubsecretstubsecretstubsecretstubsecret", "ap-southeast-1"});
  }

  // Every recorded operation of a test appends to the same list, in the order the callbacks run,
  // which need not be the order of the calls.
  BackendClient::Callback record() {
    return [this](const dynamodb::ResponseEvent& e) { events.push_back(e); };
  }

  // Waits for `n` callbacks, then a little more so extra requests or callbacks would show.
  void settle(std::size_t n = 1) {
    // n is the total since the test began, because events is not cleared between operations: after
    // a second operation a test calls settle(2).
    ASSERT_TRUE(rig.drive([&] { return events.size() >= n; }, 5000));
    rig.drive([] { return false; }, 100);
    EXPECT_EQ(events.size(), n);
  }

  // Rebuilt from the stub's whole log on each call, so indexes count from the start of the test
  // and back() is the latest request.
  std::vector<Sent> sent() const {
    std::vector<Sent> out;
    for (const auto& r : tableStub.requests()) {
      const std::string target = r.header("X-Amz-Target");
      out.push_back({target.substr(target.find('.') + 1), Json::parse(r.body)});
    }
    return out;
  }
};

TEST(ServerTime, SecondsFromAnswers) {
  struct Case {
    // A std::string with an explicit length keeps the NUL byte of the second case. A C string
    // would end there and hide the bracket that follows.
    std::string body;
    bool isError;
    std::optional<std::int64_t> seconds;
  };
  // Milliseconds become whole seconds, rounded up: 1000 gives 1, 1001 gives 2, 1700000000500 gives
  // 1700000001, also when the number arrives as a string. A negative or missing number gives
  // nothing, and isError overrules a good body.
  const Case cases[] = {
      {R"({"statusCode":200,"body":1001})", false, 2},
      // Not the whole answer: the text after a NUL byte is part of it.
      {std::string(R"({"statusCode":200,"body":1001})") + std::string("\0]", 2), false,
       std::nullopt},
      {R"({"statusCode":200,"body":1001,"x":)" + std::string(1000, '[') + std::string(1000, ']') +
           "}",
       false, std::nullopt},
      {R"({"statusCode":200,"body":1000})", false, 1},
      {R"({"statusCode":200,"body":"1700000000500"})", false, 1700000001},
      {R"({"statusCode":200,"body":1700000000000.5})", false, 1700000001},
      {R"({"statusCode":500,"body":1001})", false, std::nullopt},
      {R"({"statusCode":200,"body":"x"})", false, std::nullopt},
      {R"({"statusCode":200})", false, std::nullopt},
      {R"({"statusCode":200,"body":-5})", false, std::nullopt},
      {"<html>", false, std::nullopt},
      {R"([200, 1001])", false, std::nullopt},
      {R"({"statusCode":200,"body":1001})", true, std::nullopt},
  };
  for (const Case& c : cases) {
    engine::HttpResponse r;
    // The same status for all cases, so that the outcome depends on isError and the body alone.
    r.status = 200;
    r.body = c.body;
    r.isError = c.isError;
    // The message is cut to 40 characters because one body holds 2000 brackets.
    EXPECT_EQ(serverTimeSeconds(r), c.seconds) << c.body.substr(0, 40);
  }
}

TEST_F(BackendStubTest, RegisterUserAsksServerTimeThenPutsTypedRecord) {
  // Strings, a number and a boolean, so that each typed form shows up in the request. createdAt is
  // left out on purpose: that is what makes the client ask for the server time first.
  const Json user = {{"username", "+911234567890"}, {"otp", 4821},
                     {"platform", "Android"},       {"appname", "com.quenlark.Fennick;;"},
                     {"objectId", "+911234567890"}, {"isVerified", false}};
  backend->registerUser(user, record());
  settle();
  ASSERT_EQ(timeStub.requestCount(), 1u);
  const StubRequest t = timeStub.requests()[0];
  EXPECT_EQ(t.method, "GET");
  EXPECT_EQ(t.target, "/token/qk-getservertime");
  EXPECT_TRUE(t.body.empty());
  ASSERT_EQ(t.headers.size(), 1u);  // Host only
  EXPECT_EQ(t.headers[0].first, "Host");

  const auto s = sent();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].op, "PutItem");
  // Numbers travel as text inside N, so 4821 becomes "4821". The added createdAt is the stub's
  // 1001 ms rounded up to 2. Comparing parsed JSON ignores spacing but still catches an extra or
  // missing member.
  EXPECT_EQ(s[0].body, Json::parse(R"({"TableName":"Users","Item":{
      "username":{"S":"+911234567890"},"otp":{"N":"4821"},"platform":{"S":"Android"},
      "appname":{"S":"com.quenlark.Fennick;;"},"objectId":{"S":"+911234567890"},
      "isVerified":{"BOOL":false},"createdAt":{"N":"2"}}})"));
  EXPECT_FALSE(events[0].error);
  // The stub's {} reaches the callback as an empty object, not as an absent result;
  // GetAndDeleteShapes shows the absent one for DeleteItem.
  EXPECT_EQ(events[0].result, Json::object());
}

TEST_F(BackendStubTest, UnusableServerTimeFallsBackToTheDeviceClock) {
  struct Case {
    const char* name;
    StubReply reply;
  };
  const Case cases[] = {
      {"statusCode 500", timeReply(R"({"statusCode":500,"body":1001})")},
      {"body not a number", timeReply(R"({"statusCode":200,"body":"x"})")},
      {"not JSON", timeReply("<html>gateway</html>")},
      {"too slow", StubReply{200, {}, R"({"statusCode":200,"body":1001})", 1500}},
  };
  // Running total of callbacks, since settle counts from the start of the test: 1 to 4 in the
  // loop, 5 for the closed port.
  std::size_t expected = 0;
  for (const Case& c : cases) {
    timeStub.setHandler([reply = c.reply](const StubRequest&) { return reply; });
    backend->createObject("Users", {{"username", c.name}, {"objectId", "x"}}, record());
    settle(++expected);
    EXPECT_EQ(sent().back().body["Item"]["createdAt"], Json::parse(R"({"N":"1234567"})")) << c.name;
  }
  // A closed port: the record is still written, with the device clock.
  HttpStub closed;
  // The stub is started only to get a port. Its address must be read before stop(), after which
  // nothing listens there.
  const std::string url = closed.origin() + "/qk-getservertime";
  closed.stop();
  // Replaces the client with one using the closed address. The table stub's log and the events
  // list carry on, so back() and the running total still hold.
  makeBackend(url);
  backend->createObject("Users", {{"username", "closed"}, {"objectId", "x"}}, record());
  settle(++expected);
  EXPECT_EQ(sent().back().body["Item"]["createdAt"], Json::parse(R"({"N":"1234567"})"));
}

TEST_F(BackendStubTest, GeneratedObjectIdsAreRandomAndKeepTheirForm) {
  backend->createObject("Users", {{"username", "a"}, {"createdAt", 5}}, record());
  backend->createObject("Users", {{"username", "b"}, {"createdAt", 5}}, record());
  settle(2);
  EXPECT_EQ(timeStub.requestCount(), 0u);  // createdAt given: no server-time request
  const auto s = sent();
  ASSERT_EQ(s.size(), 2u);
  const std::string a = s[0].body["Item"]["objectId"]["S"], b = s[1].body["Item"]["objectId"]["S"];
  EXPECT_EQ(a.size(), 28u);
  // 27 characters of the Base64 alphabet and one "=" make 28, the length Base64 gives for 20
  // bytes.
  EXPECT_TRUE(std::regex_match(a, std::regex(R"([A-Za-z0-9+/]{27}=)")));
  EXPECT_NE(a, b);  // same second, same device: still different
  EXPECT_EQ(s[0].body["Item"]["createdAt"], Json::parse(R"({"N":"5"})"));
}

TEST_F(BackendStubTest, SilentEndsSendNothingAndLogOneLine) {
  struct Case {
    const char* name;
    std::function<void(BackendClient&, BackendClient::Callback)> call;
  };
  // Each call must end on its own: no request to either stub, no callback, one line on stderr. A
  // caller waiting for the callback would wait forever.
  const Case cases[] = {
      {"list in a record",
       [](BackendClient& b, auto cb) {
         b.createObject("Users", {{"username", "x"}, {"tags", {1, 2}}}, cb);
       }},
      {"nested record",
       [](BackendClient& b, auto cb) {
         b.createObject("Users", {{"m", {{"a", 1}}}}, cb);
       }},
      {"boolean in where",
       [](BackendClient& b, auto cb) {
         b.getObjects("Users", {{"where", {{"username", true}}}}, cb);
       }},
      {"boolean in a key",
       [](BackendClient& b, auto cb) {
         b.getObject("Users", {{"username", false}}, cb);
       }},
      {"getobjects",
       [](BackendClient& b, auto cb) {
         // Through run this name ends without a request, although the method getObjects does send
         // a Query.
         b.run("getobjects", {{"class", "BooksTodPublished"}}, cb);
       }},
      {"unknown function",
       [](BackendClient& b, auto cb) { b.run("deleteall", Json::object(), cb); }},
      {"updateuser without otp",
       [](BackendClient& b, auto cb) {
         // An objectId alone is not enough. An otp of 0 does count as given, as
         // UpdateUserBuildsAConditionalUpdate shows.
         b.run("updateuser", {{"objectId", "+91"}}, cb);
       }},
      {"name that is not a plain name",
       [](BackendClient& b, auto cb) {
         // Names are written straight into the key condition, while values go separately behind
         // placeholders. A name that carries expression syntax would change the query's meaning,
         // so it must be refused.
         b.getObjects("Users", {{"where", {{"a = :x OR b", "1"}}}}, cb);
       }},
      {"unknown comparison",
       [](BackendClient& b, auto cb) {
         // The operation also becomes part of the expression text, as ">=" does in QueryShapes, so
         // an unknown one must not get through.
         b.getObjects(
             "Globals",
             {{"where", {{"appname", "a"}}},
              {"sortkey_comp", {{"key", "platform"}, {"operation", "<> 1 OR"}, {"val", "b"}}}},
             cb);
       }},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    c.call(*backend, record());
    // The predicate never holds, so the loop runs for the full time and a late request or callback
    // has a chance to show.
    rig.drive([] { return false; }, 300);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(events.empty()) << c.name;
    EXPECT_EQ(tableStub.requestCount() + timeStub.requestCount(), 0u) << c.name;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.name << ": " << log;
  }
}

TEST_F(BackendStubTest, QueryShapes) {
  // where + limit: no Limit; the continuation key passes through unchanged.
  const Json lek = Json::parse(R"({"appname":{"S":"a"},"platform":{"S":"Android"}})");
  backend->getObjects("Globals",
                      {{"where", {{"appname", "com.quenlark.Fennick"}, {"platform", "Android"}}},
                       {"limit", 1},
                       {"lastevaluatedkey", lek}},
                      record());
  // Settling after each query fixes the order in the stub's log, so s[0] to s[3] below match the
  // four calls.
  settle(1);
  backend->getObjects("Globals",
                      {{"where", {{"appname", "a"}}},
                       {"sortkey_comp", {{"key", "platform"}, {"operation", ">="}, {"val", "B"}}}},
                      record());
  settle(2);
  backend->getObjects("Globals",
                      {{"where", {{"appname", "a"}}},
                       {"sortkey_begins_with", {{"key", "platform"}, {"val", "And"}}}},
                      record());
  settle(3);
  backend->getObjects("BookIndex",
                      {{"where", {{"class", "x"}}},
                       {"sortkey_between", {{"key", "index"}, {"val1", 10}, {"val2", 20}}}},
                      record());
  settle(4);

  auto s = sent();
  ASSERT_EQ(s.size(), 4u);
  std::map<std::string, Json> byExpr;
  for (const auto& q : s) {
    EXPECT_EQ(q.op, "Query");
    EXPECT_FALSE(q.body.contains("Limit"));
  }
  const Json& first = s[0].body;
  const std::string kce = first["KeyConditionExpression"];
  // Either order of the two where clauses is accepted. Each clause ends in a space and the joiner
  // starts with one, hence the double space before AND.
  EXPECT_TRUE(kce == "appname = :var1  AND platform = :var2 " ||
              kce == "platform = :var1  AND appname = :var2 ")
      << kce;
  // Since the order is open, each value is looked up through the placeholder its name received,
  // which may be :var1 or :var2.
  const auto c = clauses(kce);
  EXPECT_EQ(first["ExpressionAttributeValues"][c.at("appname")],
            Json::parse(R"({"S":"com.quenlark.Fennick"})"));
  EXPECT_EQ(first["ExpressionAttributeValues"][c.at("platform")],
            Json::parse(R"({"S":"Android"})"));
  EXPECT_EQ(first["ExclusiveStartKey"], lek);

  // Placeholders for the sort key carry on after the where clauses: one clause takes :var1, so a
  // comparison gets :var2 and BETWEEN gets :var2 and :var3. The spaces are part of the compared
  // text.
  EXPECT_EQ(s[1].body["KeyConditionExpression"], "appname = :var1  AND platform >= :var2  ");
  EXPECT_EQ(s[2].body["KeyConditionExpression"],
            "appname = :var1  AND begins_with( platform, :var2 ) ");
  EXPECT_EQ(s[3].body["KeyConditionExpression"],
            "class = :var1  AND index BETWEEN  :var2 AND  :var3 ");
  EXPECT_EQ(s[3].body["ExpressionAttributeValues"],
            Json::parse(R"({":var1":{"S":"x"},":var2":{"N":"10"},":var3":{"N":"20"}})"));
  for (const auto& e : events) {
    ASSERT_TRUE(e.result);
    EXPECT_EQ(dynamodb::countElements(*e.result), 0u);
  }
}

TEST_F(BackendStubTest, GetUsersPrefersTheNewName) {
  // With both names given, newusername supplies the value, but the condition is still on the
  // username attribute.
  backend->run("getusers", {{"newusername", "+91new"}, {"username", "+91old"}}, record());
  settle(1);
  backend->run("getusers", {{"username", "+91old"}}, record());
  settle(2);
  const auto s = sent();
  ASSERT_EQ(s.size(), 2u);
  for (const auto& q : s) {
    EXPECT_EQ(q.body["TableName"], "Users");
    EXPECT_EQ(q.body["KeyConditionExpression"], "username = :var1 ");
  }
  EXPECT_EQ(s[0].body["ExpressionAttributeValues"][":var1"]["S"], "+91new");
  EXPECT_EQ(s[1].body["ExpressionAttributeValues"][":var1"]["S"], "+91old");
}

TEST_F(BackendStubTest, UpdateUserBuildsAConditionalUpdate) {
  backend->run("updateuser", {{"objectId", "+91555"}, {"otp", "4821"}}, record());
  settle();
  backend->run("updateuser",
               {{"objectId", "+91555"}, {"otp", 0}, {"appname", "com.quenlark.Fennick;;"}},
               record());
  settle(2);
  EXPECT_EQ(timeStub.requestCount(), 2u);
  const auto s = sent();
  ASSERT_EQ(s.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const Json& b = s[i].body;
    EXPECT_EQ(s[i].op, "UpdateItem");
    EXPECT_EQ(b["TableName"], "Users");
    EXPECT_EQ(b["Key"], Json::parse(R"({"username":{"S":"+91555"}})"));
    // The condition repeats the key's value, so only an existing record is changed. Without it,
    // UpdateItem would create a record for an unknown key.
    EXPECT_EQ(b["ConditionExpression"], "username = :var1 ");
    EXPECT_EQ(b["ReturnValues"], "ALL_NEW");
    const Json& v = b["ExpressionAttributeValues"];
    EXPECT_EQ(v[":var1"], Json::parse(R"({"S":"+91555"})"));

    const std::string set = b["UpdateExpression"];
    ASSERT_TRUE(set.starts_with("SET ")) << set;
    const auto c = clauses(set);
    ASSERT_EQ(c.size(), i == 0 ? 2u : 3u) << set;
    std::set<std::string> numbers;
    for (const auto& [name, ph] : c) numbers.insert(ph);
    const std::set<std::string> two{":var2", ":var3"}, three{":var2", ":var3", ":var4"};
    // The clauses may come in any order, but their placeholders must run from :var2 without a gap,
    // as :var1 belongs to the condition.
    EXPECT_EQ(numbers, i == 0 ? two : three);
    EXPECT_EQ(v[c.at("updatedAt")], Json::parse(R"({"N":"2"})"));  // 1001 ms -> 2 s
    // The type follows the argument: the string "4821" stays S, the number 0 becomes N.
    EXPECT_EQ(v[c.at("otp")],
              i == 0 ? Json::parse(R"({"S":"4821"})") : Json::parse(R"({"N":"0"})"));
    if (i == 1) {
      EXPECT_EQ(v[c.at("appname")], Json::parse(R"({"S":"com.quenlark.Fennick;;"})"));
    }
    // Clauses are written "name = :varN " and joined by " , ".
    EXPECT_TRUE(std::regex_match(set, std::regex(R"(SET \w+ = :var\d+ ( , \w+ = :var\d+ )*)")))
        << set;
  }
  // The typed {"S":"u"} arrives as a plain value, without the Attributes wrapper.
  EXPECT_EQ(events[0].result, Json::parse(R"({"username":"u"})"));
}

TEST_F(BackendStubTest, GetAndDeleteShapes) {
  backend->getObject("Users", {{"username", "+91a"}}, record());
  backend->deleteObject("Globals", {{"appname", "a"}, {"platform", "iOS"}}, record());
  settle(2);
  const auto s = sent();
  ASSERT_EQ(s.size(), 2u);
  // Both requests are started before the one settle, so they are looked up by operation and not by
  // position.
  std::map<std::string, Json> byOp;
  for (const auto& q : s) byOp[q.op] = q.body;
  EXPECT_EQ(byOp.at("GetItem"),
            Json::parse(R"({"TableName":"Users","Key":{"username":{"S":"+91a"}}})"));
  EXPECT_EQ(
      byOp.at("DeleteItem"),
      Json::parse(R"({"TableName":"Globals","Key":{"appname":{"S":"a"},"platform":{"S":"iOS"}}})"));
  // Only the DeleteItem's event comes without a result.
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const auto& e) { return !e.result; }),
            1);
}

}  // namespace
}  // namespace parse
