/*
 * Draws small scenes through the renderer and checks them in two ways: by the colours of single
 * pixels read back with screen(), and by the counters in renderer->stats(), which tell whether
 * work was done or reused. A test fills the fixture's stage, lets a frame be drawn, then often
 * changes one property and looks again. Counter checks take their baseline before the change, so a
 * frame added between the two can alter the result. The stage is 1024 by 684 units and shapes are
 * placed by their centre. Pixels equal units in RenderTest; RenderScale2Test has two pixels to a
 * unit.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/memory_release.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

using Pixel = std::pair<int, int>;

TEST_F(RenderTest, UsesAnOpenGlRenderer) {
  // Either GL backend will do; the name is printed on failure to show which one was chosen
  // instead.
  const std::string name = device->driverName();
  EXPECT_TRUE(name == "opengl" || name == "opengles2") << name;
}

// renderFrame() returns whether it drew, so a still scene must give false straight after a frame
// that gave true.
TEST_F(RenderTest, DrawsOnlyWhenSomethingChanged) {
  auto rect = stage->newRect(nullptr, 100, 100, 50, 50);
  EXPECT_TRUE(renderer->renderFrame());
  EXPECT_FALSE(renderer->renderFrame());
  rect->x = 100;  // same value: no change
  EXPECT_FALSE(renderer->renderFrame());
  rect->x = 120;
  EXPECT_TRUE(renderer->renderFrame());
  EXPECT_FALSE(renderer->renderFrame());
  rect->removeSelf();
  EXPECT_TRUE(renderer->renderFrame());
  EXPECT_FALSE(renderer->renderFrame());
  renderer->requestRedraw();
  EXPECT_TRUE(renderer->renderFrame());
  // The first frame, the move, the removal and the requested redraw: four of the eight calls drew.
  EXPECT_EQ(renderer->stats().framesDrawn, 4u);
}

TEST_F(RenderTest, HooksIntoTheFrameLoop) {
  FrameLoop loop;
  renderer->attach(loop);
  stage->newRect(nullptr, 10, 10, 5, 5);
  loop.runFrame();
  // Nothing changed since the first pass of the loop, so this one must leave the count at 1.
  loop.runFrame();
  EXPECT_EQ(renderer->stats().framesDrawn, 1u);
  renderer->detach();
  // A redraw is now pending, so a renderer still hooked into the loop would draw in the next pass.
  // The unchanged count shows that detach() took effect.
  renderer->requestRedraw();
  loop.runFrame();
  EXPECT_EQ(renderer->stats().framesDrawn, 1u);
}

// A raster can be moved, turned and slightly stretched when it is put on the screen. What forces a
// new one is a clearly different size or a new paint.
TEST_F(RenderTest, MovingAndRotatingReuseTheRasterisedShape) {
  auto circle = stage->newCircle(nullptr, 300, 300, 40);
  circle->fill = Paint::solid(kRed);
  renderer->renderFrame();
  const auto made = renderer->stats().rasterisations;
  EXPECT_EQ(made, 1u);
  for (int i = 1; i <= 10; ++i) {
    circle->rotation = i * 17.0;
    circle->x = 300 + i * 3.3;
    circle->xScale = 1 + i * 0.01;  // up to 1.1: close enough to reuse
    // The circle differs in every frame of this loop, which puts off the sharp raster: ten frames
    // pass on the one made at scale 1.
    renderer->renderFrame();
  }
  EXPECT_EQ(renderer->stats().rasterisations, made);
  // Once it stops changing it gets one sharp raster at its final size.
  renderer->renderFrame();
  EXPECT_EQ(renderer->stats().rasterisations, made + 1);
  // The sharp raster was the last work outstanding; if settling asked for another frame, the scene
  // would never go idle.
  EXPECT_FALSE(renderer->renderFrame());
  // Three times the size is a new raster; so is a new colour.
  circle->xScale = 3;
  circle->yScale = 3;
  renderer->renderFrame();
  EXPECT_EQ(renderer->stats().rasterisations, made + 2);
  circle->fill = Paint::solid(kBlue);
  renderer->renderFrame();
  EXPECT_EQ(renderer->stats().rasterisations, made + 3);
}

// Textures are shared by what a shape looks like, not by object: 50 dots and 50 strokes need two
// rasters between them.
TEST_F(RenderTest, IdenticalShapesShareOneTexture) {
  for (int i = 0; i < 50; ++i) {
    auto dot = stage->newCircle(nullptr, 20 + i * 15, 200, 5);
    dot->fill = Paint::solid(kRed);
    // Ink strokes of one length and width, in every direction.
    const double a = i * 0.7;
    // The end point lies on a circle of radius 20 around the start, so the strokes differ in angle
    // alone and one raster can be turned to fit them.
    auto stroke =
        stage->newLine(nullptr, {300, 400}, {300 + 20 * std::cos(a), 400 + 20 * std::sin(a)});
    stroke->strokeWidth = 6;
    stroke->color = kBlue;
  }
  const Pixels px = screen();
  EXPECT_EQ(renderer->stats().rasterisations, 2u);
  EXPECT_TRUE(pixelNear(px, 20, 200, kRed));
  // The last dot: 20 + 49 * 15 = 755.
  EXPECT_TRUE(pixelNear(px, 755, 200, kRed));
  EXPECT_TRUE(pixelNear(px, 318, 400, kBlue));  // the first stroke points right
  // The strokes reach 20 units from (300, 400), so nothing may be drawn 30 units out.
  EXPECT_TRUE(pixelNear(px, 330, 400, kBlack));
}

TEST_F(RenderTest, ShapesTooLargeForATextureSettle) {
  // The rectangle runs from -3988 to 5012, far past both sides of the stage. Where the wanted
  // raster cannot be had, the renderer must accept what it has; asking for a better one each time
  // would keep every later frame drawing.
  auto wide = stage->newRect(nullptr, 512, 342, 9000, 10);
  wide->fill = Paint::solid(kGreen);
  EXPECT_TRUE(renderer->renderFrame());
  renderer->renderFrame();  // at most one settling frame
  EXPECT_FALSE(renderer->renderFrame());
  EXPECT_TRUE(pixelNear(screen(), 512, 342, kGreen));
}

TEST_F(RenderTest, ShapesAlphaThroughTheTreeAndRotation) {
  auto group = stage->newGroup();
  // The alpha is set on the parent alone: white at 0.5 over black must give mid grey in the child.
  group->alpha = 0.5;
  auto rect = stage->newRect(group.get(), 100, 100, 40, 40);
  rect->fill = Paint::solid(kWhite);
  auto ring = stage->newCircle(nullptr, 300, 100, 30);
  // A fully transparent fill, so that the black background shows through and the stroke is tested
  // by itself.
  ring->fill = Paint::solid({0, 0, 0, 0});
  ring->strokeColor = kGreen;
  ring->strokeWidth = 6;
  auto bar = stage->newRect(nullptr, 500, 100, 100, 10);
  bar->fill = Paint::solid(kBlue);
  bar->rotation = 90;  // now 10 wide and 100 high
  auto line = stage->newLine(nullptr, {600, 300}, {700, 300});
  line->color = kRed;
  line->strokeWidth = 10;

  const Pixels px = screen();
  EXPECT_TRUE(pixelNear(px, 100, 100, {0.5, 0.5, 0.5, 1}));
  // The rectangle covers 80..119, so this is the first pixel outside its left edge.
  EXPECT_TRUE(pixelNear(px, 79, 100, kBlack));
  EXPECT_TRUE(pixelNear(px, 300, 100, kBlack));  // ring: empty inside
  EXPECT_TRUE(pixelNear(px, 330, 100, kGreen));  // stroke centred on the edge
  // The stroke covers radii 27 to 33; this pixel lies about 29 above the centre.
  EXPECT_TRUE(pixelNear(px, 300, 71, kGreen));
  // Without the rotation the bar would cover 450..549 by 95..104: this pixel would be black and
  // the next one blue.
  EXPECT_TRUE(pixelNear(px, 500, 60, kBlue));
  EXPECT_TRUE(pixelNear(px, 530, 100, kBlack));
  EXPECT_TRUE(pixelNear(px, 650, 300, kRed));
  EXPECT_TRUE(pixelNear(px, 650, 310, kBlack));
  // Square ends would reach half the stroke width further, to 595, and colour this pixel.
  EXPECT_TRUE(pixelNear(px, 595, 300, kBlack));  // butt ends
}

TEST_F(RenderTest, GradientFill) {
  auto rect = stage->newRect(nullptr, 200, 200, 100, 100);
  rect->fill = Paint::gradient(kRed, kBlue);  // down
  auto side = stage->newRect(nullptr, 500, 200, 100, 100);
  side->fill = Paint::gradient(kWhite, kBlack, Paint::Direction::Right);
  const Pixels px = screen();
  // Row y covers the gradient at (y + 0.5 - top) / 100.
  for (int row : {150, 175, 200, 249}) {
    // The half is there because a pixel is sampled at its centre. Row 175 gives t = 25.5 / 100 =
    // 0.255, hence red 0.745 and blue 0.255.
    const double t = (row + 0.5 - 150) / 100;
    EXPECT_TRUE(pixelNear(px, 200, row, {static_cast<float>(1 - t), 0, static_cast<float>(t), 1},
                          4.0 / 255))
        << row;
  }
  for (int col : {450, 500, 549}) {
    // The same sum across the columns from the left edge at 450: column 500 gives 1 - 0.505 =
    // 0.495.
    const float v = static_cast<float>(1 - (col + 0.5 - 450) / 100);
    EXPECT_TRUE(pixelNear(px, col, 200, {v, v, v, 1}, 4.0 / 255)) << col;
  }
}

TEST_F(RenderTest, MultiplyBlend) {
  auto under = stage->newRect(nullptr, 200, 200, 100, 100);
  under->fill = Paint::solid({0.8f, 0.8f, 0.8f, 1});
  // Covers 200..299 while the lower rectangle covers 150..249, which leaves an overlap of 200..249
  // and a strip on either side to compare with.
  auto over = stage->newRect(nullptr, 250, 200, 100, 100);
  over->fill = Paint::solid({0.5f, 1, 0.25f, 1});
  over->blendMode = BlendMode::multiply();
  const Pixels px = screen();
  // Channel by channel: 0.8 * 0.5 = 0.4, 0.8 * 1 = 0.8 and 0.8 * 0.25 = 0.2.
  EXPECT_TRUE(pixelNear(px, 220, 200, {0.4f, 0.8f, 0.2f, 1}));
  EXPECT_TRUE(pixelNear(px, 180, 200, {0.8f, 0.8f, 0.8f, 1}));
  EXPECT_TRUE(pixelNear(px, 290, 200, kBlack));  // multiplied onto black
}

TEST_F(RenderTest, TintMultipliesThePicture) {
  const std::string path = writePng("white.png", 20, 20, [](int, int) { return kWhite; });
  auto img = stage->newImage(nullptr, path);
  ASSERT_TRUE(img);
  img->x = 100;
  img->y = 100;
  img->tint = Color{1, 0.5f, 0, 1};
  // The same file without a tint: the colour belongs to the object and must not spread to others
  // that show the picture.
  auto plain = stage->newImage(nullptr, path);
  plain->x = 200;
  plain->y = 100;
  const Pixels px = screen();
  EXPECT_TRUE(pixelNear(px, 95, 95, {1, 0.5f, 0, 1}));
  EXPECT_TRUE(pixelNear(px, 200, 100, kWhite));
  EXPECT_TRUE(pixelNear(px, 89, 100, kBlack));  // 20 wide, centred: 90..109
  EXPECT_TRUE(pixelNear(px, 90, 100, {1, 0.5f, 0, 1}));
}

TEST_F(RenderTest, MaskMultipliesByTheMaskAlpha) {
  // 20 × 20 mask: left half opaque, right half at alpha 0.5 ... outside the mask nothing.
  const std::string mask = writePng("mask.png", 20, 20, [](int x, int) {
    return Color{1, 1, 1, x < 10 ? 1.f : 0.5f};
  });
  auto group = stage->newGroup();
  auto rect = stage->newRect(group.get(), 200, 200, 200, 200);
  rect->fill = Paint::solid(kRed);
  ASSERT_TRUE(stage->setMask(*group, mask));
  group->maskX = 200;
  group->maskY = 200;
  Pixels px = screen();
  // Centred on 200, the mask covers 190..209: opaque up to 199, half from 200 on.
  EXPECT_TRUE(pixelNear(px, 195, 200, kRed));
  EXPECT_TRUE(pixelNear(px, 205, 200, {0.5f, 0, 0, 1}));
  EXPECT_TRUE(pixelNear(px, 185, 200, kBlack));  // outside the mask image
  EXPECT_TRUE(pixelNear(px, 200, 215, kBlack));

  // A mask scaled up shows more of the group; the mask follows maskX.
  group->maskScaleX = 2;
  group->maskScaleY = 2;
  group->maskX = 210;
  px = screen();  // the mask now covers 190..230: opaque up to 210
  EXPECT_TRUE(pixelNear(px, 192, 200, kRed));
  // Row 182 was outside the unscaled mask, which began at 190; at twice the height it begins at
  // 180.
  EXPECT_TRUE(pixelNear(px, 192, 182, kRed));
  EXPECT_TRUE(pixelNear(px, 215, 200, {0.5f, 0, 0, 1}));
  EXPECT_TRUE(pixelNear(px, 228, 200, {0.5f, 0, 0, 1}));
  EXPECT_TRUE(pixelNear(px, 187, 200, kBlack));
  EXPECT_TRUE(pixelNear(px, 232, 200, kBlack));

  // A moved group carries its mask along.
  group->x = 100;
  px = screen();
  // The mask has moved by 100 as well and is opaque over 290..309, although maskX still says 210.
  EXPECT_TRUE(pixelNear(px, 295, 200, kRed));
  EXPECT_TRUE(pixelNear(px, 195, 200, kBlack));
}

// The brush adds no colour of its own; it takes away what the canvas holds, so the green behind
// the canvas comes through.
TEST_F(RenderTest, StampClearsCanvasInProportionToItsAlpha) {
  auto green = stage->newRect(nullptr, 512, 342, 1024, 684);
  green->fill = Paint::solid(kGreen);
  auto canvas = stage->newCanvas(nullptr, 400, 300);
  canvas->x = 512;
  canvas->y = 342;
  auto red = Rect::make(400, 300);
  red->fill = Paint::solid(kRed);
  canvas->draw(red);
  const std::string brushPath = writePng("brush.png", 20, 20, [](int x, int) {
    return Color{1, 1, 1, x < 10 ? 1.f : 0.5f};
  });
  auto brush = Image::make(brushPath, {20, 20});
  brush->x = -100;  // canvas space: (0, 0) is its centre
  // The result is 0 * source + (1 - source alpha) * destination: an opaque brush pixel leaves
  // nothing, a half opaque one leaves half of the colour and half of the alpha.
  brush->blendMode = BlendMode::custom(BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha);
  // Order matters: the stamp can clear only what was put on the canvas before it.
  canvas->draw(brush);
  canvas->invalidate();
  const Pixels px = screen();
  EXPECT_TRUE(pixelNear(px, 512, 342, kRed));
  // The canvas centre is at x = 512, so the brush at -100 covers 402..421 on screen, with its
  // opaque half at 402..411.
  EXPECT_TRUE(pixelNear(px, 407, 342, kGreen));              // opaque half: canvas cleared
  EXPECT_TRUE(pixelNear(px, 417, 342, {0.5f, 0.5f, 0, 1}));  // half: half the red left
  EXPECT_TRUE(pixelNear(px, 200, 342, kGreen));              // outside the canvas
}

TEST_F(RenderTest, CanvasRecordIsReplayedWhenTargetsAreLost) {
  auto canvas = stage->newCanvas(nullptr, 200, 200);
  canvas->x = 300;
  canvas->y = 300;
  for (int i = 0; i < 3; ++i) {
    auto dot = Circle::make(10);
    // Canvas positions -60, 0 and 60 become 240, 300 and 360 on screen.
    dot->x = -60 + 60 * i;
    dot->fill = Paint::solid(kBlue);
    canvas->draw(dot);
  }
  canvas->invalidate();
  renderer->renderFrame();
  const Pixels before = screen();
  EXPECT_TRUE(pixelNear(before, 240, 300, kBlue));
  EXPECT_TRUE(pixelNear(before, 360, 300, kBlue));
  // The entries already on the canvas are counted, so that a later frame can start after them.
  EXPECT_EQ(canvas->drawnCount, 3u);
  const auto replays = renderer->stats().canvasReplays;

  // Drawn entries stay drawn: later ones are added without a replay.
  auto more = Circle::make(10);
  more->y = 60;
  more->fill = Paint::solid(kRed);
  canvas->draw(more);
  canvas->invalidate();
  renderer->renderFrame();
  EXPECT_EQ(renderer->stats().canvasReplays, replays);

  // SDL sends this event when the contents of render target textures are lost. Passing it in by
  // hand makes the renderer rebuild the canvas from its record.
  SDL_Event reset{};
  reset.type = SDL_RENDER_TARGETS_RESET;
  renderer->handleEvent(reset);
  EXPECT_TRUE(renderer->renderFrame());
  EXPECT_EQ(renderer->stats().canvasReplays, replays + 1);
  const Pixels after = screen();
  EXPECT_TRUE(pixelNear(after, 240, 300, kBlue));
  // The dot added after the first frame must be in the replay too, not just the first three.
  EXPECT_TRUE(pixelNear(after, 300, 360, kRed));
  EXPECT_EQ(after.rgba.size(), before.rgba.size());

  // Asking for a full redraw (what a resume does) replays too; clear empties it.
  canvas->redrawAll();
  renderer->renderFrame();
  EXPECT_EQ(renderer->stats().canvasReplays, replays + 2);
  canvas->clear();
  // No invalidate() follows the clear() here: the emptied canvas must show in the next frame
  // regardless.
  EXPECT_TRUE(pixelNear(screen(), 240, 300, kBlack));
}

TEST_F(RenderTest, ClipContainerShowsOnlyItsBox) {
  auto box = stage->newContainer(nullptr, 100, 60);
  box->x = 200;
  box->y = 200;
  // Position (0, 0) is the middle of the container. The child is larger than both boxes, so the
  // edges seen below are those of the clip.
  auto inside = stage->newRect(box.get(), 0, 0, 400, 400);
  inside->fill = Paint::solid(kRed);
  auto turned = stage->newContainer(nullptr, 100, 100);
  turned->x = 600;
  turned->y = 300;
  turned->rotation = 45;
  auto inside2 = stage->newRect(turned.get(), 0, 0, 400, 400);
  inside2->fill = Paint::solid(kGreen);
  const Pixels px = screen();
  EXPECT_TRUE(pixelNear(px, 200, 200, kRed));
  // The box covers 150..249 by 170..229; the samples lie just inside and just outside those edges.
  EXPECT_TRUE(pixelNear(px, 151, 200, kRed));
  EXPECT_TRUE(pixelNear(px, 148, 200, kBlack));
  EXPECT_TRUE(pixelNear(px, 200, 168, kBlack));
  EXPECT_TRUE(pixelNear(px, 249, 229, kRed));
  // The turned box is a diamond reaching 70.7 units from its centre along the axes.
  EXPECT_TRUE(pixelNear(px, 600, 300, kGreen));
  EXPECT_TRUE(pixelNear(px, 665, 300, kGreen));
  EXPECT_TRUE(pixelNear(px, 600, 235, kGreen));
  // Inside the diamond |dx| + |dy| stays below 70.7; here it is 45 + 45 = 90. An unturned clip
  // would cover 550..649 by 250..349 and let this pixel through.
  EXPECT_TRUE(pixelNear(px, 645, 255, kBlack));  // a corner of the unturned box
  EXPECT_TRUE(pixelNear(px, 675, 300, kBlack));
}

// A grow-only group is painted into one layer, and shapes appended at its end are added to what
// the layer already holds.
TEST_F(RenderTest, GrowOnlyGroupDrawsAppendedInk) {
  auto ink = stage->newGroup();
  ink->growOnly = true;
  auto first = stage->newCircle(ink.get(), 100, 100, 10);
  first->fill = Paint::solid(kRed);
  renderer->renderFrame();
  const auto uploads = renderer->stats().layerUploads;
  auto second = stage->newCircle(ink.get(), 300, 100, 10);
  second->fill = Paint::solid(kBlue);
  auto stroke = stage->newLine(ink.get(), {300, 100}, {400, 100});
  stroke->color = kBlue;
  stroke->strokeWidth = 20;
  renderer->renderFrame();
  // The circle and the stroke were both appended between two frames and go up together, in one
  // upload.
  EXPECT_EQ(renderer->stats().layerUploads, uploads + 1);
  EXPECT_EQ(renderer->stats().rasterisations, 0u);  // ink never becomes single textures
  Pixels px = screen();
  EXPECT_TRUE(pixelNear(px, 100, 100, kRed));
  EXPECT_TRUE(pixelNear(px, 300, 100, kBlue));
  EXPECT_TRUE(pixelNear(px, 390, 100, kBlue));
  EXPECT_TRUE(pixelNear(px, 200, 100, kBlack));

  // Removing ink (not an append) starts the layer again.
  first->removeSelf();
  px = screen();
  EXPECT_TRUE(pixelNear(px, 100, 100, kBlack));
  // The remaining ink must survive the fresh start of the layer.
  EXPECT_TRUE(pixelNear(px, 300, 100, kBlue));
}

TEST_F(RenderTest, ScreenCaptureAsAnImage) {
  auto rect = stage->newRect(nullptr, 100, 100, 50, 50);
  rect->fill = Paint::solid(kRed);
  renderer->renderFrame();
  auto shot = renderer->captureScreenImage();
  ASSERT_TRUE(shot);
  EXPECT_DOUBLE_EQ(shot->width(), 1024);
  EXPECT_DOUBLE_EQ(shot->height(), 684);
  EXPECT_DOUBLE_EQ(shot->x, 512);
  // With the rectangle gone, red at its place can come only from the captured picture.
  rect->removeSelf();
  shot->tint = Color{0.4f, 0.4f, 0.4f, 1};
  Pixels px = screen();
  EXPECT_TRUE(pixelNear(px, 100, 100, {0.4f, 0, 0, 1}));
  EXPECT_TRUE(pixelNear(px, 200, 100, kBlack));
  shot->filter = Filter::blur(40);
  px = screen();
  const Color c = px.color(100, 100);
  // The red was 0.4 here before the blur; spreading it over the black around it must lower the
  // middle.
  EXPECT_LT(c.r, 0.35f);
  EXPECT_GT(px.color(80, 100).r, 0.05f);  // blurred out past the edge
  // Copied before the removal, because the name is the key for the cache lookup that follows.
  const std::string name = shot->path();
  shot->removeSelf();
  EXPECT_FALSE(renderer->imageCache().get(name).ok());  // memory picture dropped
}

TEST_F(RenderTest, MissingPictureIsNotDrawnAndDoesNotStopTheFrame) {
  // The size is given by hand and the image adopted, so that a picture without a file gets into
  // the tree and as far as the renderer.
  auto img = Image::make((dir / "gone.png").string(), {20, 20});
  stage->adopt(nullptr, img);
  img->x = 100;
  img->y = 100;
  // Comes after the missing picture in the tree, so seeing it shows that the frame went on. No
  // fill is set: white is the default.
  auto rect = stage->newRect(nullptr, 300, 100, 10, 10);
  const Pixels px = screen();
  EXPECT_TRUE(pixelNear(px, 100, 100, kBlack));
  EXPECT_TRUE(pixelNear(px, 300, 100, kWhite));
}

// The same stage on an output twice as large each way, which gives two device pixels to a unit.
class RenderScale2Test : public RenderTest {
 protected:
  void SetUp() override { SetUpScene(2048, 1368); }
};

TEST_F(RenderScale2Test, PngRoundTripAtDeviceResolution) {
  EXPECT_DOUBLE_EQ(renderer->deviceScale(), 2);
  auto group = stage->newGroup();
  // This opaque rectangle encloses the other two shapes. It sets the size of the saved picture and
  // leaves no transparent pixel in it.
  auto frame = stage->newRect(group.get(), 512, 372, 100, 60);
  frame->fill = Paint::solid(kBlack);
  auto dot = stage->newCircle(group.get(), 512, 372, 20);
  dot->fill = Paint::solid(kRed);
  auto edge = stage->newRect(group.get(), 472, 372, 20, 60);
  edge->fill = Paint::solid({0, 0, 1, 0.5f});

  const std::string path = (dir / "work1.png").string();
  ASSERT_TRUE(renderer->saveObjectPng(*group, path).ok());
  auto loaded = loadImageFile(path);
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(loaded->width, 200);  // 100 units at two pixels each
  EXPECT_EQ(loaded->height, 120);
  // Pixel (100, 60) is the middle of the file, thus the centre of the dot; (150, 60) is 25 units
  // from it, beyond the radius of 20.
  EXPECT_TRUE(pixelNear(*loaded, 100, 60, kRed));
  EXPECT_TRUE(pixelNear(*loaded, 5, 60, {0, 0, 0.5f, 1}));  // half blue over black
  EXPECT_TRUE(pixelNear(*loaded, 150, 60, kBlack));

  // Taken before the group is removed: the file is then shown in the same place and compared with
  // this.
  const Pixels original = screen();
  group->removeSelf();
  auto back = stage->newImageRect(nullptr, path, 100, 60);
  ASSERT_TRUE(back);
  back->x = 512;
  back->y = 372;
  const Pixels shown = screen();
  // The largest difference in any channel over the 200 by 120 pixels of the picture; up to 2 steps
  // of 255 are allowed.
  int worst = 0;
  for (int y = 372 * 2 - 60; y < 372 * 2 + 60; ++y)
    for (int x = 512 * 2 - 100; x < 512 * 2 + 100; ++x)
      for (int ch = 0; ch < 4; ++ch)
        worst = std::max(worst, std::abs(original.at(x, y)[ch] - shown.at(x, y)[ch]));
  EXPECT_LE(worst, 2);

  // Writing the same file again and showing it gives the new picture, not the cached one.
  auto blue = stage->newRect(nullptr, 100, 100, 100, 60);
  blue->fill = Paint::solid(kBlue);
  ASSERT_TRUE(renderer->saveObjectPng(*blue, path).ok());
  blue->removeSelf();
  back->removeSelf();
  auto again = stage->newImageRect(nullptr, path, 100, 60);
  again->x = 512;
  again->y = 372;
  // The centre (512, 372) in device pixels. The first picture had its red dot here, so red would
  // mean an outdated copy.
  EXPECT_TRUE(pixelNear(screen(), 1024, 744, kBlue));
}

// A raster made at one pixel per unit and stretched to twice its size would smear the colour over
// the edges sampled here.
TEST_F(RenderScale2Test, ShapesAreRasterisedAtDeviceResolution) {
  auto rect = stage->newRect(nullptr, 100, 100, 10, 10);
  rect->fill = Paint::solid(kRed);
  const Pixels px = screen();
  // 10 units are 20 pixels: 190..209 in device pixels, crisp edges.
  EXPECT_TRUE(pixelNear(px, 190, 190, kRed));
  EXPECT_TRUE(pixelNear(px, 209, 209, kRed));
  EXPECT_TRUE(pixelNear(px, 189, 200, kBlack));
  EXPECT_TRUE(pixelNear(px, 210, 200, kBlack));
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// The device goes away at the end of each pass, so the second one has to start after a complete
// shutdown of the first.
TEST(RenderDeviceLifetime, MadeAndDestroyedTwice) {
  for (int i = 0; i < 2; ++i) {
    RenderDeviceOptions o;
    o.width = 64;
    o.height = 48;
    o.headless = true;
    auto dev = RenderDevice::create(o);
    ASSERT_TRUE(dev.ok()) << dev.error();
    EXPECT_EQ((*dev)->outputSize().width, 64);
    // The larger ratio is used, so the stage covers the window and may overhang: 64 / 1024 =
    // 0.0625, 48 / 684 = 0.0702, and at 0.0702 the stage is about 72 wide in a window of 64.
    EXPECT_DOUBLE_EQ((*dev)->windowViewport().scale, std::max(64 / 1024.0, 48 / 684.0));
  }
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST_F(RenderTest, MirroredAndFramedPictures) {
  // Two 10 × 10 frames side by side: red then blue.
  const std::string path =
      writePng("frames.png", 20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; });
  auto whole = stage->newImage(nullptr, path);
  whole->x = 100;
  whole->y = 100;
  whole->xScale = -1;  // mirrored: blue now on the left
  auto frame = stage->newImageRect(nullptr, path, 10, 10);
  frame->x = 200;
  frame->y = 100;
  // Picks columns 10..19 of the file, the blue frame. The whole file squeezed into the 10 units
  // would show red at 196.
  frame->srcX = 10;
  frame->srcW = 10;
  frame->srcH = 10;
  const Pixels px = screen();
  EXPECT_TRUE(pixelNear(px, 92, 100, kBlue));
  EXPECT_TRUE(pixelNear(px, 107, 100, kRed));
  EXPECT_TRUE(pixelNear(px, 196, 100, kBlue));
  EXPECT_TRUE(pixelNear(px, 203, 100, kBlue));
}

TEST_F(RenderTest, TextIsDrawnInItsColourInsideItsBox) {
  TextStyle st;
  st.fontSize = 40;
  auto label = stage->newText(nullptr, "HH", 300, 300, st);
  label->color = kGreen;
  const Bounds box = label->contentBounds();
  const Pixels px = screen();
  int inked = 0, outside = 0, litX = -1, litY = -1;
  for (int y = 250; y < 350; ++y)
    for (int x = 200; x < 400; ++x) {
      const bool lit = px.at(x, y)[1] > 128;
      const bool in = box.contains(x + 0.5, y + 0.5);
      // Keeps the last lit pixel inside the box as a probe for the check after the colour change.
      if (lit && in) ++inked, litX = x, litY = y;
      if (lit && !in) ++outside;
      EXPECT_LT(px.at(x, y)[0], 8);  // green only
    }
  // Guards the next check, which a blank text would pass as well.
  EXPECT_GT(inked, 100);
  EXPECT_EQ(outside, 0);
  // A new colour does not rasterise the text again.
  const auto made = renderer->stats().rasterisations;
  // The colour of a text is applied as its raster is drawn, unlike the fill of a circle, which is
  // part of the raster.
  label->color = kRed;
  const Pixels red = screen();
  // Still -1 if nothing was lit, which is no valid pixel to read below.
  ASSERT_GE(litX, 0);
  EXPECT_GT(red.at(litX, litY)[0], 128);
  EXPECT_LT(red.at(litX, litY)[1], 8);
  EXPECT_EQ(renderer->stats().rasterisations, made);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST_F(RenderTest, AStageOutlivesItsRenderer) {
  auto rect = stage->newRect(nullptr, 100, 100, 20, 20);
  rect->fill = Paint::solid(kRed);
  auto canvas = stage->newCanvas(nullptr, 40, 40);
  canvas->x = 300;
  canvas->y = 100;
  auto dot = Circle::make(10);
  dot->fill = Paint::solid(kBlue);
  canvas->draw(dot);
  canvas->invalidate();
  auto kept = Rect::make(20, 20);  // held outside the tree while renderers change
  kept->fill = Paint::solid(kGreen);
  stage->adopt(nullptr, kept);
  kept->x = 500;
  kept->y = 100;
  renderer->renderFrame();
  auto keptAgain = kept;
  stage->sceneLayer()->insert(0, keptAgain);
  // The new renderer is built before the assignment destroys the old one, so both exist on the
  // same stage for a moment. The old one's end must not undo what the new one has set up.
  renderer = std::make_unique<Renderer>(*device, *stage, &sharedText());
  const Pixels px = screen();
  EXPECT_TRUE(pixelNear(px, 100, 100, kRed));
  // The dot was put on the canvas while the old renderer was in place and has to appear under the
  // new one without another draw().
  EXPECT_TRUE(pixelNear(px, 300, 100, kBlue));
  EXPECT_TRUE(pixelNear(px, 500, 100, kGreen));
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST_F(RenderTest, AScenesPicturesAreFreedWhenItEnds) {
  const std::string a = writePng("a.png", 16, 16, [](int, int) { return kRed; });
  const std::string b = writePng("b.png", 16, 16, [](int, int) { return kGreen; });
  auto scene = stage->newGroup();
  // The three images use a, b and a; with the one kept outside the group, four images share two
  // textures.
  for (int i = 0; i < 3; ++i) stage->newImage(scene.get(), i == 1 ? b : a)->x = 100 + i * 40;
  auto kept = stage->newImage(nullptr, b);
  renderer->renderFrame();
  EXPECT_EQ(renderer->pictureTextureCount(), 2u);
  scene->removeSelf();
  renderer->renderFrame();
  // The picture still shown stays; the other goes with the scene, screen still or not.
  EXPECT_EQ(renderer->pictureTextureCount(), 1u);
  kept->removeSelf();
  renderer->renderFrame();
  EXPECT_EQ(renderer->pictureTextureCount(), 0u);
}

// Giving memory back drops the shader compiler's resident code: shaders first wanted after
// that (a blend never drawn before) still compile and draw right.
TEST_F(RenderTest, DrawingGoesOnAfterIdleMemoryIsGivenBack) {
  auto under = stage->newRect(nullptr, 200, 200, 100, 100);
  under->fill = Paint::solid({0.8f, 0.8f, 0.8f, 1});
  // Draws with normal blending before the memory is released, so that the custom blend below is
  // the one first needed afterwards.
  EXPECT_TRUE(pixelNear(screen(), 220, 220, {0.8f, 0.8f, 0.8f, 1}));
  const MemoryReleased released = releaseIdleMemory();
  EXPECT_GE(released.heapKb, 0);
  EXPECT_GE(released.compilerCodeKb, 0);

  auto over = stage->newRect(nullptr, 250, 200, 100, 100);
  over->fill = Paint::solid({0.5f, 1, 0.25f, 0.5f});
  over->blendMode = BlendMode::custom(BlendFactor::DstColor, BlendFactor::OneMinusSrcAlpha);
  const Pixels px = screen();
  // Premultiplied (0.25, 0.5, 0.125, 0.5) times the destination, plus half the destination.
  EXPECT_TRUE(pixelNear(px, 220, 220, {0.6f, 0.8f, 0.5f, 1}, 3.0 / 255));
  EXPECT_TRUE(pixelNear(px, 170, 220, {0.8f, 0.8f, 0.8f, 1}));
}

TEST_F(RenderTest, TheDriverSaysHowLargeATextureMayBe) {
  SDL_RendererInfo info;
  ASSERT_EQ(SDL_GetRendererInfo(device->renderer(), &info), 0);
  // The smaller of the two limits, since one number has to hold for width and height alike.
  EXPECT_EQ(renderer->maxTextureSize(), std::min(info.max_texture_width, info.max_texture_height));
  EXPECT_GE(renderer->maxTextureSize(), 2048);
}

TEST_F(RenderTest, InkLayerUnderASwellingMaskIsNotRepainted) {
  const std::string mask = writePng("letter.png", 40, 40, [](int, int) { return kWhite; });
  auto letter = stage->newGroup();
  ASSERT_TRUE(stage->setMask(*letter, mask));
  letter->maskX = 200;
  letter->maskY = 200;
  // The mask sits on the parent and the ink in a group of its own, so a change of the mask leaves
  // the ink layer valid.
  auto ink = stage->newGroup(letter.get());
  ink->growOnly = true;
  for (int i = 0; i < 20; ++i) {
    // Dabs of radius 8 every 5 units merge into one band from 142 to 253, so black within that
    // range is the work of the mask.
    auto dab = stage->newCircle(ink.get(), 150 + i * 5, 200, 8);
    dab->fill = Paint::solid(kRed);
  }
  renderer->renderFrame();
  const auto rebuilds = renderer->stats().layerRebuilds;
  for (double s = 1; s <= 1.5; s += 0.05) {
    letter->maskScaleX = s;
    letter->maskScaleY = s;
    renderer->renderFrame();
  }
  const Pixels px = screen();
  // Saving draws the group away from the screen; neither that nor the frame after it may cost a
  // repaint of the layer.
  ASSERT_TRUE(renderer->saveObjectPng(*letter, (dir / "letter_out.png").string()).ok());
  renderer->renderFrame();
  EXPECT_EQ(renderer->stats().layerRebuilds, rebuilds);
  // Mask 40 × 1.5 = 60 wide: 170..230.
  EXPECT_TRUE(pixelNear(px, 172, 200, kRed));
  EXPECT_TRUE(pixelNear(px, 228, 200, kRed));
  EXPECT_TRUE(pixelNear(px, 165, 200, kBlack));
}

}  // namespace
}  // namespace engine::testing
