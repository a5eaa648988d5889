/*
 * Runs the HTTP client against a stub server on this machine and checks what goes over the wire
 * and what comes back. Requests start at once, but their callbacks wait until the client is
 * pumped, which the frame loop does; tests therefore keep running frames until the expected events
 * are in. The recording callback files each response under its request id, so a repeated or
 * unwanted answer shows up as well. Downloads are judged by the files they leave on disk.
 */
#include "engine/net/http.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/core/frame_loop.h"
#include "tests/support/http_stub.h"

namespace fs = std::filesystem;
using testing_support::HttpStub;
using testing_support::StubReply;
using testing_support::StubRequest;

namespace engine {
namespace {

// `loop` is declared before `http` because the client is built on it and has to be destroyed
// first.
struct HttpTest : ::testing::Test {
  FrameLoop loop;
  Http http{loop};
  HttpStub stub;
  std::map<RequestId, std::vector<HttpResponse>> events;

  // Appends instead of overwriting, so a second event for the same id stays visible to only().
  Http::Callback record() {
    return [this](const HttpResponse& r) { events[r.id].push_back(r); };
  }

  HttpRequest get(const std::string& path) {
    HttpRequest r;
    r.url = stub.origin() + path;
    // The stub speaks plain HTTP, which the client refuses unless the request allows it.
    r.allowPlainHttp = true;
    r.timeoutMs = 5000;
    return r;
  }

  // Drives the frame loop (which pumps the client) until `done` holds or 5 s pass.
  template <class Pred>
  bool frameUntil(Pred done, int maxMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!done()) {
      // Giving up returns false instead of hanging, and the caller's ASSERT_TRUE then stops the
      // test. The condition is tested before the clock, so one that already holds succeeds without
      // running a frame.
      if (std::chrono::steady_clock::now() > end) return false;
      loop.runFrame();
      http.wait(5);
    }
    return true;
  }

  // Call it once the event has arrived: for an unknown id, events[id] would insert an empty list,
  // and front() needs at least one element.
  const HttpResponse& only(RequestId id) {
    EXPECT_EQ(events[id].size(), 1u);
    return events[id].front();
  }
};

// Header names are case-insensitive, so they are lowered before comparing. Being a set, it hides
// repeats and order.
std::set<std::string> headerNames(const StubRequest& r) {
  std::set<std::string> names;
  for (const auto& [n, v] : r.headers) {
    std::string lower;
    // std::tolower needs a value that fits unsigned char; a plain char may be negative.
    for (char c : n) lower += char(std::tolower(static_cast<unsigned char>(c)));
    names.insert(lower);
  }
  return names;
}

TEST_F(HttpTest, StatusHeadersAndBodyArriveInOneEvent) {
  stub.setHandler([](const StubRequest& r) {
    // Sends the method, target and body back as text, so one comparison shows that all three
    // arrived.
    return StubReply{201, {{"X-Reply", "yes"}}, r.method + " " + r.target + " " + r.body};
  });
  auto req = get("/things?x=1");
  req.method = "POST";
  req.body = "payload";
  const RequestId id = http.request(req, record());
  ASSERT_TRUE(frameUntil([&] { return events.count(id); }));
  // Let a few more frames pass: a second event must never come.
  for (int i = 0; i < 5; ++i) loop.runFrame();
  const auto& r = only(id);
  EXPECT_FALSE(r.isError) << r.errorText;
  EXPECT_EQ(r.status, 201);
  EXPECT_EQ(r.body, "POST /things?x=1 payload");
  // Asked for in lower case although the stub sent "X-Reply": the lookup ignores case.
  EXPECT_EQ(r.header("x-reply"), "yes");
}

TEST_F(HttpTest, CallbacksRunOnlyFromPump) {
  HttpRequest bad;
  bad.url = "ftp://127.0.0.1/file";
  const RequestId id = http.request(bad, record());
  EXPECT_TRUE(events.empty());  // even an immediate refusal waits for the pump
  // Pumped by hand, without a frame, so the callback can have come from nowhere else.
  http.pump();
  ASSERT_EQ(events[id].size(), 1u);
  EXPECT_TRUE(events[id][0].isError);
}

TEST_F(HttpTest, PlainHttpNeedsTheCallersConsent) {
  auto req = get("/");
  req.allowPlainHttp = false;
  const RequestId id = http.request(req, record());
  ASSERT_TRUE(frameUntil([&] { return events.count(id); }));
  EXPECT_TRUE(only(id).isError);
  // The refusal comes before anything is sent, not after an answer has been thrown away.
  EXPECT_EQ(stub.requestCount(), 0u);
}

TEST_F(HttpTest, CurlAddsNoHeadersOfItsOwn) {
  stub.setHandler([](const StubRequest&) {
    // Not really gzip: if curl tried to decode it, the body would be lost.
    return StubReply{200, {{"Content-Encoding", "gzip"}}, "plain bytes"};
  });
  // A signed request: it names every header it wants on the wire.
  auto signedReq = get("/");
  signedReq.method = "POST";
  // Large enough for curl to want "Expect: 100-continue" (above 1 MiB).
  signedReq.body = std::string(1100000, 'b');
  // Host and Content-Length are given by the caller too. The length must equal the size of the
  // body, 1100000.
  signedReq.headers = {{"Content-Type", "application/x-amz-json-1.0; charset=UTF-8"},
                       {"Host", stub.hostHeader()},
                       {"X-Amz-Target", "DynamoDB_20120810.Query"},
                       {"Accept-Encoding", "application/json"},
                       {"Content-Length", "1100000"}};
  // A bare POST: no Content-Type of curl's own either.
  auto bare = get("/bare");
  bare.method = "POST";
  bare.body = "x=1";
  const RequestId a = http.request(signedReq, record());
  const RequestId b = http.request(bare, record());
  const RequestId c = http.request(get("/get"), record());
  ASSERT_TRUE(frameUntil([&] { return events.size() == 3; }));
  EXPECT_EQ(only(a).body, "plain bytes");
  EXPECT_FALSE(only(b).isError);
  EXPECT_FALSE(only(c).isError);

  std::map<std::string, StubRequest> byTarget;
  // Target plus the first three body characters tells the requests apart whatever order they
  // arrive in: "/" with a body of b's becomes "/bbb", "/bare" becomes "/barex=1", and the GET
  // stays "/get".
  for (const auto& r : stub.requests()) byTarget[r.target + r.body.substr(0, 3)] = r;
  const StubRequest& s = byTarget.at("/bbb");
  // Compares the whole set, so an Accept, User-Agent or Expect header added along the way would
  // fail the test.
  EXPECT_EQ(headerNames(s), (std::set<std::string>{"content-type", "host", "x-amz-target",
                                                   "accept-encoding", "content-length"}));
  EXPECT_EQ(s.header("Accept-Encoding"), "application/json");
  EXPECT_EQ(s.header("Content-Type"), "application/x-amz-json-1.0; charset=UTF-8");
  EXPECT_EQ(s.body.size(), 1100000u);
  EXPECT_EQ(headerNames(byTarget.at("/barex=1")),
            (std::set<std::string>{"host", "content-length"}));
  EXPECT_EQ(headerNames(byTarget.at("/get")), (std::set<std::string>{"host"}));
}

TEST_F(HttpTest, TimeoutReportsUnknownErrorAndRefusalPassesCurlsText) {
  // The last value is the delay in milliseconds: 3000 against the request's limit of 200, so the
  // timeout wins by a wide margin.
  stub.setHandler([](const StubRequest&) { return StubReply{200, {}, "late", 3000}; });
  auto slow = get("/slow");
  slow.timeoutMs = 200;
  const RequestId t = http.request(slow, record());

  // A stub that is started and then stopped yields a port on which nothing listens. Its address is
  // read while it still runs.
  HttpStub closed;
  HttpRequest refused;
  refused.url = closed.origin() + "/";
  refused.allowPlainHttp = true;
  closed.stop();  // the port is closed now
  const RequestId r = http.request(refused, record());

  ASSERT_TRUE(frameUntil([&] { return events.size() == 2; }));
  EXPECT_TRUE(only(t).isError);
  // A timeout gets this fixed text, while a refused connection keeps the message from curl.
  EXPECT_EQ(only(t).errorText, "Unknown error");
  EXPECT_TRUE(only(r).isError);
  EXPECT_FALSE(only(r).errorText.empty());
  EXPECT_NE(only(r).errorText, "Unknown error");
}

TEST_F(HttpTest, CancelledRequestsNeverCallBack) {
  stub.setHandler([](const StubRequest& r) {
    return StubReply{200, {}, "done", r.target == "/slow" ? 150 : 0};
  });
  const RequestId slow = http.request(get("/slow"), record());
  // Cancelled before a single frame has run, so no event may ever appear under this id.
  http.cancel(slow);

  // Two quick ones; the first to answer cancels the other, wherever that one is by then.
  RequestId first = 0, second = 0;
  int calls = 0;
  // Takes both ids by reference, because they are not known until the requests below return. That
  // works since callbacks run from the pump, by which time both are set.
  auto cancelOther = [&](const HttpResponse& r) {
    ++calls;
    http.cancel(r.id == first ? second : first);
  };
  first = http.request(get("/a"), cancelOther);
  second = http.request(get("/b"), cancelOther);
  // Answers after 150 ms, as the cancelled slow request would have, so once it is in there was
  // time for the others to call back.
  const RequestId marker = http.request(get("/slow"), record());
  ASSERT_TRUE(frameUntil([&] { return events.count(marker); }));
  for (int i = 0; i < 10; ++i) {
    loop.runFrame();
    http.wait(5);
  }
  // One call and not two: whichever answered first silenced the other, even if both responses were
  // ready in the same pump.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(events.count(slow));
  EXPECT_EQ(http.activeCount(), 0u);
  http.cancel(12345);  // unknown ids are ignored
}

// A directory of its own for each test, removed with its contents when the object goes.
struct TempDir {
  TempDir() {
    // mkdtemp writes the final name over the X's, so it needs a writable string and not a literal.
    std::string tmpl = (fs::temp_directory_path() / "net-test-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path path;
};

// A file that cannot be opened reads as an empty string, so comparing with the expected content
// also catches a missing file.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(HttpTest, DownloadRenamesOnSuccessAndKeepsOldFileOtherwise) {
  TempDir dir;
  const std::string big(1000, 'P');
  // Handlers run on the stub's threads, which may still serve after the test body: they
  // keep their own copies.
  stub.setHandler([big](const StubRequest& r) {
    StubReply reply{200, {}, big};
    if (r.target == "/missing") reply.status = 404;
    if (r.target == "/streamed") reply.closeDelimited = true;  // size unknown in advance
    return reply;
  });
  const fs::path target = dir.path / "promo.png";

  // The body has 1000 bytes, well under the cap of 4096.
  const RequestId ok = http.download(get("/img"), target.string(), 4096, record());
  ASSERT_TRUE(frameUntil([&] { return events.count(ok); }));
  ASSERT_FALSE(only(ok).isError) << only(ok).errorText;
  EXPECT_EQ(only(ok).filePath, target.string());
  EXPECT_EQ(slurp(target), big);

  struct Case {
    const char* path;
    std::uint64_t cap;
  };
  // Three ways to fail: 1000 bytes announced against a cap of 500; the same bytes with no size
  // given, where the cap can be applied only while they arrive; and a 404 whose body would have
  // fitted. The old content is written anew each round and must survive each of them.
  for (const Case& c : {Case{"/img", 500}, Case{"/streamed", 500}, Case{"/missing", 4096}}) {
    { std::ofstream(target) << "old"; }
    const RequestId id = http.download(get(c.path), target.string(), c.cap, record());
    ASSERT_TRUE(frameUntil([&] { return events.count(id); })) << c.path;
    EXPECT_TRUE(only(id).isError) << c.path;
    EXPECT_TRUE(only(id).filePath.empty());
    EXPECT_EQ(slurp(target), "old") << c.path;
  }
  // Cancelling mid-way leaves nothing behind either.
  stub.setHandler([big](const StubRequest&) { return StubReply{200, {}, big, 200}; });
  const RequestId cancelled = http.download(get("/img"), target.string(), 4096, record());
  loop.runFrame();
  http.cancel(cancelled);

  // Lists the whole directory, so a leftover from any of the five downloads above would show.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.path)) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"promo.png"});  // no temporary files remain
}

}  // namespace
}  // namespace engine
