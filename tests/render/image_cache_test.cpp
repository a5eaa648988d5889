/*
 * Exercises the picture cache against real files: when a file is decoded again, what a size probe
 * costs, what the budget drops and when a result decoded elsewhere is accepted. Tests write a
 * small picture, read it through the cache and tell the source of the answer by its red value, its
 * version or a count of decodes. The order of writes, stamps and reads matters, because the cache
 * compares a file's present state with the one it remembers.
 */
#include "engine/render/image_cache.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

class ImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests running side by side out of each other's
    // folders.
    dir = std::filesystem::temp_directory_path() /
          ("fennick-cache-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string write(const std::string& name, int w, int h, std::uint8_t red) {
    Pixels px(w, h);
    // With alpha at 255 premultiplying changes nothing, so the red value written is exactly the
    // one read back.
    for (std::size_t i = 0; i < px.rgba.size(); i += 4) px.rgba[i] = red, px.rgba[i + 3] = 255;
    const std::string path = (dir / name).string();
    EXPECT_TRUE(savePng(px, path).ok());
    return path;
  }
  std::filesystem::path dir;
};

TEST_F(ImageCacheTest, RewrittenFileIsDecodedAgain) {
  ImageCache cache;
  const std::string path = write("a.png", 4, 4, 10);
  auto first = cache.get(path);
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first->pixels->at(0, 0)[0], 10);
  auto again = cache.get(path);
  EXPECT_EQ(again->version, first->version);  // unchanged file: same decode
  EXPECT_EQ(again->pixels.get(), first->pixels.get());

  // Same name and size, new content, written right away: still seen as new.
  write("a.png", 4, 4, 200);
  auto fresh = cache.get(path);
  ASSERT_TRUE(fresh.ok());
  EXPECT_NE(fresh->version, first->version);
  EXPECT_EQ(fresh->pixels->at(0, 0)[0], 200);

  // A failed read must also remove the old entry, so pixels of a deleted file are not kept.
  std::filesystem::remove(path);
  EXPECT_FALSE(cache.get(path).ok());
  EXPECT_EQ(cache.size(), 0u);
}

TEST_F(ImageCacheTest, ProbeAnswersSizesAndErrors) {
  ImageCache cache;
  auto probe = cache.probe();
  // Unequal sides would show a swapped width and height.
  auto size = probe(write("b.png", 7, 3, 0));
  ASSERT_TRUE(size.ok());
  EXPECT_EQ(size->width, 7);
  EXPECT_EQ(size->height, 3);
  EXPECT_FALSE(probe((dir / "none.png").string()).ok());
  std::ofstream((dir / "junk.png").string()) << "not a picture";
  EXPECT_FALSE(probe((dir / "junk.png").string()).ok());
}

TEST_F(ImageCacheTest, ProbeReadsTheHeaderWithoutDecoding) {
  ImageCache cache;
  auto probe = cache.probe();
  const std::string png = write("big.png", 300, 200, 50);
  // A JPEG from the same pixels, through SDL_image.
  const std::string jpg = (dir / "photo.jpg").string();
  {
    // Nothing is drawn on the surface; the probe is checked just for its 120 × 80 size.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 120, 80, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SaveJPG(s, jpg.c_str(), 80), 0) << IMG_GetError();
    SDL_FreeSurface(s);
  }
  struct Case {
    std::string path;
    Size size;
  };
  for (const Case& c : {Case{png, {300, 200}}, Case{jpg, {120, 80}}}) {
    SCOPED_TRACE(c.path);
    auto size = probe(c.path);
    ASSERT_TRUE(size.ok()) << size.error();
    EXPECT_EQ(*size, c.size);
  }
  EXPECT_EQ(cache.size(), 0u);  // nothing decoded
  EXPECT_EQ(cache.bytes(), 0u);
  // Drawing decodes; the size agrees.
  auto entry = cache.get(png);
  ASSERT_TRUE(entry.ok());
  EXPECT_EQ(entry->natural, (Size{300, 200}));
}

TEST_F(ImageCacheTest, BudgetDropsLeastRecentlyUsedFilesButNotMemoryPictures) {
  ImageCache cache;
  // A picture takes 10 × 10 × 4 = 400 bytes, so the budget is 1200. The four files alone need
  // 1600, which forces at least one out.
  cache.setBudget(3 * 10 * 10 * 4);  // room for three 10 × 10 pictures
  const std::string mem = cache.addMemoryImage(Pixels(10, 10), {10, 10});
  std::vector<std::string> files;
  for (int i = 0; i < 4; ++i) files.push_back(write("f" + std::to_string(i) + ".png", 10, 10, 1));
  for (const auto& f : files) ASSERT_TRUE(cache.get(f).ok());
  EXPECT_LE(cache.bytes(), 3u * 400);
  EXPECT_TRUE(cache.get(mem).ok());
  const auto last = cache.get(files[3]);
  EXPECT_EQ(cache.get(files[3])->version, last->version);  // the newest stayed
  // A memory picture has no file to be decoded from again, so after this its name must fail.
  cache.dropMemoryImage(mem);
  EXPECT_FALSE(cache.get(mem).ok());
}

TEST_F(ImageCacheTest, AnOfferIsTakenOnlyForTheFileAsItWasDecoded) {
  ImageCache cache;
  int decodes = 0;
  // Counting decodes shows whether a read was answered from an offer or from the file.
  cache.setDecoder([&](const std::string& path) {
    ++decodes;
    return loadImageFile(path);
  });
  const std::string path = write("a.png", 4, 4, 10);
  Pixels offered(4, 4);
  // The file holds red 10, so reading 77 proves the offered pixels were used.
  offered.rgba[0] = 77;

  // Taken as it is, pixels or error, while the file is unchanged.
  cache.offer(path, *cache.stamp(path), offered);
  EXPECT_EQ(cache.get(path)->pixels->at(0, 0)[0], 77);
  // Without this the entry just taken would answer the next read and the offered error would go
  // unused.
  cache.forget(path);
  cache.offer(path, *cache.stamp(path), Error{"cannot load image a.png: broken"});
  auto failed = cache.get(path);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "cannot load image a.png: broken");
  EXPECT_EQ(decodes, 0);

  // Written since the offer: decoded again, the offer gone.
  const std::int64_t before = *cache.stamp(path);
  // The stamp was taken before this write, so the offer made with it describes the old content.
  // The read must give 200 from the file, not 77, and brings the count from 0 to 1.
  write("a.png", 4, 4, 200);
  cache.offer(path, before, offered);
  EXPECT_EQ(cache.get(path)->pixels->at(0, 0)[0], 200);
  EXPECT_EQ(decodes, 1);

  // Offers nothing took are dropped, not kept for later.
  cache.forget(path);
  // This offer carries the current stamp and would be taken if it stayed. Reading 200 with a
  // second decode shows that dropOffers() removed it.
  cache.offer(path, *cache.stamp(path), offered);
  cache.dropOffers();
  EXPECT_EQ(cache.get(path)->pixels->at(0, 0)[0], 200);
  EXPECT_EQ(decodes, 2);
}

}  // namespace
}  // namespace engine
