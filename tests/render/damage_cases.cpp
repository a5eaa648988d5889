// Scripted scenes whose frames, drawn repainting only what changed, are compared with a
// whole redraw (damage_test.cpp headless, window_test.cpp in a real window).

#include "damage_cases.h"

#include <cmath>
#include <string>

namespace engine::testing {

// Alpha is left out: the window shows colour only, and its buffer may keep no alpha.
int largestDifference(const Pixels& a, const Pixels& b) {
  if (a.width != b.width || a.height != b.height || a.rgba.empty()) return -1;
  int worst = 0;
  // Every fourth byte is alpha and is skipped. The result is the worst single channel, not a sum:
  // (10, 20, 30) against (12, 20, 29) gives 2. Widening to int first lets the difference go
  // negative before abs.
  for (std::size_t i = 0; i < a.rgba.size(); ++i)
    if (i % 4 != 3) worst = std::max(worst, std::abs(int{a.rgba[i]} - int{b.rgba[i]}));
  return worst;
}

namespace {

// Builds a scene on the stage and answers what changes at each frame.
using Script = std::function<std::function<void(int frame)>(DamageTest& t)>;

// The script runs once to build its scene. The function it returns then runs before each frame is
// drawn, frame 0 included, so the scene as first built is never drawn by itself.
struct Case {
  const char* name;
  Script script;
};

// Dividing by 95 and 63 makes the last column and row reach exactly 1. Diagonal stripes are half
// clear, as at (3, 4) where the sum is 7, so whatever lies beneath the picture shows through and
// must be redrawn too.
std::string gradientPicture(DamageTest& t) {
  return t.writePng("picture.png", 96, 64, [](int x, int y) {
    return Color{x / 95.f, y / 63.f, 0.5f, (x + y) % 7 == 0 ? 0.5f : 1.f};
  });
}

// Steps capture their object handles by value, because the script's locals are gone by the time a
// step runs. Most values are worked out from the frame number, but appended points, new children
// and restacking build up, so frames must run in order from 0.
const Case kCases[] = {
    {"shapes move, turn, fade, hide and go",
     [](DamageTest& t) {
       auto bg = t.stage->newImageRect(nullptr, gradientPicture(t), 1024, 684);
       bg->x = 512;
       bg->y = 342;
       auto a = t.stage->newCircle(nullptr, 200, 200, 30);
       a->fill = Paint::solid({1, 0, 0, 0.8f});
       auto b = t.stage->newRoundedRect(nullptr, 400, 300, 120, 50, 12);
       b->fill = Paint::gradient(kBlue, kGreen);
       b->strokeColor = kWhite;
       b->strokeWidth = 3;
       auto c = t.stage->newRect(nullptr, 700, 500, 40, 40);
       auto l = t.stage->newLine(nullptr, {100, 600}, {300, 640});
       l->strokeWidth = 6;
       return std::function<void(int)>([=](int f) {
         a->x = 200 + f * 13.3;
         a->xScale = 1 + f * 0.07;
         b->rotation = f * 11.0;
         b->alpha = 1 - f * 0.06;
         c->isVisible = f % 3 != 0;
         l->append({300.0 + f * 10, 600.0 - f * 7});
         // Frame 8 is one where the line above makes the rectangle visible (8 % 3 is 2), so
         // something on screen has to vanish. The captured handle lets later steps go on setting
         // isVisible.
         if (f == 8) c->removeSelf();
       });
     }},
    {"restacked overlapping pictures",
     [](DamageTest& t) {
       const std::string pic = gradientPicture(t);
       std::vector<ImagePtr> cards;
       // The first and last cards lie 90 by 60 apart, less than the 96 by 64 picture, so all four
       // overlap and each change of order shows.
       for (int i = 0; i < 4; ++i) {
         auto img = t.stage->newImage(nullptr, pic);
         img->x = 300 + i * 30;
         img->y = 300 + i * 20;
         img->tint = Color{1, 1 - i * 0.2f, 1, 1};
         cards.push_back(img);
       }
       return std::function<void(int)>([=](int f) {
         // Two moves in one frame, so no card's neighbour alone tells the new order.
         cards[static_cast<std::size_t>(f % 4)]->toFront();
         // From order 0 1 2 3, frame 0 gives 1 2 3 0 and then 1 3 0 2. Frame 5 raises cards 1 and
         // 3, then sends 1 to the bottom.
         cards[static_cast<std::size_t>((f + 2) % 4)]->toFront();
         if (f == 5) cards[1]->toBack();
       });
     }},
    {"mask swelling over moving content",
     [](DamageTest& t) {
       // A hard-edged disc centred between the middle pixels. Radius 28 leaves a clear rim: along
       // the middle row column 1 is 28.5 away and clear, column 2 is 27.5 away and solid.
       const std::string mask = t.writePng("mask.png", 60, 60, [](int x, int y) {
         const double d = std::hypot(x - 29.5, y - 29.5);
         return Color{1, 1, 1, d < 28 ? 1.f : 0.f};
       });
       auto g = t.stage->newGroup();
       EXPECT_TRUE(t.stage->setMask(*g, mask));
       g->maskX = 500;
       g->maskY = 300;
       auto r = t.stage->newRect(g.get(), 480, 300, 80, 80);
       r->fill = Paint::solid(kGreen);
       auto ink = t.stage->newGroup(g.get());
       ink->growOnly = true;
       return std::function<void(int)>([=, &t](int f) {
         // The two scales grow at different rates, so the disc becomes an ellipse: 1.5 by 1.25 at
         // frame 5. Its growing edge uncovers content that did not itself change, such as older
         // dabs.
         g->maskScaleX = 1 + f * 0.1;
         g->maskScaleY = 1 + f * 0.05;
         r->x = 480 + f * 4;
         auto dab = t.stage->newCircle(ink.get(), 470 + f * 6, 290, 6);
         dab->fill = Paint::solid(kRed);
       });
     }},
    {"clipping containers, straight and turned",
     [](DamageTest& t) {
       auto straight = t.stage->newContainer(nullptr, 200, 120);
       straight->x = 300;
       straight->y = 200;
       auto inside = t.stage->newCircle(straight.get(), 0, 0, 50);
       inside->fill = Paint::solid(kBlue);
       auto turned = t.stage->newContainer(nullptr, 160, 100);
       turned->x = 700;
       turned->y = 450;
       auto img = t.stage->newImage(turned.get(), gradientPicture(t));
       return std::function<void(int)>([=](int f) {
         inside->x = -120 + f * 25;  // in and out of the box
         // The box narrows while the circle moves, 160 wide at frame 5, so pixels change through
         // the clip as well as through the content.
         straight->boxWidth = 200 - f * 8;
         turned->rotation = f * 9.0;
         img->y = -20 + f * 4;
       });
     }},
    {"blends over a picture",
     [](DamageTest& t) {
       auto bg = t.stage->newImageRect(nullptr, gradientPicture(t), 1024, 684);
       bg->x = 512;
       bg->y = 342;
       auto mul = t.stage->newRect(nullptr, 200, 200, 150, 150);
       mul->fill = Paint::solid({0.5f, 0.8f, 0.2f, 1});
       mul->blendMode = BlendMode::multiply();
       auto add = t.stage->newCircle(nullptr, 600, 300, 70);
       add->fill = Paint::solid({0.3f, 0.1f, 0.4f, 1});
       add->blendMode = BlendMode::add();
       auto custom = t.stage->newRect(nullptr, 800, 500, 100, 100);
       // The source colour counts for nothing; its alpha only scales down what is already on
       // screen. Painting it twice over the same pixels would darken them twice.
       custom->blendMode = BlendMode::custom(BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha);
       return std::function<void(int)>([=](int f) {
         mul->x = 200 + f * 20;
         add->y = 300 + f * 9;
         custom->alpha = 0.3 + f * 0.05;
         if (f == 6) add->blendMode = BlendMode::normal();
       });
     }},
    {"opaque pictures hide what lies beneath",
     [](DamageTest& t) {
       const std::string opaque = t.writePng("opaque.png", 96, 64, [](int x, int y) {
         return Color{x / 95.f, 0.3f, y / 63.f, 1};
       });
       auto under = t.stage->newCircle(nullptr, 100, 100, 40);
       under->fill = Paint::solid(kRed);
       // Stretched over the screen (smoothly sampled), and a tile shown pixel for pixel.
       auto bg = t.stage->newImageRect(nullptr, opaque, 1024, 684);
       bg->x = 512;
       bg->y = 342;
       auto between = t.stage->newRect(nullptr, 300, 300, 50, 50);
       between->fill = Paint::solid(kGreen);
       auto tile = t.stage->newImage(nullptr, opaque);
       // Fractional positions, with a fractional step per frame, keep the tile's edges off whole
       // pixels: 300.3, then 307.9, then 315.5.
       tile->x = 300.3;
       tile->y = 310.6;
       auto over = t.stage->newCircle(nullptr, 280, 300, 12);
       over->fill = Paint::solid(kWhite);
       return std::function<void(int)>([=](int f) {
         under->x = 100 + f * 31;
         between->x = 300 + f * 5;
         tile->x = 300.3 + f * 7.6;
         over->x = 280 + f * 11;
         // A picture that no longer hides what is beneath, and again one that does.
         bg->tint = Color{1, 1, 1, f == 3 ? 0.9f : 1.f};
         // Shifting the background by 18 at frame 5 uncovers a strip on the left that it hid
         // before; frame 6 covers it again.
         bg->x = f == 5 ? 530 : 512;
       });
     }},
    {"pictures with clear margins",
     [](DamageTest& t) {
       // Clear all round, a soft edge, then colour.
       const std::string framed = t.writePng("framed.png", 64, 48, [](int x, int y) {
         // Distance in pixels to the nearest side. Below 10 is clear, 10, 11 and 12 give alpha
         // 0.25, 0.5 and 0.75, and from 13 on the picture is solid.
         const int edge = std::min(std::min(x, 63 - x), std::min(y, 47 - y));
         const float a = edge < 10 ? 0.f : edge < 13 ? (edge - 9) / 4.f : 1.f;
         return Color{x / 63.f, 1 - y / 47.f, 0.6f, a};
       });
       auto bg = t.stage->newRect(nullptr, 512, 342, 1024, 684);
       bg->fill = Paint::gradient(kBlue, kWhite);
       auto straight = t.stage->newImage(nullptr, framed);  // pixel for pixel
       straight->x = 200.4;
       straight->y = 200.7;
       auto turned = t.stage->newImage(nullptr, framed);  // smoothly sampled
       turned->x = 400;
       turned->y = 300;
       turned->xScale = 2.3;
       turned->yScale = 1.7;
       auto part = t.stage->newImage(nullptr, framed);  // a part reaching into the margin
       part->x = 600;
       part->y = 400;
       auto strict = t.stage->newImage(nullptr, framed);  // its clear pixels change the screen
       strict->x = 750;
       strict->y = 200;
       // The screen is multiplied by the picture's alpha before its colour is added, so a fully
       // clear pixel wipes out what was there. Here the clear margin cannot be skipped as if it
       // drew nothing.
       strict->blendMode = BlendMode::custom(BlendFactor::One, BlendFactor::SrcAlpha);
       return std::function<void(int)>([=](int f) {
         straight->x = 200.4 + f * 9;
         turned->rotation = f * 17.0;
         turned->x = 400 + f * 3.5;
         // The 30 wide window starts with the left margin in view, has left it by frame 4 (columns
         // 12 to 41) and meets the right margin, from column 54, at frame 9. It stays within the
         // 64 columns up to frame 11.
         part->srcX = f * 3;
         part->srcY = 4;
         part->srcW = 30;
         part->srcH = 30;
         strict->y = 200 + f * 6;
         strict->rotation = f * 5.0;
       });
     }},
    {"canvas drawn into, cleared and redrawn",
     [](DamageTest& t) {
       auto canvas = t.stage->newCanvas(nullptr, 400, 300);
       canvas->x = 400;
       canvas->y = 350;
       auto over = t.stage->newCircle(nullptr, 300, 300, 25);
       over->fill = Paint::solid(kWhite);
       return std::function<void(int)>([=, &t](int f) {
         auto dot = Circle::make(12);
         dot->x = -150 + f * 30;
         dot->y = -100 + f * 15;
         dot->fill = Paint::solid({1, 0.5f, 0, 1});
         // The dot is never put on the stage; it is drawn into the canvas. One dot is added per
         // frame, so earlier ones show only if the canvas keeps its content between frames.
         canvas->draw(dot);
         canvas->invalidate();
         if (f == 6) canvas->clear();
         if (f == 9) t.renderer->targetsReset();
         over->x = 300 + f * 20;
       });
     }},
    {"ink that grows, then starts again",
     [](DamageTest& t) {
       auto ink = t.stage->newGroup();
       ink->growOnly = true;
       auto cover = t.stage->newRect(nullptr, 600, 400, 100, 100);
       cover->fill = Paint::solid({0, 0, 1, 0.5f});
       return std::function<void(int)>([=, &t](int f) {
         for (int i = 0; i < 3; ++i) {
           auto dab = t.stage->newCircle(ink.get(), 300 + f * 25 + i * 8, 350 + f * 6, 9);
           dab->fill = Paint::solid(kRed);
         }
         t.stage->newLine(ink.get(), {300.0 + f * 25, 350}, {320.0 + f * 25, 380});
         // The front child is the oldest dab, from frame 0 near x 300, while frame 7 draws near
         // 475. The change is therefore far from the new ink.
         if (f == 7) ink->children().front()->removeSelf();
         // Moves all the ink at once. In this frame the last dab also reaches under the half-clear
         // cover: its centre is at 556 and the cover starts at 550.
         if (f == 9) ink->x = 15;
       });
     }},
    {"labels and nested alpha",
     [](DamageTest& t) {
       auto g = t.stage->newGroup();
       auto label =
           t.stage->newText(g.get(), "one", 300, 200, TextStyle{.font = "", .fontSize = 40});
       auto other = t.stage->newText(g.get(), "static", 600, 200);
       other->color = kGreen;
       auto frame = t.stage->newImage(g.get(), gradientPicture(t));
       frame->x = 500;
       frame->y = 500;
       return std::function<void(int)>([=](int f) {
         // One to five letters, then back to one at frame 5, so the shorter text has to leave no
         // trace of the longer one.
         label->text = std::string(static_cast<std::size_t>(1 + f % 5), 'w');
         label->color = Color{1, f * 0.1f, 0, 1};
         // Half alpha lasts for frame 4 alone and the shift below for frame 8 alone. Both reach
         // the static label through its parent and must be undone a frame later.
         g->alpha = f == 4 ? 0.5 : 1.0;
         g->y = f == 8 ? 10 : 0;
         frame->srcX = f * 4;
         frame->srcY = 0;
         frame->srcW = 48;
         frame->srcH = 48;
       });
     }},
};

}  // namespace

// Each case gets a new stage and renderer, so nothing drawn carries over. A failed ASSERT returns
// from this function and skips the remaining cases, while a failed pixel comparison lets them go
// on.
void checkCases(DamageTest& t, int frames, PresentMode mode, const Shown& shownOf) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The renderer is built on a reference to the stage, so it has to go before the stage is
    // replaced.
    t.renderer.reset();
    t.stage = std::make_unique<Stage>();
    // The measurer here and the image probe below are set before the script runs, since scripts
    // create text and pictures straight away.
    t.stage->setTextMeasurer(sharedText().measurer());
    t.renderer = std::make_unique<Renderer>(*t.device, *t.stage, &sharedText());
    if (mode == PresentMode::KeptTexture) t.renderer->useKeptTexture();
    ASSERT_EQ(t.renderer->presentMode(), mode);
    t.stage->setImageProbe(t.renderer->imageProbe());
    auto step = c.script(t);
    for (int f = 0; f < frames; ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      step(f);
      t.renderer->renderFrame();
      // Without a callback the frame is read back from the renderer; a caller can pass its own way
      // of fetching what was shown.
      auto shown = shownOf ? shownOf() : t.renderer->readFrame();
      ASSERT_TRUE(shown.ok()) << shown.error();
      // One step of 255 per channel is allowed for rounding.
      EXPECT_LE(largestDifference(*shown, t.screen()), 1);
    }
  }
}

}  // namespace engine::testing
