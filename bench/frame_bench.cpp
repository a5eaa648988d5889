// Frame-time benchmark: a synthetic scene drawn by the engine's renderer and, as the limit
// to compare with, by a plain hand-written SDL_Renderer loop drawing the same content.
//
// Scene: a full-screen background, 40 pictures changing scale, rotation and alpha every
// frame, a group that only grows holding 2,000 ink circles and lines (one more dab each
// frame, as a finger would add), and four texts. Headless on the offscreen video driver at
// device scale 1 (1024 × 684) and 2 (2048 × 1368).
//
// Each configuration runs in its own process, so start-up time and peak memory are its own.
// Every measured frame ends with glFinish(), so the time includes the rasterising that
// Mesa's software OpenGL would otherwise do later, for both loops alike.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/display/stage.h"
#include "engine/render/pixels.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/text/text_engine.h"

namespace {

using bench::Clock;
using bench::GlFinish;
using bench::glFinishFn;
using bench::msSince;
// Set once the bench's own pictures exist; start-up is measured from here.
Clock::time_point gStart = Clock::now();

// spriteAt lays these out ten to a row, so 40 make four rows; a fifth would be centred below the
// picture.
constexpr int kSprites = 40;
constexpr int kInk = 1000;  // circles, and as many lines
constexpr int kWarmup = 30;
constexpr int kFrames = 600;
constexpr int kIdleFrames = 2000;

// Pictures made on the spot: a background and a round sprite with a soft edge.
void writePictures(const std::string& dir) {
  engine::Pixels bg(1024, 684);
  for (int y = 0; y < bg.height; ++y)
    for (int x = 0; x < bg.width; ++x) {
      std::uint8_t* p = bg.at(x, y);
      // Red runs from 60 to 179 and green from 120 to 219, so the casts can't wrap; blue
      // alternates between 200 and 160 in 32-pixel squares.
      p[0] = static_cast<std::uint8_t>(60 + x * 120 / 1024);
      p[1] = static_cast<std::uint8_t>(120 + y * 100 / 684);
      p[2] = static_cast<std::uint8_t>(200 - ((x / 32 + y / 32) % 2) * 40);
      p[3] = 255;
    }
  engine::savePng(bg, dir + "/bg.png");
  engine::Pixels sprite(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // The centre lies between pixels 63 and 64. Up to distance 63 a is 1, at 63.5 it is 0.5 and
      // from 64 on 0, which makes the soft edge one pixel wide.
      const double d = std::hypot(x - 63.5, y - 63.5);
      const double a = std::clamp(64 - d, 0.0, 1.0);
      std::uint8_t* p = sprite.at(x, y);
      p[0] = static_cast<std::uint8_t>(a * (x < 64 ? 250 : 40));
      p[1] = static_cast<std::uint8_t>(a * 180);
      p[2] = static_cast<std::uint8_t>(a * (y < 64 ? 60 : 230));
      p[3] = static_cast<std::uint8_t>(a * 255);
    }
  engine::savePng(sprite, dir + "/sprite.png");
}

// Where sprite i is and how it looks at frame f (both loops use the same).
struct SpriteState {
  double x, y, scale, rotation, alpha;
};
// Depends on i and f alone, so a frame number gives the same picture in either loop. Sprite 23
// sits in column 3 of row 2: x = 80 + 3 * 96 = 368, y = 110 + 2 * 150 = 410.
SpriteState spriteAt(int i, int f) {
  const double t = f / 60.0;
  SpriteState s;
  s.x = 80 + (i % 10) * 96;
  s.y = 110 + (i / 10) * 150;
  // Stays between 0.2 and 1, and alpha between 0.1 and 1, so no sprite vanishes in any frame.
  s.scale = 0.6 + 0.4 * std::sin(t * 2 + i);
  s.rotation = std::fmod(f * 3.0 + i * 9, 360);
  s.alpha = 0.55 + 0.45 * std::cos(t * 1.5 + i * 0.3);
  return s;
}

// Ink dab k: a circle and a line to the previous point, wandering over the picture.
engine::Point inkPoint(int k) {
  // x stays within 92 to 932 and y within 62 to 622, so a dab of radius 9 never leaves the
  // picture.
  const double t = k * 0.05;
  return {512 + 420 * std::sin(t * 1.3) * std::cos(t * 0.07), 342 + 280 * std::sin(t * 0.9 + 1)};
}

const char* kTexts[4] = {
    "Fennick", "Paint with your finger", "1 2 3 4 5",
    "\xe0\xa4\xa8\xe0\xa4\xae\xe0\xa4\xb8\xe0\xa5\x8d\xe0\xa4\xa4\xe0\xa5\x87"};

// One run's results, filled by runEngine or runPlain and printed by child. Times are in
// milliseconds except idleMedianUs, which stays 0 for the plain loop.
struct Figures {
  double firstFrameMs = 0;
  std::vector<double> frames;
  double idleMedianUs = 0;
  double inkFrameMs = 0;
  long peakKb = 0;
};

// Takes the value at rank ceil(p * n), counted from 1: with 600 frames, 0.5 gives index 299 and
// 0.9 index 539. p must be above 0, since the subtraction is unsigned. For an even count the
// median is the lower of the middle pair, where bench::percentile takes the upper.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i =
      std::min(v.size() - 1, static_cast<std::size_t>(std::ceil(p * v.size())) - 1);
  return v[i];
}

// Shared by both loops, so they draw to equal targets. With vsync on, waiting for the display
// could become part of a frame's time.
engine::RenderDeviceOptions deviceOptions(int scale) {
  engine::RenderDeviceOptions o;
  o.width = 1024 * scale;
  o.height = 684 * scale;
  o.headless = true;
  o.vsync = false;
  return o;
}

// Progress goes to stderr because the parent parses stdout as figures.
void trace(const char* what) {
  if (SDL_getenv("FENNICK_BENCH_TRACE"))
    std::fprintf(stderr, "%8.1f ms  %s\n", msSince(gStart), what);
}

// Builds the scene once as stage objects, then measures in turn the first frame, a frame after a
// burst of ink, frames with the sprites moving, and frames with nothing changed. Each part starts
// from the scene the one before left, so the order matters. Returns 1 when no device can be made.
int runEngine(int scale, const std::string& dir, Figures& out) {
  trace("engine start");
  auto dev = engine::RenderDevice::create(deviceOptions(scale));
  trace("device");
  if (!dev) {
    std::fprintf(stderr, "%s\n", dev.error().c_str());
    return 1;
  }
  const GlFinish finish = glFinishFn();
  engine::TextEngine text;
  trace("text engine");
  engine::Stage stage;
  // Declared after the device, text engine and stage it is given, so it is destroyed before them.
  engine::Renderer renderer(**dev, stage, &text);
  stage.setImageProbe(renderer.imageProbe());
  stage.setTextMeasurer(text.measurer());

  auto bg = stage.newImageRect(nullptr, dir + "/bg.png", 1024, 684);
  bg->x = 512;
  bg->y = 342;
  auto ink = stage.newGroup();
  ink->growOnly = true;
  int dabs = 0;
  // The circle's diameter equals the line's width, 18, so it rounds off the joint at q, where the
  // next dab's line starts.
  auto addDab = [&] {
    const engine::Point p = inkPoint(dabs), q = inkPoint(dabs + 1);
    auto c = stage.newCircle(ink.get(), q.x, q.y, 9);
    c->fill = engine::Paint::solid(engine::Color::rgb255(230, 40, 90));
    auto l = stage.newLine(ink.get(), p, q);
    l->color = engine::Color::rgb255(230, 40, 90);
    l->strokeWidth = 18;
    ++dabs;
  };
  std::vector<engine::ImagePtr> sprites;
  for (int i = 0; i < kSprites; ++i)
    sprites.push_back(stage.newImage(nullptr, dir + "/sprite.png"));
  for (int i = 0; i < 4; ++i) {
    engine::TextStyle st;
    st.fontSize = 28 + 6 * i;
    auto t = stage.newText(nullptr, kTexts[i], 512, 60 + 150 * i, st);
    t->color = engine::Color{1, 1, 1, 1};
  }
  auto place = [&](int f) {
    for (int i = 0; i < kSprites; ++i) {
      const SpriteState s = spriteAt(i, f);
      auto& sp = *sprites[static_cast<std::size_t>(i)];
      sp.x = s.x;
      sp.y = s.y;
      sp.xScale = s.scale;
      sp.yScale = s.scale;
      sp.rotation = s.rotation;
      sp.alpha = s.alpha;
    }
  };
  place(0);
  trace("scene built");
  renderer.renderFrame();
  if (finish) finish();
  // Counts from gStart, so creating the device, the text engine and the scene is included.
  out.firstFrameMs = msSince(gStart);
  trace("first frame");

  // A finger's worth of ink arrives after start-up, before the measured frames.
  for (int i = 0; i < kInk; ++i) addDab();
  // The clock starts after the shapes have joined the stage, so this is the cost of rendering
  // 2,000 new ones in one frame.
  auto t0 = Clock::now();
  renderer.renderFrame();
  if (finish) finish();
  out.inkFrameMs = msSince(t0);

  // Frames 31 to 630 are recorded, 600 in all. Moving the sprites and adding the dab come before
  // the clock starts, so a sample covers renderFrame and glFinish.
  for (int f = 1; f <= kWarmup + kFrames; ++f) {
    place(f);
    addDab();
    const auto t0 = Clock::now();
    renderer.renderFrame();
    if (finish) finish();
    if (f > kWarmup) out.frames.push_back(msSince(t0));
  }
  renderer.renderFrame();  // settles anything still moving
  std::vector<double> idle;
  // Nothing touches the stage here, so renderFrame is expected to return false, and a sample holds
  // just the cost of finding that out.
  for (int i = 0; i < kIdleFrames; ++i) {
    const auto t0 = Clock::now();
    const bool drew = renderer.renderFrame();
    idle.push_back(msSince(t0) * 1000);
    if (drew) std::fprintf(stderr, "unexpected: an unchanged frame was drawn\n");
  }
  out.idleMedianUs = percentile(idle, 0.5);
  // The high-water mark is read last so that it covers the whole run.
  out.peakKb = bench::peakKb();
  return 0;
}

// The limit: the same content drawn straight with SDL_Renderer calls.
int runPlain(int scale, const std::string& dir, Figures& out) {
  auto dev = engine::RenderDevice::create(deviceOptions(scale));
  if (!dev) {
    std::fprintf(stderr, "%s\n", dev.error().c_str());
    return 1;
  }
  SDL_Renderer* r = (*dev)->renderer();
  const GlFinish finish = glFinishFn();
  auto load = [&](const std::string& path) {
    SDL_Texture* t = IMG_LoadTexture(r, path.c_str());
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
  };
  SDL_Texture* bg = load(dir + "/bg.png");
  SDL_SetTextureBlendMode(bg, SDL_BLENDMODE_NONE);  // opaque
  SDL_Texture* sprite = load(dir + "/sprite.png");
  const int W = 1024 * scale, H = 684 * scale;

  // Ink on one cairo surface; each new dab uploads the rectangle it touched.
  cairo_surface_t* inkSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(inkSurface);
  // Dabs can then be drawn in scene units although the surface is measured in pixels.
  cairo_scale(cr, scale, scale);
  SDL_Texture* inkTex =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, W, H);
  // Cairo's pixels are premultiplied, so the source factor is one; a factor of alpha would apply
  // it twice and darken the ink's soft edges.
  SDL_SetTextureBlendMode(inkTex, SDL_ComposeCustomBlendMode(
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
  int dabs = 0;
  // Draws the next dab on the surface only and returns the pixels it touched; it shows once upload
  // has copied them. Fill and stroke each clear the path, so the circle never joins the line.
  auto dab = [&]() -> SDL_Rect {
    const engine::Point p = inkPoint(dabs), q = inkPoint(dabs + 1);
    ++dabs;
    cairo_set_source_rgb(cr, 230 / 255.0, 40 / 255.0, 90 / 255.0);
    cairo_arc(cr, q.x, q.y, 9, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, p.x, p.y);
    cairo_line_to(cr, q.x, q.y);
    cairo_set_line_width(cr, 18);
    cairo_stroke(cr);
    // The margin of 10 is the 9 of radius, or half line width, plus 1 for antialiasing.
    const double x0 = (std::min(p.x, q.x) - 10) * scale, y0 = (std::min(p.y, q.y) - 10) * scale;
    const double x1 = (std::max(p.x, q.x) + 10) * scale, y1 = (std::max(p.y, q.y) + 10) * scale;
    // The 2 makes up for cutting start and width to whole numbers: from x0 = 90.5 to x1 = 113.2
    // the start is 90 and the width 22 + 2 = 24, reaching 114. With 22 it would end at 112.
    SDL_Rect rc{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0) + 2,
                static_cast<int>(y1 - y0) + 2};
    // upload turns the rectangle into an address in the pixel data, so it must lie inside the
    // surface.
    SDL_Rect full{0, 0, W, H}, out2;
    SDL_IntersectRect(&rc, &full, &out2);
    return out2;
  };
  SDL_Rect inkArea{};
  // Copies one rectangle to the texture and widens inkArea, the part that frame draws. An empty
  // rectangle adds nothing to a union, so the zeroed start doesn't pull in the corner at 0, 0.
  auto upload = [&](const SDL_Rect& rc) {
    SDL_UnionRect(&inkArea, &rc, &inkArea);
    cairo_surface_flush(inkSurface);
    const int stride = cairo_image_surface_get_stride(inkSurface);
    const unsigned char* data = cairo_image_surface_get_data(inkSurface);
    // At four bytes a pixel and 4096 a row, a rectangle at 90, 50 starts at 50 * 4096 + 360 =
    // 205160. The pitch is that of the whole surface, not of the rectangle.
    SDL_UpdateTexture(inkTex, &rc, data + rc.y * stride + rc.x * 4, stride);
  };

  engine::TextEngine text;
  struct Label {
    SDL_Texture* tex;
    SDL_FRect dst;
  };
  std::vector<Label> labels;
  for (int i = 0; i < 4; ++i) {
    engine::TextStyle st;
    st.fontSize = 28 + 6 * i;
    cairo_surface_t* s = text.rasterise(kTexts[i], st, {1, 1, 1, 1}, scale);
    const int tw = cairo_image_surface_get_width(s), th = cairo_image_surface_get_height(s);
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tw, th);
    SDL_UpdateTexture(t, nullptr, cairo_image_surface_get_data(s),
                      cairo_image_surface_get_stride(s));
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // SDL_UpdateTexture has copied the pixels, so the surface can go.
    cairo_surface_destroy(s);
    labels.push_back({t,
                      {static_cast<float>(512 * scale - tw / 2.0),
                       static_cast<float>((60 + 150 * i) * scale - th / 2.0),
                       static_cast<float>(tw), static_cast<float>(th)}});
  }

  auto frame = [&](int f) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, bg, nullptr, nullptr);
    // Only the part that holds ink, as the engine's layer does.
    const SDL_FRect inkDst{static_cast<float>(inkArea.x), static_cast<float>(inkArea.y),
                           static_cast<float>(inkArea.w), static_cast<float>(inkArea.h)};
    SDL_RenderCopyF(r, inkTex, &inkArea, &inkDst);
    for (int i = 0; i < kSprites; ++i) {
      const SpriteState s = spriteAt(i, f);
      // The target is given by its corner, so half the size comes off the centre: 0.6 of 128 is
      // 76.8 pixels, and a centre at 80 starts at 41.6.
      const float size = static_cast<float>(128 * s.scale * scale);
      const SDL_FRect dst{static_cast<float>(s.x * scale) - size / 2,
                          static_cast<float>(s.y * scale) - size / 2, size, size};
      // One texture serves all the sprites, so its alpha has to be set before each copy.
      SDL_SetTextureAlphaMod(sprite, static_cast<Uint8>(std::lround(s.alpha * 255)));
      SDL_RenderCopyExF(r, sprite, nullptr, &dst, s.rotation, nullptr, SDL_FLIP_NONE);
    }
    for (const auto& l : labels) SDL_RenderCopyF(r, l.tex, nullptr, &l.dst);
    SDL_RenderPresent(r);
    if (finish) finish();
  };
  frame(0);
  out.firstFrameMs = msSince(gStart);
  {
    const auto t0 = Clock::now();
    SDL_Rect all{};
    for (int i = 0; i < kInk; ++i) {
      const SDL_Rect rc = dab();
      SDL_UnionRect(&all, &rc, &all);
    }
    // A single upload serves the whole burst: the rectangle around all 1,000 dabs.
    upload(all);
    frame(0);
    out.inkFrameMs = msSince(t0);
  }
  for (int f = 1; f <= kWarmup + kFrames; ++f) {
    const auto t0 = Clock::now();
    // The dab's cairo drawing and its upload count as part of this loop's frame.
    upload(dab());
    frame(f);
    if (f > kWarmup) out.frames.push_back(msSince(t0));
  }
  out.peakKb = bench::peakKb();
  cairo_destroy(cr);
  cairo_surface_destroy(inkSurface);
  return 0;
}

// One configuration in this process: prints "key value" lines for the parent.
int child(const std::string& mode, int scale) {
  // The process id keeps runs that overlap out of each other's folder.
  const std::string dir = std::filesystem::temp_directory_path().string() + "/fennick-bench-" +
                          std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  Figures f;
  // The pictures exist before the clock starts for real work, as an app's assets do.
  writePictures(dir);
  gStart = Clock::now();
  const int rc = mode == "engine" ? runEngine(scale, dir, f) : runPlain(scale, dir, f);
  // Comes before the result is looked at, so a failed run leaves no pictures behind.
  std::filesystem::remove_all(dir);
  if (rc != 0) return rc;
  // main looks these keys up by name and runChild splits each line at its first space, so a change
  // here has to be matched there.
  std::printf("ink %.3f\n", f.inkFrameMs);
  std::printf("median %.4f\np90 %.4f\np99 %.4f\nmax %.4f\nfirst %.2f\nidle %.4f\npeak %ld\n",
              percentile(f.frames, 0.5), percentile(f.frames, 0.9), percentile(f.frames, 0.99),
              percentile(f.frames, 1), f.firstFrameMs, f.idleMedianUs, f.peakKb);
  return 0;
}

// Runs one configuration in a fresh process and reads back its figures. The map is empty when the
// process couldn't start or printed nothing, which is how child fails.
std::map<std::string, double> runChild(const char* self, const std::string& mode, int scale) {
  std::map<std::string, double> out;
  const auto run = bench::runSelf(self, {"--run", mode, std::to_string(scale)});
  if (!run.started) return out;
  const std::string& text = run.out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find('\n', pos);
    const std::string line = text.substr(pos, end - pos);
    const std::size_t sp = line.find(' ');
    // The line "p99 4.1234" becomes 4.1234 under p99. stod throws on text that isn't a number, so
    // a child's stdout must carry figures only.
    if (sp != std::string::npos) out[line.substr(0, sp)] = std::stod(line.substr(sp + 1));
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // The same executable serves as parent and child; these arguments are the ones runChild passes.
  if (argc == 4 && std::strcmp(argv[1], "--run") == 0) return child(argv[2], std::atoi(argv[3]));
  // Set in the parent because children inherit its environment; a driver chosen by the user is
  // kept.
  if (!SDL_getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);

  std::printf(
      "frame_bench: %d pictures tweened, %d ink shapes growing by 2 a frame, 4 texts; "
      "%d frames after %d warm-up\n",
      kSprites, 2 * kInk, kFrames, kWarmup);
  int failures = 0;
  // The machine may be busy with other work: the two loops take turns, five runs each,
  // and each one's run with the lowest median counts.
  for (int scale : {1, 2}) {
    std::map<std::string, double> eng, plain;
    for (int round = 0; round < 5; ++round) {
      for (auto* pick : {&eng, &plain}) {
        auto run = runChild("/proc/self/exe", pick == &eng ? "engine" : "plain", scale);
        // The run is kept whole, so its p99, peak and other figures belong to the run with the
        // lowest median and aren't each the best of five.
        if (!run.empty() && (pick->empty() || run["median"] < (*pick)["median"])) *pick = run;
      }
    }
    // Reached only when all five runs of one loop gave nothing; a single failed run is passed
    // over.
    if (eng.empty() || plain.empty()) {
      std::printf("scale %d: a run failed\n", scale);
      ++failures;
      continue;
    }
    const double ratio = eng["median"] / plain["median"];
    const double ratio99 = eng["p99"] / plain["p99"];
    const double p99Target = scale == 1 ? 5 : 12;
    std::printf("\nscale %d (%d x %d)\n", scale, 1024 * scale, 684 * scale);
    std::printf("  plain SDL loop   median %7.3f ms   p99 %7.3f ms   peak %6.1f MB\n",
                plain["median"], plain["p99"], plain["peak"] / 1024);
    std::printf("  engine           median %7.3f ms   p99 %7.3f ms   peak %6.1f MB\n",
                eng["median"], eng["p99"], eng["peak"] / 1024);
    std::printf("  engine / plain   median %.2fx   p99 %.2fx          (target <= 1.3x)%s\n", ratio,
                ratio99, ratio <= 1.3 ? "" : "  MISSED");
    std::printf("  engine p99       %.3f ms                              (target <= %.0f ms)%s\n",
                eng["p99"], p99Target, eng["p99"] <= p99Target ? "" : "  MISSED");
    std::printf("  unchanged frame  %.2f us                              (target < 200 us)%s\n",
                eng["idle"], eng["idle"] < 200 ? "" : "  MISSED");
    std::printf("  start to first presented frame  %.1f ms (plain %.1f ms)  (target <= 300 ms)%s\n",
                eng["first"], plain["first"], eng["first"] <= 300 ? "" : "  MISSED");
    std::printf("  frame adding %d ink shapes at once  %.1f ms (plain %.1f ms)\n", 2 * kInk,
                eng["ink"], plain["ink"]);
  }
  // A missed target is only printed; the exit status reports scales that gave no figures.
  return failures ? 1 : 0;
}
