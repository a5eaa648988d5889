// Decoding a picture file: premultiplied RGBA whatever the file's own layout, the same pixels
// as converting the decoded surface to straight RGBA and premultiplying it.

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/render/pixels.h"

namespace engine {
namespace {

Pixels byConversion(const std::string& path) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  EXPECT_NE(raw, nullptr) << IMG_GetError();
  if (!raw) return {};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  Pixels out(s->w, s->h);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      std::uint8_t* q = out.at(x, y);
      for (int c = 0; c < 3; ++c) q[c] = static_cast<std::uint8_t>((p[c] * p[3] + 127) / 255);
      q[3] = p[3];
    }
  SDL_FreeSurface(s);
  return out;
}

TEST(ImageDecode, EveryLayoutGivesThePremultipliedPixels) {
  const std::string assets = std::string(FENNICK_SOURCE_DIR) + "/assets/";
  struct Case {
    const char* file;
    Uint32 layout;  // as the decoder gives it
  };
  for (const Case& c : {Case{"start_bg.png", SDL_PIXELFORMAT_RGB24},
                        Case{"bird_1.png", SDL_PIXELFORMAT_RGBA32},  // soft edges
                        Case{"magicImg/farm_image1.jpg", SDL_PIXELFORMAT_RGB24}}) {
    const std::string path = assets + c.file;
    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr) << c.file;
    EXPECT_EQ(raw->format->format, c.layout) << c.file;
    SDL_FreeSurface(raw);

    auto decoded = loadImageFile(path);
    ASSERT_TRUE(decoded) << decoded.error();
    const Pixels expected = byConversion(path);
    EXPECT_EQ(decoded->width, expected.width) << c.file;
    EXPECT_EQ(decoded->height, expected.height) << c.file;
    EXPECT_TRUE(decoded->rgba == expected.rgba) << c.file;
  }
  // Partly clear pixels are there to check, not only opaque and clear ones.
  const Pixels bird = *loadImageFile(assets + "bird_1.png");
  int partial = 0;
  for (std::size_t i = 3; i < bird.rgba.size(); i += 4)
    partial += bird.rgba[i] > 0 && bird.rgba[i] < 255;
  EXPECT_GT(partial, 10);
  EXPECT_FALSE(loadImageFile(assets + "no-such-picture.png"));
}

}  // namespace
}  // namespace engine
