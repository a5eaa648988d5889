// A frame's new pictures are decoded together on several threads before it draws: each once,
// only those it draws, failures reported as drawing reports them, files written meanwhile
// decoded again.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/display/image.h"
#include "engine/render/picture_decoder.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

// Counts the decodes of each file and the threads they ran on; `after` runs on the
// decoding thread once a decode is done.
class DecodeLog {
 public:
  explicit DecodeLog(ImageCache& cache) {
    cache.setDecoder([this](const std::string& path) {
      auto px = loadImageFile(path);
      std::function<void(const std::string&)> then;
      {
        std::unique_lock<std::mutex> hold(lock_);
        ++counts_[path];
        threads_.insert(std::this_thread::get_id());
        then = after;
        met_.notify_all();
        // However the threads are scheduled, each waits (a while) for the others to come.
        met_.wait_for(hold, std::chrono::seconds(2), [&] { return threads_.size() >= meet; });
      }
      if (then) then(path);
      return px;
    });
  }
  int count(const std::string& path) {
    std::lock_guard<std::mutex> hold(lock_);
    return counts_.count(path) ? counts_[path] : 0;
  }
  // How many threads decoded since the last clearThreads().
  std::size_t threads() {
    std::lock_guard<std::mutex> hold(lock_);
    return threads_.size();
  }
  void clearThreads() {
    std::lock_guard<std::mutex> hold(lock_);
    threads_.clear();
  }
  // Set before a frame, not during one.
  std::function<void(const std::string&)> after;
  std::size_t meet = 0;  // decodes wait for this many threads to decode

 private:
  std::mutex lock_;
  std::condition_variable met_;
  std::map<std::string, int> counts_;
  std::set<std::thread::id> threads_;
};

class DecodeAheadTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (PictureDecoder::defaultWorkers() < 1) GTEST_SKIP() << "one core: pictures decode inline";
    log = std::make_unique<DecodeLog>(renderer->imageCache());
  }
  std::string square(const std::string& name, Color c, int side = 40) {
    return writePng(name, side, side, [c](int, int) { return c; });
  }
  ImagePtr show(const std::string& path, double x, double y) {
    auto img = stage->newImage(nullptr, path);
    EXPECT_TRUE(img) << path;
    if (img) img->x = x, img->y = y;
    return img;
  }
  Pixels frame() {
    EXPECT_TRUE(renderer->renderFrame());
    auto px = renderer->readFrame();
    EXPECT_TRUE(px.ok()) << (px.ok() ? "" : px.error());
    return px.ok() ? std::move(*px) : Pixels{};
  }
  std::unique_ptr<DecodeLog> log;
};

TEST_F(DecodeAheadTest, AFramesNewPicturesAreDecodedOnceEachOnSeveralThreads) {
  // Beneath the background, out of sight, out of the screen: not drawn, not decoded.
  const std::string hidden = square("hidden.png", kWhite);
  show(hidden, 300, 300);
  const std::string back = writePng("back.png", 1040, 700, [](int, int) {
    return Color{0.2f, 0.2f, 0.2f, 1};
  });
  show(back, 512, 342);
  const std::string off = square("off.png", kWhite);
  show(off, -300, 300);
  const std::string unseen = square("unseen.png", kWhite);
  show(unseen, 400, 400)->isVisible = false;
  const std::map<std::string, Color> shown{{square("red.png", kRed), kRed},
                                           {square("green.png", kGreen), kGreen},
                                           {square("blue.png", kBlue), kBlue}};
  double x = 100;
  for (const auto& [path, colour] : shown) show(path, x += 100, 100);
  show(shown.begin()->first, 600, 100);  // one file, two objects

  log->meet = 2;
  Pixels px = frame();
  EXPECT_GE(log->threads(), 2u);
  EXPECT_EQ(log->count(back), 1);
  x = 100;
  for (const auto& [path, colour] : shown) {
    EXPECT_EQ(log->count(path), 1) << path;
    EXPECT_TRUE(pixelNear(px, static_cast<int>(x += 100), 100, colour)) << path;
  }
  EXPECT_TRUE(pixelNear(px, 600, 100, shown.begin()->second));
  EXPECT_TRUE(pixelNear(px, 300, 300, {0.2f, 0.2f, 0.2f, 1}));
  for (const auto& path : {hidden, off, unseen}) EXPECT_EQ(log->count(path), 0) << path;

  // Known pictures are not decoded again; one new picture alone is decoded where it is
  // drawn, without threads.
  log->clearThreads();
  log->meet = 0;
  const std::string more = square("more.png", kGreen);
  show(more, 800, 500);
  px = frame();
  EXPECT_EQ(log->count(more), 1);
  EXPECT_EQ(log->threads(), 1u);
  EXPECT_EQ(log->count(back), 1);
  EXPECT_TRUE(pixelNear(px, 800, 500, kGreen));
}

TEST_F(DecodeAheadTest, ABrokenOrMissingPictureIsReportedAsEverWhileTheOthersDraw) {
  const std::string red = square("red.png", kRed), green = square("green.png", kGreen);
  show(red, 100, 100);
  show(green, 200, 100);
  const std::string broken = (dir / "broken.png").string();
  std::ofstream(broken) << "not a picture";
  const std::string missing = (dir / "missing.png").string();
  for (const auto& path : {broken, missing}) {
    auto img = Image::make(path, {40, 40});
    img->x = 300;
    img->y = 100;
    stage->adopt(nullptr, img);
  }
  const std::string brokenSays = loadImageFile(broken).error();

  ::testing::internal::CaptureStderr();
  Pixels px = frame();
  renderer->requestRedraw();
  frame();
  const std::string said = ::testing::internal::GetCapturedStderr();

  auto times = [&](const std::string& line) {
    int n = 0;
    for (auto at = said.find(line); at != std::string::npos; at = said.find(line, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(times("render: " + brokenSays + "\n"), 1) << said;
  EXPECT_EQ(times("render: cannot find image " + missing + "\n"), 1) << said;
  EXPECT_EQ(log->count(broken), 1);
  EXPECT_EQ(log->count(missing), 0);
  EXPECT_TRUE(pixelNear(px, 100, 100, kRed));
  EXPECT_TRUE(pixelNear(px, 200, 100, kGreen));
  EXPECT_TRUE(pixelNear(px, 300, 100, kBlack));
}

TEST_F(DecodeAheadTest, APictureWrittenAfterItsDecodeIsDecodedAgain) {
  const std::string red = square("red.png", kRed), green = square("green.png", kGreen);
  const std::string blue = square("blue.png", kBlue);
  show(red, 100, 100);
  show(green, 200, 100);
  // Replaced right after the decode ahead, before drawing uses it.
  log->after = [&](const std::string& path) {
    if (path == red && log->count(red) == 1) std::filesystem::rename(blue, red);
  };
  const Pixels px = frame();
  EXPECT_EQ(log->count(red), 2);
  EXPECT_EQ(log->count(green), 1);
  EXPECT_TRUE(pixelNear(px, 100, 100, kBlue));
  EXPECT_TRUE(pixelNear(px, 200, 100, kGreen));
}

}  // namespace
}  // namespace engine::testing
