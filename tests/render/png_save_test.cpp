// Saving a picture: a private file, written whole or not at all.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/pixels.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test a new folder of its own, so counting the folder's entries reveals leftover
// temporary files.
class PngSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "fennick-png-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so the folder's name is known only after
    // the call.
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Repeatable noise: the unsigned product wraps at 32 bits and the top byte is taken. Noise
  // hardly compresses, which keeps large pictures large on disk. Alpha is then set to 255 so that
  // colours survive premultiplying unchanged.
  static Pixels noise(int w, int h) {
    Pixels px(w, h);
    std::uint32_t v = 12345;
    for (auto& b : px.rgba) b = static_cast<std::uint8_t>((v = v * 1103515245 + 12345) >> 24);
    for (std::size_t i = 3; i < px.rgba.size(); i += 4) px.rgba[i] = 255;
    return px;
  }
  static std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path dir;
};

TEST_F(PngSaveTest, WritesAPrivateFileThatReadsBack) {
  const Pixels px = noise(30, 20);
  const fs::path path = dir / "picture.png";
  ASSERT_TRUE(savePng(px, path.string()).ok());
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  auto back = loadImageFile(path.string());
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back->rgba, px.rgba);
  // Nothing but the picture is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(PngSaveTest, AWriteThatRunsOutOfSpaceFailsAndKeepsTheOldFile) {
  const fs::path path = dir / "picture.png";
  ASSERT_TRUE(savePng(noise(8, 8), path.string()).ok());
  const std::string old = contents(path);
  // A file size limit stands in for a full disk: writes past it fail.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default this signal ends the process when a write passes the limit; ignored, the write
  // returns an error instead.
  auto* previous = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Lowering just the soft limit lets the process raise it again afterwards.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // 200 × 200 pixels carry 120,000 bytes of random colour, far more than 4096 even when
  // compressed.
  const Status s = savePng(noise(200, 200), path.string());
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  // Checked once limit and signal are restored, so a failure here cannot leave them changed for
  // later tests.
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(contents(path), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(PngSaveTest, NothingToSaveOrNowhereToSaveIsAnError) {
  EXPECT_FALSE(savePng(Pixels{}, (dir / "empty.png").string()).ok());
  const Status s = savePng(noise(4, 4), (dir / "missing" / "a.png").string());
  ASSERT_FALSE(s.ok());
  // The message must contain the name of the folder that does not exist.
  EXPECT_NE(s.error().find("missing"), std::string::npos) << s.error();
}

}  // namespace
}  // namespace engine
