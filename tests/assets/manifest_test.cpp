// Every resource the app names is listed in assets/manifest.txt; each must exist and decode.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path assetsDir() {
  const char* env = std::getenv("FENNICK_SOURCE_DIR");
  return fs::path(env ? env : FENNICK_SOURCE_DIR) / "assets";
}

std::vector<std::string> readManifest() {
  std::vector<std::string> paths;
  std::ifstream in(assetsDir() / "manifest.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) paths.push_back(line);
  }
  return paths;
}

std::string extensionOf(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool isImage(const std::string& ext) {
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}
bool isSound(const std::string& ext) {
  return ext == ".mp3" || ext == ".wav" || ext == ".ogg";
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class Assets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // Without a sound device (CI), fall back to the silent driver: decoding still works.
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024) != 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
      ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
      ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    IMG_Quit();
    SDL_Quit();
  }
};

TEST_F(Assets, ManifestListsDistinctRelativePaths) {
  const auto paths = readManifest();
  ASSERT_FALSE(paths.empty()) << "assets/manifest.txt is missing or empty";
  std::set<std::string> seen;
  for (const auto& p : paths) {
    EXPECT_TRUE(seen.insert(p).second) << "listed twice: " << p;
    EXPECT_FALSE(fs::path(p).is_absolute()) << p;
    EXPECT_EQ(p.find(".."), std::string::npos) << p;
  }
}

TEST_F(Assets, EveryListedFileExistsAndDecodes) {
  const fs::path root = assetsDir();
  int images = 0, sounds = 0;
  for (const auto& p : readManifest()) {
    SCOPED_TRACE(p);
    const fs::path file = root / p;
    ASSERT_TRUE(fs::is_regular_file(file)) << "missing";
    ASSERT_GT(fs::file_size(file), 0u) << "empty";
    const std::string ext = extensionOf(p);
    if (isImage(ext)) {
      Surface s(IMG_Load(file.c_str()));
      ASSERT_TRUE(s) << IMG_GetError();
      EXPECT_GT(s->w, 0);
      EXPECT_GT(s->h, 0);
      ++images;
    } else if (isSound(ext)) {
      Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
      ASSERT_NE(chunk, nullptr) << Mix_GetError();
      EXPECT_GT(chunk->alen, 0u) << "decodes to silence of no length";
      Mix_FreeChunk(chunk);
      ++sounds;
    }
  }
  EXPECT_GT(images + sounds, 0);
}

// Sizes that the screens' geometry depends on: sprite sheets of fixed frame sizes, full-screen
// backgrounds, and pictures that must start or rest off screen.
TEST_F(Assets, PicturesHaveTheSizesTheScreensNeed) {
  struct Rule {
    std::string path;
    int w, h;        // exact size, 0 = any
    int maxW, maxH;  // upper bounds, 0 = none
  };
  const std::vector<Rule> rules = {
      {"start_bg.png", 1024, 684, 0, 0},
      {"background.png", 1024, 684, 0, 0},
      {"assets/registration/signup_signin_page.png", 1024, 684, 0, 0},
      {"assets/registration/verify_otp_page.png", 1024, 684, 0, 0},
      {"LearnAlphabetBig/bubble_sprite.png", 6 * 116, 179, 0, 0},
      {"LearnAlphabetBig/bubbleburst.png", 6 * 200, 200, 0, 0},
      {"LearnAlphabetSmall/bubbleburst.png", 5 * 200, 200, 0, 0},
      {"LearnNumbers/blast_sprite.png", 5 * 200, 200, 0, 0},
      {"LearnShapes/blast_sprite.png", 5 * 200, 200, 0, 0},
      // the digits' children stand between the score board and the right edge, and their
      // closed eyes lie exactly over the open ones
      {"LearnNumbers/kids_idle.png", 268, 192, 0, 0},
      {"LearnNumbers/kids_correct.png", 268, 192, 0, 0},
      {"LearnNumbers/kids_eyeblink.png", 268, 192, 0, 0},
      // the flight starts at x -300 and ends at 1300: wider frames would show at rest
      {"LearnAlphabetBig/welldone1.png", 0, 0, 552, 0},
      {"LearnAlphabetBig/welldone2.png", 0, 0, 552, 0},
      {"LearnAlphabetSmall/welldone1.png", 0, 0, 552, 0},
      {"LearnAlphabetSmall/welldone2.png", 0, 0, 552, 0},
      // stars start at y -50, just above the top edge
      {"star1.png", 0, 0, 0, 100},
      {"star2.png", 0, 0, 0, 100},
      {"star3.png", 0, 0, 0, 100},
      {"star4.png", 0, 0, 0, 100},
  };
  const std::set<std::string> listed = [] {
    auto v = readManifest();
    return std::set<std::string>(v.begin(), v.end());
  }();
  std::vector<Rule> all = rules;
  // gifts start at a random y from h/2 + 60 to 322, so no gift may be taller than 524
  for (const char* s :
       {"circle", "diamond", "hexagon", "oval", "rectangle", "square", "star", "triangle"})
    all.push_back({std::string("LearnShapes/") + s + "_gift.png", 0, 0, 0, 524});
  for (const auto& r : all) {
    SCOPED_TRACE(r.path);
    if (!listed.count(r.path)) continue;  // not named by the app (yet)
    Surface s(IMG_Load((assetsDir() / r.path).c_str()));
    ASSERT_TRUE(s) << IMG_GetError();
    if (r.w) {
      EXPECT_EQ(s->w, r.w);
    }
    if (r.h) {
      EXPECT_EQ(s->h, r.h);
    }
    if (r.maxW) {
      EXPECT_LE(s->w, r.maxW);
    }
    if (r.maxH) {
      EXPECT_LE(s->h, r.maxH);
    }
  }
}

TEST_F(Assets, CountryDatabaseHasTheTableTheSignInReads) {
  const auto names = readManifest();
  if (std::find(names.begin(), names.end(), "country_list.db") == names.end())
    GTEST_SKIP() << "country_list.db is not in the manifest";
  const fs::path db = assetsDir() / "country_list.db";
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> guard(h, sqlite3_close);

  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(h, "select country, TelCode, code from CountriesList", -1, &st, nullptr),
      SQLITE_OK)
      << sqlite3_errmsg(h);
  int rows = 0, listed = 0;
  bool india = false;
  std::set<std::string> codes;
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    const std::string country = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const std::string code = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    // REAL would print as "+91.0" on the selector
    EXPECT_EQ(sqlite3_column_type(st, 1), SQLITE_INTEGER) << country;
    const auto tel = sqlite3_column_int64(st, 1);
    if (tel != 0) ++listed;
    EXPECT_FALSE(country.empty());
    EXPECT_EQ(code.size(), 2u) << country;
    EXPECT_TRUE(codes.insert(code).second) << "two rows for " << code;
    if (country == "India" && tel == 91 && code == "IN") india = true;
  }
  sqlite3_finalize(st);
  EXPECT_TRUE(india);
  EXPECT_GT(listed, 200) << "of " << rows << " rows";
}

}  // namespace
