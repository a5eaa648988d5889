// What the mask lets show of letter tracing, read back from the renderer.

#include "activities/write/write.h"
#include "engine/render/renderer.h"
#include "write_rig.h"

namespace write_test {
namespace {

using activities::WriteScene;

struct Rgb {
  int r, g, b;
};

Rgb pixel(Rig& rig, int x, int y) {
  auto shot = rig.app->engine().renderer()->captureScreen();
  if (!shot) {
    ADD_FAILURE() << shot.error();
    return {};
  }
  const auto* p = shot->at(x, y);
  return {p[0], p[1], p[2]};
}

bool near(Rgb a, Rgb b, int tol = 6) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

TEST(WritePixels, InkShowsOnlyInsideTheMaskAndTheFinishFillsIt) {
  Rig rig({.render = true});
  // The box letter is 200 x 200 at (412, 342); its mask opens only the middle 100 x 100.
  rig.file("bigalphabet.xml",
           "<a>" + boxLetter("A", pointXml(380, 300) + pointXml(440, 300) + pointXml(440, 380)) +
               "</a>");
  rig.app->state().writeType = "big";
  rig.go("write");
  rig.harness->step();
  // Inside the letter's box but outside its mask: the background shows there.
  const Rgb left = pixel(rig, 340, 342), right = pixel(rig, 490, 342);
  const Rgb letter = pixel(rig, 380, 380);  // inside the mask, no ink yet
  EXPECT_TRUE(near(letter, {217, 217, 230})) << letter.r << "," << letter.g << "," << letter.b;
  // A stroke across the whole letter box, through the first star only.
  rig.stroke({{320, 342}, {330, 342}, {380, 342}, {500, 342}});
  rig.harness->step();
  const Rgb yellow{255, 252, 0};
  EXPECT_TRUE(near(pixel(rig, 400, 342), yellow));
  EXPECT_TRUE(near(pixel(rig, 455, 342), yellow));
  EXPECT_TRUE(near(pixel(rig, 340, 342), left)) << "ink outside the mask stays hidden";
  EXPECT_TRUE(near(pixel(rig, 490, 342), right));
  EXPECT_TRUE(near(pixel(rig, 380, 380), letter)) << "no ink where the finger did not pass";
  // In order to the end: the whole mask turns yellow.
  rig.stroke({{380, 300}, {385, 300}, {440, 300}, {440, 380}});
  ASSERT_NE(rig.sceneAs<WriteScene>()->fill(), nullptr);
  rig.waitMs(1100);
  EXPECT_TRUE(near(pixel(rig, 365, 390), yellow));
  EXPECT_TRUE(near(pixel(rig, 458, 335), yellow));
  EXPECT_TRUE(near(pixel(rig, 340, 342), left));
}

}  // namespace
}  // namespace write_test
