#include "engine/net/curl_library.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/frame_loop.h"
#include "engine/net/http.h"
#include "tests/support/http_stub.h"

namespace engine {
namespace {

constexpr const char* kAbsent = "libfennick-absent.so.0";

TEST(CurlLibraryTest, LibrariesThatCannotServeAreErrorsNamingThemAndWhy) {
  struct Case {
    const char* soname;
    std::string expected;  // the whole message up to the loader's own words
    std::string reason;    // part of the loader's own words
  };
  const Case cases[] = {
      {kAbsent, std::string("Cannot load ") + kAbsent + ": ", "cannot open shared object file"},
      // A library that loads but is not libcurl.
      {"libz.so.1", "Cannot use libz.so.1: ", "undefined symbol: curl_"},
      // Only the system's library paths are searched, never a path.
      {"./libcurl.so.4", "Cannot load ./libcurl.so.4: ", "not a library name"},
  };
  for (const Case& c : cases) {
    const auto l = openCurlLibrary(c.soname);
    ASSERT_FALSE(l) << c.soname;
    EXPECT_TRUE(l.error().starts_with(c.expected)) << l.error();
    EXPECT_NE(l.error().find(c.reason), std::string::npos) << l.error();
  }
}

// An app whose libcurl cannot be opened starts and runs; its requests fail, each once.
TEST(CurlLibraryTest, WithoutTheLibraryRequestsFailWithTheReason) {
  int asked = 0;
  auto source = [&]() -> Result<const CurlLibrary*> {
    ++asked;
    auto l = openCurlLibrary(kAbsent);
    if (!l) return Error{l.error()};
    return Error{"loaded a library that should not exist"};
  };
  testing_support::HttpStub stub([](const testing_support::StubRequest&) {
    return testing_support::StubReply{200, {}, "answer"};
  });
  FrameLoop loop;
  std::vector<HttpResponse> answers;
  {
    Http http(loop, source);
    for (int i = 0; i < 3; ++i) loop.runFrame();
    http.wait(1);
    EXPECT_EQ(asked, 0);  // nothing is opened before a request needs it

    HttpRequest req;
    req.url = stub.origin() + "/";
    req.allowPlainHttp = true;
    const RequestId a = http.request(req, [&](const HttpResponse& r) { answers.push_back(r); });
    const RequestId b = http.download(req, ::testing::TempDir() + "/curl-absent-download", 100,
                                      [&](const HttpResponse& r) { answers.push_back(r); });
    EXPECT_TRUE(answers.empty());
    loop.runFrame();
    for (int i = 0; i < 3; ++i) loop.runFrame();
    ASSERT_EQ(answers.size(), 2u);
    for (const HttpResponse& r : answers) {
      EXPECT_TRUE(r.id == a || r.id == b);
      EXPECT_TRUE(r.isError);
      EXPECT_EQ(r.status, 0);
      EXPECT_TRUE(r.errorText.starts_with(std::string("Cannot load ") + kAbsent + ": "))
          << r.errorText;
    }
    EXPECT_EQ(asked, 2);  // each request tries again
    EXPECT_EQ(http.activeCount(), 0u);
    http.wait(1);
  }
  EXPECT_EQ(stub.requestCount(), 0u);
}

}  // namespace
}  // namespace engine
