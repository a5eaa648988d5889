// The video listing over a scripted table service and a recording icon server, and one walk
// through the local stack's twenty entries with a script.

#include <fstream>
#include <sstream>

#include "engine/testing/script.h"
#include "tests/support/http_stub.h"
#include "tests/support/local_stack.h"
#include "videos/list_message.h"
#include "videos/parental_gate.h"
#include "videos/subscribe_page.h"
#include "videos/video_library.h"
#include "videos/video_listing.h"
#include "videos_fixture.h"

namespace {

using testing_support::HttpStub;
using testing_support::StubReply;
using testing_support::StubRequest;
using videos::VideoListing;
using videos_test::VideosTest;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string instead of an error, so a missing icon shows up as a mismatch when a test compares the
// result with kPng.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string kPng = fileBytes(std::string(FENNICK_SOURCE_DIR) + "/assets/home.png");

// `count` book index records, newest first, their addresses under the first site prefix.
std::string bookPage(int count) {
  // Numbers travel as strings under a type tag. For a count of 20 the first record has index "200"
  // and the title "Video 20", the last has "10" and "Video 1".
  nlohmann::json items = nlohmann::json::array();
  for (int n = count; n >= 1; --n) {
    const std::string i = std::to_string(n);
    items.push_back({{"index", {{"N", std::to_string(n * 10)}}},
                     {"title", {{"S", "Video " + i}}},
                     {"bookUrl", {{"S", "https://site-one.test/ZUV/videos/" + i + ".html"}}},
                     {"bookIcon", {{"S", "https://site-one.test/ZUV/icons/video" + i + ".png"}}}});
  }
  return nlohmann::json{{"Count", count}, {"Items", items}}.dump();
}

class ListingTest : public VideosTest {
 protected:
  // Declared before the stubs, whose handlers read books and iconReply at each request: members
  // are built in this order and destroyed in reverse, so both outlive the stubs. A test may set
  // either after the stubs are up.
  int books = 20;
  std::function<StubReply(const StubRequest&)> iconReply = [](const StubRequest&) {
    // The last field holds the answer back 20 ms, which the one-at-a-time test uses as the least
    // gap between two requests.
    return StubReply{200, {{"Content-Type", "image/png"}}, kPng, 20};
  };
  HttpStub tableStub{[this](const StubRequest&) { return StubReply{200, {}, bookPage(books)}; }};
  HttpStub iconStub{[this](const StubRequest& r) { return iconReply(r); }};

  // Sets the record count before the app starts, so the first table query already sees it.
  void open(int count) {
    books = count;
    start({{"awsddbAccessKeyId", "AKIDSTUBTEST00000000"},
           {"awsddbSecret", "stubsecretstubsecretstubsecretstubsecret"},
           {"tableServiceEndpoint", tableStub.origin()},
           {"contentServer", iconStub.origin()},
           {"sitePrefix1", "https://site-one.test/ZUV/"},
           {"sitePrefix2", "https://site-two.test/ZUV/"},
           {"videoChannelLink", "https://channel.example/fennick"}});
    enter();
  }
  void enter() {
    ASSERT_TRUE(app->scenes().gotoScene(VideoListing::kName));
    harness->step();
    ASSERT_EQ(harness->currentScene(), VideoListing::kName);
  }
  // Looked up on each call, since TearDown and start put a new app in place and a kept reference
  // would dangle.
  VideoListing& listing() {
    return *static_cast<VideoListing*>(app->scenes().find(VideoListing::kName));
  }
  parse::VideoPaging& paging() { return app->module<videos::VideoLibrary>().paging(); }
  // Tiles are named by their place on the page, 1 to 8, not by entry, so the count is right for
  // whichever page is up.
  int iconsShown() {
    int n = 0;
    for (int p = 1; p <= 8; ++p) n += harness->find("video" + std::to_string(p)) != nullptr;
    return n;
  }
  bool visible(const std::string& name) { return harness->find(name) != nullptr; }
  void waitForList() {
    ASSERT_TRUE(stepUntil([&] { return !paging().videoList.empty(); }));
    settle();
  }
  void page(const char* arrow) {
    tap(arrow);
    harness->waitMs(VideoListing::kSlideMs + 50);
    settle();
  }
  std::vector<std::string> iconTargets() {
    std::vector<std::string> out;
    for (const auto& r : iconStub.requests()) out.push_back(r.target);
    return out;
  }
};

TEST_F(ListingTest, PagesForTwentyEightAndFiveEntries) {
  struct Case {
    int books;
    std::vector<int> iconsPerPage;
    std::optional<engine::Point> lastMorePlace;  // on the last page
  };
  // The more tile takes the place after the last entry. Four entries on the third page put it at x
  // 175, five put it one column on at x 395, and a full page of eight has no room for it.
  const Case cases[] = {{20, {8, 8, 4}, engine::Point{175, 500}},
                        {8, {8}, std::nullopt},
                        {5, {5}, engine::Point{395, 500}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.books);
    // Ends the app of the case before. In the first round nothing is up yet, which TearDown copes
    // with through its null resets and its empty-directory check; the framework calls it once more
    // after the test.
    TearDown();
    open(c.books);
    EXPECT_EQ(textOf("listMsgText"), "Fetching videos list, please wait...");
    EXPECT_FALSE(visible("next"));
    EXPECT_FALSE(visible("prev"));
    waitForList();
    for (std::size_t p = 0; p < c.iconsPerPage.size(); ++p) {
      SCOPED_TRACE(p);
      if (p > 0) page("next");
      EXPECT_EQ(listing().videosOffset(), static_cast<int>(p) * 8);
      EXPECT_EQ(iconsShown(), c.iconsPerPage[p]);
      EXPECT_EQ(harness->findAll("play").size(), static_cast<std::size_t>(c.iconsPerPage[p]));
      const bool last = p + 1 == c.iconsPerPage.size();
      EXPECT_EQ(visible("next"), !last);
      EXPECT_EQ(visible("prev"), p > 0);
    }
    auto more = harness->find("more");
    EXPECT_EQ(static_cast<bool>(more), c.lastMorePlace.has_value());
    if (more && c.lastMorePlace) {
      EXPECT_EQ(engine::Harness::centreOf(*more), *c.lastMorePlace);
    }
  }
}

TEST_F(ListingTest, IconsDownloadOneAtATimeAndCachedOnesAreNotFetchedAgain) {
  // A file already cached shows at once; a garbage one counts as missing.
  open(8);
  TearDown();
  books = 8;
  // Uses start without enter, so that the cache files can be written before the listing looks for
  // them.
  start({{"awsddbAccessKeyId", "AKIDSTUBTEST00000000"},
         {"awsddbSecret", "stubsecretstubsecretstubsecretstubsecret"},
         {"tableServiceEndpoint", tableStub.origin()},
         {"contentServer", iconStub.origin()},
         {"sitePrefix1", "https://site-one.test/ZUV/"}});
  // The stub outlives the app, so requests of the first app stay in its record; this count marks
  // where the second app's begin.
  const std::size_t before = iconStub.requestCount();
  ASSERT_TRUE(app->folders().write("video3.png", engine::BaseDir::Caches, kPng));
  ASSERT_TRUE(app->folders().write("video5.png", engine::BaseDir::Caches, "<html>not an image"));
  enter();
  waitForList();
  ASSERT_TRUE(stepUntil([&] { return listing().iconQueue().empty(); }));
  settle();
  std::vector<std::string> targets = iconTargets();
  targets.erase(targets.begin(), targets.begin() + static_cast<long>(before));
  // Newest first on the page (8 .. 1); number 3 was there already.
  EXPECT_EQ(targets, (std::vector<std::string>{"/ZUV/icons/video8.png", "/ZUV/icons/video7.png",
                                               "/ZUV/icons/video6.png", "/ZUV/icons/video5.png",
                                               "/ZUV/icons/video4.png", "/ZUV/icons/video2.png",
                                               "/ZUV/icons/video1.png"}));
  // One at a time: each request came after the one before had its (20 ms late) answer.
  const auto requests = iconStub.requests();
  // Starts one past `before`, so that no gap is measured across the two apps, and i - 1 stays
  // valid when `before` is 0.
  for (std::size_t i = before + 1; i < requests.size(); ++i)
    EXPECT_GE(requests[i].arrived - requests[i - 1].arrived, std::chrono::milliseconds(20));
  // Comparing bytes also shows that the garbage in video5.png was replaced by the real icon.
  for (int n = 1; n <= 8; ++n)
    EXPECT_EQ(fileBytes(caches("video" + std::to_string(n) + ".png")), kPng) << n;
  EXPECT_TRUE(listing().iconQueue().empty());

  // Leave and come back: the same list from its first page, no new query, no download.
  const std::size_t queries = tableStub.requestCount(), icons = iconStub.requestCount();
  ASSERT_TRUE(app->scenes().gotoScene("back"));
  harness->step(3);
  EXPECT_FALSE(paging().isVideosListPageOpen);
  // Calls enter, not open, which would start a fresh app and have to query again.
  enter();
  settle();
  EXPECT_EQ(iconsShown(), 8);
  EXPECT_EQ(listing().videosOffset(), 0);
  EXPECT_EQ(tableStub.requestCount(), queries);
  EXPECT_EQ(iconStub.requestCount(), icons);
}

TEST_F(ListingTest, FailedIconsShowTheirMessageAndKeepTheDefault) {
  iconReply = [](const StubRequest&) { return StubReply{404, {}, "missing"}; };
  open(2);
  waitForList();
  ASSERT_TRUE(stepUntil([&] { return !textOf("listMsgText").starts_with("Fetching"); }));
  // No engine time is added, as the message comes down on a timer.
  settle(0);
  EXPECT_EQ(textOf("listMsgText"), "Error: Icon Download failed. Status: 404");
  EXPECT_FALSE(app->folders().exists("video1.png", engine::BaseDir::Caches));
  EXPECT_EQ(iconStub.requestCount(), 2u);  // the queue went on with the next icon

  // A closed port.
  TearDown();
  // A stub started and stopped again leaves a well-formed address where nothing listens, so the
  // request fails without a status and the other message is shown.
  HttpStub closed;
  const std::string origin = closed.origin();
  closed.stop();
  start({{"awsddbAccessKeyId", "AKIDSTUBTEST00000000"},
         {"awsddbSecret", "stubsecretstubsecretstubsecretstubsecret"},
         {"tableServiceEndpoint", tableStub.origin()},
         {"contentServer", origin}});
  enter();
  waitForList();
  ASSERT_TRUE(stepUntil([&] { return textOf("listMsgText").starts_with("Error"); }));
  EXPECT_EQ(textOf("listMsgText"),
            "Error : Icon Download Failed. Please check your Internet connection.");
}

TEST_F(ListingTest, ADownloadEndingAfterTheListingWentChangesNothing) {
  iconReply = [](const StubRequest&) { return StubReply{404, {}, "late", 300}; };
  open(3);
  ASSERT_TRUE(stepUntil([&] { return iconStub.requestCount() == 1; }));
  ASSERT_TRUE(app->scenes().gotoScene("back"));
  harness->step(3);
  // Long enough for the late answer to come in; textOf gives an empty string when no message
  // object exists.
  settle(800);
  EXPECT_EQ(textOf("listMsgText"), "");
  EXPECT_EQ(iconStub.requestCount(), 1u);  // the queue stopped with the scene
  EXPECT_EQ(harness->currentScene(), "back");
}

TEST_F(ListingTest, EntriesOpenTheirRestoredAddressAndTheMoreTileTheChannel) {
  open(5);
  waitForList();
  // Second place of five, newest first, is entry 4; its site prefix has been swapped for one under
  // the content server's origin.
  tap("video2");
  EXPECT_EQ(harness->urlOpener().opened,
            (std::vector<std::string>{iconStub.origin() + "/ZUV/videos/4.html"}));
  EXPECT_TRUE(app->state().isWebViewOpen);
  tap("more");
  EXPECT_EQ(harness->urlOpener().opened.back(), "https://channel.example/fennick");
  // An address that is no web address is never handed on.
  paging().videoList[0].bookUrl = "javascript:alert(1)";
  ASSERT_TRUE(app->scenes().gotoScene("back"));
  harness->step(3);
  enter();
  settle();
  app->state().isWebViewOpen = false;
  const std::size_t opened = harness->urlOpener().opened.size();
  tap("video1");
  EXPECT_EQ(harness->urlOpener().opened.size(), opened + 1);
  EXPECT_EQ(harness->urlOpener().opened.back(),
            iconStub.origin() + "/ZUV/javascript:alert(1)");  // made a path under the server
}

TEST_F(ListingTest, ArrowsDuringASlideActOnTheOffsetOfThatMoment) {
  open(20);
  waitForList();
  tap("next");
  // The first tap has already moved the offset to 8, so this one makes it 16 without waiting for
  // the slide.
  tap("next");  // during the slide: two pages
  harness->waitMs(VideoListing::kSlideMs + 50);
  settle();
  EXPECT_EQ(listing().videosOffset(), 16);
  tap("prev");
  harness->waitMs(VideoListing::kSlideMs + 50);
  EXPECT_EQ(listing().videosOffset(), 8);
  tap("prev");
  // The arrow is still on the stage while the page slides, though the offset is 0; the tap brings
  // up the message and leaves the offset as it is.
  auto prev = harness->find("prev");
  ASSERT_TRUE(prev);
  harness->tap(engine::Harness::centreOf(*prev));  // offset already 0
  EXPECT_EQ(textOf("listMsgText"), "No more books present.");
  harness->waitMs(VideoListing::kSlideMs + 50);
  settle();
  EXPECT_EQ(listing().videosOffset(), 0);
}

TEST_F(ListingTest, TheSubscribeButtonOpensTheGateAboveTheListing) {
  open(3);
  waitForList();
  tap("subscribe");
  harness->step();
  EXPECT_TRUE(app->module<videos::ParentalGate>().isUp());
  EXPECT_EQ(textOf("gateStatus"), "Please solve this.");
  // A touch on the listing beneath reaches nothing.
  tap("video1");
  EXPECT_TRUE(harness->urlOpener().opened.empty());
}

// The whole walk through the local stack, driven by a script as the program runs one.
TEST_F(VideosTest, AScriptWalksTheLocalStacksListingToTheSubscribePage) {
  testing_support::LocalStack stack;
  ASSERT_TRUE(stack.ok()) << stack.error();
  HttpStub icons([](const StubRequest&) {
    return StubReply{200, {{"Content-Type", "image/png"}}, kPng, 5};
  });
  nlohmann::json settings = stack.settings();
  settings["contentServer"] = icons.origin();  // the recording icon server
  start(settings);

  // Parse and run errors carry their own text into the failure. The ASSERTs leave only this
  // lambda, so the checks below still run.
  auto run = [&](const std::string& text) {
    auto script = engine::parseScript(text);
    ASSERT_TRUE(script) << script.error();
    auto ran = engine::runScript(*harness, *script);
    ASSERT_TRUE(ran) << ran.error();
  };
  // Twenty entries fill pages of 8, 8 and 4, so video8 is expected twice, then video4 with the
  // more tile. The answer 1 is always wrong: the smallest product is 10 x 2 = 20.
  run("goto-scene videos.videoListing\n"
      "expect-scene videos.videoListing\n"
      "wait 1500\n"
      "expect-object video8\n"
      "tap next\nwait 1500\nexpect-object video8\n"
      "tap next\nwait 1500\nexpect-object video4\nexpect-object more\n"
      "tap video1\n"
      "tap subscribe\nwait 100\n"
      "tap gateAnswer\ntype 1\ntap ok\nwait 100\n"
      "expect-object gateStatus\n");
  // The result isn't checked here; the ASSERT_EQ on the request count fails on a timeout as well
  // as on a repeated download.
  stepUntil([&] { return icons.requestCount() >= 20; });
  settle();

  // Twenty icons, one request each, one after the other, all into the caches folder.
  const auto requests = icons.requests();
  ASSERT_EQ(requests.size(), 20u);
  for (std::size_t i = 1; i < requests.size(); ++i)
    EXPECT_GE(requests[i].arrived - requests[i - 1].arrived, std::chrono::milliseconds(5));
  for (int n = 1; n <= 20; ++n)
    EXPECT_TRUE(std::filesystem::exists(caches("video" + std::to_string(n) + ".png"))) << n;
  // The third page's first entry is the fourth newest: video 4, its prefix restored.
  ASSERT_EQ(harness->urlOpener().opened.size(), 1u);
  EXPECT_EQ(harness->urlOpener().opened[0], icons.origin() + "/ZUV/videos/4.html");

  EXPECT_EQ(textOf("gateStatus"), "Please try again.");
  // Read only now, because the wrong answer brought a new question with new factors.
  const int product = app->module<videos::ParentalGate>().product();
  run("tap gateAnswer\ntype " + std::to_string(product) +
      "\ntap ok\nwait 100\nexpect-object subscribeVeil\nexpect-object channel\n");
  EXPECT_FALSE(app->module<videos::ParentalGate>().isUp());
}

}  // namespace
