// The shipped star-path files: every letter has its image and mask, every star lies inside
// its mask and keeps its hit box to itself, and every word can be traced.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "activities/write/star_path_files.h"
#include "engine/storage/folders.h"

namespace activities {
namespace {

// Lets unique_ptr free surfaces through SDL, which allocated them; it is not called for a null
// pointer.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Opens the source tree's assets afresh for each test, so the tests read the real files and share
// no folder state.
class Content : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
  void SetUp() override {
    auto made = engine::Folders::open({.resourceDir = std::string(FENNICK_SOURCE_DIR) + "/assets",
                                       .dataDir = ::testing::TempDir() + "/fennick-content"});
    ASSERT_TRUE(made) << made.error();
    folders_.emplace(std::move(*made));
  }
  // Returns null when the path does not resolve, the file does not load or the conversion fails.
  // The conversion fixes the layout at four bytes per pixel in the order R, G, B, A, which alphaAt
  // depends on; the unconverted surface is freed on return.
  Surface load(const std::string& path) {
    auto where = folders_->resolve(path, engine::BaseDir::Resource);
    if (!where) return nullptr;
    Surface raw(IMG_Load(where->c_str()));
    if (!raw) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
  }
  // Expects a surface from load. A point outside it counts as transparent, so a star beyond the
  // mask's edge fails the check and reads no stray memory. Rows are stepped by pitch because they
  // may be padded beyond four bytes per pixel.
  static int alphaAt(SDL_Surface* s, int x, int y) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    return row[x * 4 + 3];
  }
  // Optional because a Folders comes from open, which can fail, and so is only filled in SetUp.
  std::optional<engine::Folders> folders_;
};

const struct {
  const char* file;
  std::size_t count;
} kLetterFiles[] = {{"learn_trace/bigalphabet.xml", 26},
                    {"learn_trace/smallalphabet.xml", 26},
                    {"learn_trace/numbers.xml", 10}};

TEST_F(Content, EveryStarLiesInsideItsMaskWellApartFromTheOthers) {
  for (const auto& f : kLetterFiles) {
    const auto letters = readLetterFile(*folders_, f.file);
    ASSERT_EQ(letters.size(), f.count) << f.file;
    for (const auto& letter : letters) {
      const std::string name = letter.name.value_or("?");
      ASSERT_TRUE(letter.image && letter.mask) << name;
      Surface image = load(*letter.image), mask = load(*letter.mask);
      ASSERT_TRUE(image && mask) << name;
      EXPECT_EQ(image->w, mask->w) << name;
      EXPECT_EQ(image->h, mask->h) << name;
      EXPECT_GE(letter.points.size(), 6u) << name;
      EXPECT_LE(letter.points.size(), 14u) << name;
      for (std::size_t i = 0; i < letter.points.size(); ++i) {
        const auto& p = letter.points[i];
        // Must stop the test here, as the coordinates are dereferenced from the next lines on.
        ASSERT_TRUE(p.usable()) << name << " point " << i + 1;
        // The image is drawn centred at (412, 342) when the points are given.
        const double px = *p.x - 412 + mask->w / 2.0, py = *p.y - 342 + mask->h / 2.0;
        // On a mask 400 wide, a star at x 412 falls on column 200, its middle. The mask must be
        // fully opaque there, while the image only has to show something.
        EXPECT_EQ(alphaAt(mask.get(), static_cast<int>(px), static_cast<int>(py)), 255)
            << name << " point " << i + 1 << " at " << *p.x << "," << *p.y;
        EXPECT_GT(alphaAt(image.get(), static_cast<int>(px), static_cast<int>(py)), 0) << name;
        // Compares with earlier stars only, so each pair is checked once and no star meets itself.
        for (std::size_t j = 0; j < i; ++j) {
          const auto& q = letter.points[j];
          // The larger of the two gaps counts: 30 across and 45 down pass, 40 and 40 do not.
          EXPECT_GT(std::max(std::abs(*p.x - *q.x), std::abs(*p.y - *q.y)), 40)
              << name << " points " << j + 1 << " and " << i + 1 << " share a hit box";
        }
      }
    }
  }
}

TEST_F(Content, LetterNamesAndPaths) {
  const auto big = readLetterFile(*folders_, "learn_trace/bigalphabet.xml");
  const auto small = readLetterFile(*folders_, "learn_trace/smallalphabet.xml");
  const auto digits = readLetterFile(*folders_, "learn_trace/numbers.xml");
  // The sizes are asserted first because the loops below index up to them.
  ASSERT_EQ(big.size(), 26u);
  ASSERT_EQ(small.size(), 26u);
  ASSERT_EQ(digits.size(), 10u);
  for (int i = 0; i < 26; ++i) {
    // Capitals under capital names, so words (in small letters) never find them first.
    EXPECT_EQ(big[i].name, std::string(1, static_cast<char>('A' + i)));
    EXPECT_EQ(small[i].name, std::string(1, static_cast<char>('a' + i)));
    ASSERT_TRUE(small[i].alphabetSound);
    EXPECT_TRUE(folders_->exists(*small[i].alphabetSound, engine::BaseDir::Resource))
        << *small[i].alphabetSound;
  }
  for (int i = 0; i < 10; ++i) EXPECT_EQ(digits[i].name, std::to_string(i));
}

// Checks that each letter of a word exists in one of the two alphabets, since a word is laid out
// from their entries.
TEST_F(Content, EveryWordCanBeLaidOut) {
  const auto big = readLetterFile(*folders_, "learn_trace/bigalphabet.xml");
  const auto small = readLetterFile(*folders_, "learn_trace/smallalphabet.xml");
  // Compares names exactly, case included; an entry without a name never matches.
  auto found = [&](const std::string& name) {
    auto has = [&](const auto& list) {
      return std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.name == name; });
    };
    return has(big) || has(small);
  };
  std::size_t total = 0;
  for (const char* type : {"a1", "a2", "e", "i", "o", "u"}) {
    const auto words = readWordFile(*folders_, std::string("learn_trace/word_") + type + ".xml");
    EXPECT_FALSE(words.empty()) << type;
    total += words.size();
    for (const auto& w : words) {
      EXPECT_GE(w.letters.size(), 1u);
      EXPECT_LE(w.letters.size(), 4u) << w.name.value_or("");
      for (const auto& l : w.letters) EXPECT_TRUE(found(l)) << l << " of " << w.name.value_or("");
      // The spelling game's pictures and voices of the same words.
      ASSERT_TRUE(w.sound && w.pic);
      EXPECT_TRUE(folders_->exists(*w.sound, engine::BaseDir::Resource)) << *w.sound;
      EXPECT_TRUE(folders_->exists(*w.pic, engine::BaseDir::Resource)) << *w.pic;
    }
  }
  // The sum is 84 words over the six files.
  EXPECT_EQ(total, 12u + 15 + 11 + 22 + 17 + 7);
}

}  // namespace
}  // namespace activities
