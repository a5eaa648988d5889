// The table-service client against a scripted stub on 127.0.0.1: request shape, signature,
// retries and the handling of every kind of answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "dynamodb/client.h"
#include "dynamodb/sigv4_signer.h"
#include "engine/crypto/digest.h"
#include "tests/support/http_stub.h"
#include "tests/support/net_rig.h"

namespace dynamodb {
namespace {

using testing_support::HttpStub;
using testing_support::NetRig;
using testing_support::StubReply;
using testing_support::StubRequest;

// The log test searches captured output for these two strings, so they must stay distinctive
// enough not to turn up in ordinary log text.
constexpr const char* kKey = "AKIDSTUBTEST00000000";
constexpr const char* kSecret = "stubsecretstubsecretstubsecretstubsecret";

// The content type is the same even when the body is not JSON, so a case that sends HTML or plain
// text tests how the body is read, not how the header is read.
StubReply jsonReply(int status, const std::string& body) {
  return StubReply{status, {{"Content-Type", "application/x-amz-json-1.0"}}, body};
}
// The status is 400, the same as for a validation error, so the client can tell that this answer
// may be retried only from the type name after the '#'.
StubReply throttled() {
  return jsonReply(400, R"({"__type":"com.amazonaws.dynamodb.v20120810#ThrottlingException",)"
                        R"("message":"Rate of requests exceeds the allowed throughput."})");
}

// Members are destroyed in reverse order, so `client` goes before the stub and before the rig
// whose http and timers it was built on. Keep `client` declared after both.
struct ClientStubTest : ::testing::Test {
  NetRig rig;
  HttpStub stub;
  std::unique_ptr<Client> client;
  std::vector<ResponseEvent> events;

  void SetUp() override { makeClient(30000); }

  // Replaces the current client, so a test can call it again for a different timeout. init()
  // supplies the credentials and region and has to come before the first request.
  void makeClient(double timeoutMs) {
    ClientSettings settings;
    settings.endpoint = stub.origin();
    settings.timeoutMs = timeoutMs;
    client = std::make_unique<Client>(rig.http, rig.timers, settings);
    client->init({kKey, kSecret, "ap-southeast-1"});
  }

  // Replies in turn from `script`; the last one repeats.
  void script(std::vector<StubReply> replies) {
    // The handler outlives this call, so it shares ownership of the replies. The index is clamped
    // to the last entry: with two replies, requests 0, 1, 2 get replies 0, 1, 1. The list must not
    // be empty, because size() - 1 would then wrap round.
    auto shared = std::make_shared<std::vector<StubReply>>(std::move(replies));
    stub.setHandler([shared](const StubRequest& r) {
      return (*shared)[std::min<std::size_t>(std::size_t(r.index), shared->size() - 1)];
    });
  }

  Client::Callback record() {
    return [this](const ResponseEvent& e) { events.push_back(e); };
  }

  // Runs until every request has called back, then a little longer so a second callback
  // or a stray retry would show.
  void settle(double maxVirtualMs = 60000) {
    // A failed ASSERT here returns from settle() and not from the test, so tests still check the
    // number of events afterwards.
    ASSERT_TRUE(rig.drive([&] { return client->pendingCount() == 0; }, maxVirtualMs));
    // The condition is never true, so this runs out its 200 ms. That is longer than the first
    // retry wait of 50 ms, which gives a wrong first retry time to show.
    rig.drive([] { return false; }, 200);
  }
};

TEST_F(ClientStubTest, RequestIsSignedOverExactlyTheFourHeaders) {
  script({jsonReply(200, R"({"Item":{"username":{"S":"+911234567890"}}})")});
  const Json params = {{"TableName", "Users"}, {"Key", {{"username", S("+911234567890")}}}};
  client->request("GetItem", params, record());
  settle();
  ASSERT_EQ(stub.requestCount(), 1u);
  // Taken by value, so the request stays valid whatever requests() returns.
  const StubRequest r = stub.requests()[0];

  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.target, "/");
  // Exactly these headers, nothing of the network layer's own (it places Host first).
  std::vector<std::string> names;
  // Sorting makes the check independent of header order, while comparing whole vectors still
  // catches a header that is missing, added or sent twice.
  for (const auto& [n, v] : r.headers) names.push_back(n);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"Accept-Encoding", "Authorization", "Content-Length",
                                      "Content-Type", "Host", "X-Amz-Date", "X-Amz-Target"}));
  EXPECT_EQ(r.header("Host"), stub.hostHeader());  // the port is part of the signed host
  EXPECT_EQ(r.header("Content-Type"), kContentType);
  EXPECT_EQ(r.header("X-Amz-Target"), "DynamoDB_20120810.GetItem");
  EXPECT_EQ(r.header("Accept-Encoding"), "application/json");
  EXPECT_EQ(r.header("Content-Length"), std::to_string(r.body.size()));
  EXPECT_EQ(Json::parse(r.body), params);

  // The signature verifies over what actually arrived.
  SigV4Input in;
  // The values come from the received request and not from the client's settings, so a header
  // changed on its way would alter the result. Accept-Encoding and Content-Length are sent but not
  // signed, so they are left out. The method keeps the SigV4Input default, which must therefore
  // match what the client signed.
  in.headers = {{"content-type", r.header("Content-Type")},
                {"host", r.header("Host")},
                {"x-amz-date", r.header("X-Amz-Date")},
                {"x-amz-target", r.header("X-Amz-Target")}};
  // Hashes the received bytes. Parsing the body and dumping it again could change its spacing or
  // key order, and with that the hash.
  in.payloadHashHex = engine::sha256Hex(r.body);
  in.amzDate = r.header("X-Amz-Date");
  in.region = "ap-southeast-1";
  in.service = "dynamodb";
  in.accessKeyId = kKey;
  in.secretKey = kSecret;
  EXPECT_EQ(r.header("Authorization"), signV4(in).authorization);
  // Matching from "SignedHeaders=" up to the closing comma pins both ends of the list, so a fifth
  // signed header would fail wherever it was placed.
  EXPECT_NE(r.header("Authorization")
                .find("SignedHeaders=content-type;host;x-amz-date;"
                      "x-amz-target,"),
            std::string::npos);

  ASSERT_EQ(events.size(), 1u);
  // The "Item" wrapper is gone and the typed value {"S": "..."} has become a plain string.
  EXPECT_EQ(events[0].result, Json::parse(R"({"username":"+911234567890"})"));
}

TEST_F(ClientStubTest, ThrottledRequestIsResentByteForByte50msLater) {
  script({throttled(), jsonReply(200, R"({"Item":{"n":{"N":"42"}}})")});
  client->request("GetItem", {{"TableName", "Users"}}, record());
  // Until the throttle answer is handled, with the virtual clock held.
  ASSERT_TRUE(
      rig.drive([&] { return stub.requestCount() == 1 && rig.http.activeCount() == 0; }, 0));
  // The drive above had a budget of 0 virtual ms, so this is the moment at which the retry wait
  // began.
  const double answeredAt = rig.clock.nowMs();
  // 49 ms and then 1 ms test both sides of the limit: nothing may go out at 49, and the resend is
  // due at 50.
  rig.clock.advance(49);
  // Traffic to the stub takes real time, so the test idles for 60 real ms with the virtual clock
  // held. Without this pause an early resend might not have arrived yet and would be missed.
  rig.idleRealMs(60);
  EXPECT_EQ(stub.requestCount(), 1u) << "retried before 50 ms";
  rig.clock.advance(1);
  // A negative value means that no resend has been seen. The frame hook fills it in once, so later
  // frames cannot overwrite the first sighting.
  double sentAt = -1;
  ASSERT_TRUE(rig.drive([&] { return !events.empty(); }, 1000,
                        [&] {
                          // The resend may be answered within the frame that sent it; the
                          // clock only moves between frames, so either sign dates the send.
                          const bool sent = rig.http.activeCount() > 0 || stub.requestCount() >= 2;
                          if (sentAt < 0 && sent) sentAt = rig.clock.nowMs();
                        }));
  EXPECT_DOUBLE_EQ(sentAt - answeredAt, 50);
  settle();

  const auto reqs = stub.requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[1].raw, reqs[0].raw);  // same signature, same time stamp, same body
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(events[0].error);
  // A number arrives as the string "42" under "N" and is handed over as the JSON number 42.
  EXPECT_EQ(events[0].result, Json::parse(R"({"n":42})"));
}

TEST_F(ClientStubTest, OverlappingRequestsKeepTheirOwnState) {
  // The first request (a Query) is throttled once; the second (a GetItem) is not.
  std::atomic<int> queries{0};
  stub.setHandler([&](const StubRequest& r) {
    const Json body = Json::parse(r.body);
    // The counter is touched only for a Query, thanks to the short circuit, so a GetItem arriving
    // first cannot use up the single throttle.
    if (r.header("X-Amz-Target").ends_with(".Query") && queries++ == 0) return throttled();
    // One body serves both actions by echoing the key as "Items" and as "Item". For the key
    // {"k":{"S":"first"}} the Query yields [{"k":"first"}], and a GetItem would yield the bare
    // object. A mix-up between the requests would show as the wrong name under "k".
    return jsonReply(200,
                     Json{{"Count", 1}, {"Items", {body["Key"]}}, {"Item", body["Key"]}}.dump());
  });
  std::vector<std::pair<std::string, ResponseEvent>> got;
  auto tagged = [&](std::string tag) {
    // The tag is captured by value because the parameter of the outer lambda is gone by the time
    // the answer arrives.
    return [&got, tag](const ResponseEvent& e) { got.emplace_back(tag, e); };
  };
  client->request("Query", {{"TableName", "T"}, {"Key", {{"k", S("first")}}}}, tagged("first"));
  client->request("GetItem", {{"TableName", "T"}, {"Key", {{"k", S("second")}}}}, tagged("second"));
  settle();

  const auto reqs = stub.requests();
  // Two originals and one retry.
  ASSERT_EQ(reqs.size(), 3u);
  // Arrival order is not assumed, so the retried pair is found by its target header. The pointer
  // goes into `reqs`, which does not change after this.
  const StubRequest* firstOriginal = nullptr;
  for (const auto& r : reqs)
    if (r.header("X-Amz-Target").ends_with(".Query")) {
      if (!firstOriginal) {
        firstOriginal = &r;
      } else {
        EXPECT_EQ(r.raw, firstOriginal->raw);  // the retry is the first request's own bytes
      }
    }
  ASSERT_EQ(got.size(), 2u);
  for (const auto& [tag, e] : got) {
    ASSERT_TRUE(e.result) << tag;
    const Json record = tag == "first" ? (*e.result)[0] : *e.result;
    EXPECT_EQ(record["k"], tag);
  }
}

// {"L":[{"L":[ ... {"S":"x"} ... ]}]} with `levels` lists.
std::string deepList(int levels) {
  std::string out;
  for (int i = 0; i < levels; ++i) out += R"({"L":[)";
  out += R"({"S":"x"})";
  for (int i = 0; i < levels; ++i) out += "]}";
  return out;
}

TEST_F(ClientStubTest, AnswerTable) {
  struct Case {
    const char* name;
    std::vector<StubReply> replies;
    std::size_t attempts;
    const char* error;  // nullptr: success expected
  };
  const std::string ok = R"({"Item":{"a":{"S":"x"}}})";
  const Case cases[] = {
      {"500 retried", {jsonReply(500, R"({"message":"boom"})"), jsonReply(200, ok)}, 2, nullptr},
      {"503 retried", {jsonReply(503, "{}"), jsonReply(200, ok)}, 2, nullptr},
      {"503 not JSON still retried",
       {jsonReply(503, "<html>busy</html>"), jsonReply(200, ok)},
       2,
       nullptr},
      {"throughput exceeded retried",
       {jsonReply(400, R"({"__type":"x#ProvisionedThroughputExceededException"})"),
        jsonReply(200, ok)},
       2,
       nullptr},
      {"502 not retried", {jsonReply(502, R"({"message":"bad gateway"})")}, 1, "bad gateway"},
      {"502 not JSON",
       {jsonReply(502, "<html>proxy</html>")},
       1,
       "The table service answered HTTP 502"},
      {"validation error",
       {jsonReply(
           400,
           R"({"__type":"com.amazon.coral.validate#ValidationException","message":"bad key"})")},
       1,
       "bad key"},
      {"Message before message",
       {jsonReply(
           400,
           R"({"__type":"x#ConditionalCheckFailedException","Message":"upper","message":"lower"})")},
       1,
       "upper"},
      {"error without message",
       {jsonReply(400,
                  R"({"__type":"com.amazonaws.dynamodb.v20120810#ResourceNotFoundException"})")},
       1,
       "The table service answered HTTP 400 ResourceNotFoundException"},
      {"200 not JSON",
       {jsonReply(200, "not json")},
       1,
       "The table service sent an answer that is not JSON (HTTP 200)"},
      // Flattening and copying this one would overflow the stack.
      {"200 nested too deeply (400 KB)",
       {jsonReply(200, R"({"Item":{"a":)" + deepList(50000) + "}}")},
       1,
       "The table service sent an answer that is not JSON (HTTP 200)"},
      {"200 with a NUL byte after the answer",
       {jsonReply(200, ok + std::string("\0{", 2))},
       1,
       "The table service sent an answer that is not JSON (HTTP 200)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpStub fresh;
    auto replies = std::make_shared<std::vector<StubReply>>(c.replies);
    fresh.setHandler([replies](const StubRequest& r) {
      return (*replies)[std::min<std::size_t>(std::size_t(r.index), replies->size() - 1)];
    });
    ClientSettings settings;
    settings.endpoint = fresh.origin();
    Client local(rig.http, rig.timers, settings);
    local.init({kKey, kSecret, "ap-southeast-1"});
    std::vector<ResponseEvent> got;
    local.request("GetItem", {{"TableName", "T"}},
                  [&](const ResponseEvent& e) { got.push_back(e); });
    ASSERT_TRUE(rig.drive([&] { return local.pendingCount() == 0; }));
    rig.drive([] { return false; }, 200);
    EXPECT_EQ(fresh.requestCount(), c.attempts);
    ASSERT_EQ(got.size(), 1u);
    if (c.error) {
      EXPECT_EQ(got[0].error.value_or("<none>"), c.error);
      EXPECT_FALSE(got[0].result);
    } else {
      EXPECT_FALSE(got[0].error) << *got[0].error;
      EXPECT_EQ(got[0].result, Json::parse(R"({"a":"x"})"));
    }
  }
}

TEST_F(ClientStubTest, TenthRetryableAnswerEndsWithOneCallback) {
  script({jsonReply(503, R"({"message":"unavailable"})")});
  std::vector<double> sentAt;
  std::size_t lastCount = 0;
  client->request("PutItem", {{"TableName", "T"}}, record());
  // The hook runs with the frames and notes the virtual time whenever the stub's count has grown.
  // The differences between those times are the retry waits.
  ASSERT_TRUE(rig.drive([&] { return client->pendingCount() == 0; }, 60000,
                        [&] {
                          if (stub.requestCount() != lastCount) {
                            lastCount = stub.requestCount();
                            sentAt.push_back(rig.clock.nowMs());
                          }
                        }));
  // One more doubling would give a wait of 25600 ms, so 30000 ms is long enough to reveal an
  // eleventh request.
  rig.drive([] { return false; }, 30000);  // nothing more happens, however long we wait

  EXPECT_EQ(stub.requestCount(), 10u);
  std::vector<double> waits;
  for (std::size_t i = 1; i < sentAt.size(); ++i) waits.push_back(sentAt[i] - sentAt[i - 1]);
  // Ten requests have nine waits between them, each double the one before. They add up to 25550
  // ms, well inside the 60000 ms allowed above.
  EXPECT_EQ(waits, (std::vector<double>{50, 100, 200, 400, 800, 1600, 3200, 6400, 12800}));
  ASSERT_EQ(events.size(), 1u);
  ASSERT_TRUE(events[0].error);
  EXPECT_EQ(*events[0].error, "The table service did not answer after retries (HTTP 503)");
  // Catches a retry or timeout timer left armed after the request has ended.
  EXPECT_EQ(rig.timers.pendingCount(), 0u);
}

TEST_F(ClientStubTest, NetworkFailures) {
  // Must come before the request, since it replaces the client from SetUp(). The 200 ms limit runs
  // out long before the stub's 2000 ms delay.
  makeClient(200);
  script({StubReply{200, {}, "{}", 2000}});  // answers far too late
  client->request("GetItem", {{"TableName", "T"}}, record());
  settle();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].error.value_or(""), "The request timed out.");
  EXPECT_TRUE(events[0].http.isError);
  EXPECT_EQ(stub.requestCount(), 1u);  // a network failure is not retried

  // A refused connection passes the network layer's own text.
  HttpStub closed;
  ClientSettings settings;
  // The origin is read while the stub is still running. Stopping it afterwards leaves an address
  // at which nothing listens any more.
  settings.endpoint = closed.origin();
  closed.stop();
  Client refused(rig.http, rig.timers, settings);
  refused.init({kKey, kSecret, "ap-southeast-1"});
  std::vector<ResponseEvent> got;
  refused.request("GetItem", {{"TableName", "T"}},
                  [&](const ResponseEvent& e) { got.push_back(e); });
  ASSERT_TRUE(rig.drive([&] { return !got.empty(); }));
  ASSERT_TRUE(got[0].error);
  // Rules out a timeout, so the comparison of texts below really concerns a refused connection.
  EXPECT_NE(*got[0].error, "The request timed out.");
  EXPECT_EQ(*got[0].error, got[0].http.errorText);
}

TEST_F(ClientStubTest, PlainHttpOnlyToThisMachine) {
  ClientSettings settings;
  settings.endpoint = "http://192.0.2.1:9";  // documentation range, never reached
  Client far(rig.http, rig.timers, settings);
  far.init({kKey, kSecret, "ap-southeast-1"});
  std::vector<ResponseEvent> got;
  far.request("GetItem", {{"TableName", "T"}}, [&](const ResponseEvent& e) { got.push_back(e); });
  // The limit of 10 virtual ms shows that the refusal does not wait for a connection attempt to
  // fail. The stub's own http address is accepted in the other tests, so it is the host that makes
  // the difference.
  ASSERT_TRUE(rig.drive([&] { return !got.empty(); }, 10));
  EXPECT_EQ(got[0].error.value_or(""), "Plain http is not allowed for this address");
}

TEST_F(ClientStubTest, NothingSecretReachesTheLog) {
  script({jsonReply(400, R"({"__type":"x#ValidationException","message":"no"})"), throttled()});
  ::testing::internal::CaptureStderr();
  client->request("UpdateItem", {{"otp", "4821"}, {"username", "+919876543210"}}, record());
  settle();
  // Ends the capture before the assertions, so that an early return cannot leave stderr redirected
  // for later tests.
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(events.size(), 1u);
  // "Signature" and "AWS4" would give away a logged Authorization header even if the key itself
  // had been cut out of it.
  for (const char* secret : {kSecret, kKey, "4821", "+919876543210", "Signature", "AWS4"})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(ClientStubTest, NewInitAppliesOnlyToLaterRequests) {
  script({throttled(), jsonReply(200, "{}")});
  client->request("PutItem", {{"TableName", "T"}}, record());
  ASSERT_TRUE(
      rig.drive([&] { return stub.requestCount() == 1 && rig.http.activeCount() == 0; }, 0));
  // The throttled request has had its answer and is waiting for its retry, so the new credentials
  // arrive exactly between its two sends.
  client->init({"AKIDOTHERKEY00000000", kSecret, "eu-west-1"});
  settle();
  const auto reqs = stub.requests();
  ASSERT_EQ(reqs.size(), 2u);
  // Equal bytes mean that the retry was not signed again. Together with the check for the old key
  // below, this shows that neither send used the new credentials.
  EXPECT_EQ(reqs[1].raw, reqs[0].raw);
  EXPECT_NE(reqs[0].header("Authorization").find(kKey), std::string::npos);
}

}  // namespace
}  // namespace dynamodb
