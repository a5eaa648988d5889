// Opening addresses (http and https only) and the exit request.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/native/app_exit.h"
#include "engine/native/url_opener.h"

namespace engine {
namespace {

// Stands in for the platform step. open() checks the address first and calls openChecked() just
// for those that pass, so `opened` lists exactly what the system would have been given.
class RecordingOpener final : public UrlOpener {
 public:
  std::vector<std::string> opened;

 protected:
  // Reports success each time, so a failed open() in these tests can come from the address check
  // alone.
  Status openChecked(const std::string& url) override {
    opened.push_back(url);
    return Status::success();
  }
};

TEST(UrlOpener, OpensOnlyWebAddresses) {
  const std::pair<std::string, bool> cases[] = {
      {"http://example.org", true},
      {"https://example.org/store?id=com.quenlark.Fennick#top", true},
      {"HTTPS://Example.org/", true},
      {"https://user@example.org/page", true},
      {"http://127.0.0.1:8080/x", true},
      {"", false},
      {"example.org", false},
      {"ftp://example.org/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"fennick://identify;1", false},
      {"market://details?id=x", false},
      {"http:/example.org", false},
      {"http://", false},
      {"https:///path", false},
      {"http://?q=1", false},
      {" http://example.org", false},
      {"http://exa mple.org", false},
      {"http://example.org/\n--new-window", false},
      {"http://example.org/\x7F", false},
  };
  RecordingOpener opener;
  std::vector<std::string> expected;
  for (const auto& [url, ok] : cases) {
    const Status s = opener.open(url);
    EXPECT_EQ(s.ok(), ok) << url;
    // The free check and open() must agree on every address, so callers may ask beforehand.
    EXPECT_EQ(s.ok(), checkOpenableUrl(url).ok()) << url;
    if (ok) {
      expected.push_back(url);
    } else {
      EXPECT_FALSE(s.error().empty()) << url;
    }
  }
  EXPECT_EQ(opener.opened, expected) << "refused addresses never reach the platform";
}

TEST(UrlOpener, SdlOpenerRefusesBeforeCallingTheSystem) {
  SdlUrlOpener opener;
  // Uses a refused scheme on purpose, so running the test launches nothing on the machine.
  EXPECT_FALSE(opener.open("file:///etc/passwd").ok());
}

TEST(AppExit, FirstRequestReachesTheEngineOnce) {
  int ends = 0;
  AppExit early;
  early.request();  // before the engine is ready: kept
  EXPECT_TRUE(early.isRequested());
  // The request came first, so setting the hook runs it at once; the request after that adds
  // nothing.
  early.setHook([&] { ++ends; });
  EXPECT_EQ(ends, 1);
  early.request();
  EXPECT_EQ(ends, 1);

  AppExit exit;
  exit.setHook([&] { ++ends; });
  EXPECT_FALSE(exit.isRequested());
  exit.request();
  exit.request();
  // The counter is shared with the first object: one call from there plus one here, though
  // request() ran twice.
  EXPECT_EQ(ends, 2);
}

}  // namespace
}  // namespace engine
