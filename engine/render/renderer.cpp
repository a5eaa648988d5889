#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/render/cairo_painter.h"
#include "engine/render/damage_tracker.h"
#include "engine/render/filters.h"
#include "engine/render/geometry.h"
#include "engine/render/gpu_texture.h"
#include "engine/render/shape_key.h"
#include "engine/text/text_engine.h"

namespace engine {

namespace {

// A raster is reused while its scale stays within this band around the wanted one: a bit
// of upscaling, more downscaling (linear filtering copes with that well).
constexpr double kRasterKeepLow = 0.9, kRasterKeepHigh = 1.6;
// Canvases and layers are dearer to redraw, so they keep their surfaces over a wider band.
constexpr double kSurfaceKeepLow = 0.75, kSurfaceKeepHigh = 1.5;
// Pixels of margin around a rasterised shape for anti-aliasing.
constexpr int kRasterPad = 2;
// Unused picture textures are freed after this many drawn frames.
constexpr std::uint64_t kImageIdleFrames = 600;

SDL_BlendFactor sdlFactor(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero:
      return SDL_BLENDFACTOR_ZERO;
    case BlendFactor::One:
      return SDL_BLENDFACTOR_ONE;
    case BlendFactor::SrcColor:
      return SDL_BLENDFACTOR_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor:
      return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha:
      return SDL_BLENDFACTOR_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha:
      return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstColor:
      return SDL_BLENDFACTOR_DST_COLOR;
    case BlendFactor::OneMinusDstColor:
      return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    case BlendFactor::DstAlpha:
      return SDL_BLENDFACTOR_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha:
      return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
  }
  return SDL_BLENDFACTOR_ONE;
}

SDL_BlendMode compose(SDL_BlendFactor cs, SDL_BlendFactor cd, SDL_BlendFactor as,
                      SDL_BlendFactor ad) {
  return SDL_ComposeCustomBlendMode(cs, cd, SDL_BLENDOPERATION_ADD, as, ad, SDL_BLENDOPERATION_ADD);
}

Uint8 byte(double v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

}  // namespace

struct ImageTexture {
  GpuTexture tex;
  std::string path;  // what the texture holds: this file through this filter
  Filter filter;
  bool opaque = false;    // every pixel has full alpha
  CairoSurfacePtr cairo;  // made when a layer paints the picture
  std::uint64_t lastUsed = 0;
};

// A shape or text rasterised at one scale; objects that look the same share it (ink dots,
// stars, equal labels).
struct RasterEntry {
  GpuTexture tex;
  double wantSx = 0, wantSy = 0;  // the scale asked for
  double sx = 0, sy = 0;          // the scale drawn at (less when the size is capped)
  Bounds local;                   // the area covered, in the shape's (drawing) space
  TextStyle style;                // for text: compared whole, whatever fields it grows
};

// Per-object scratch data, kept in DisplayObject::renderCache.
struct ObjectCache {
  std::uint64_t owner = 0;  // the renderer that made it (an id, never reused)
  // Images
  std::shared_ptr<ImageTexture> image;
  Filter filter;
  bool imageFailed = false;
  // Group masks
  std::shared_ptr<ImageTexture> mask;
  std::string maskPath;
  Size maskNatural;
  // Rasterised shapes and text
  std::shared_ptr<RasterEntry> raster;
  std::vector<double> key;
  std::string textKey;
  double lastSx = -1, lastSy = -1;
  std::uint64_t rasterFrame = 0;  // the frame whose first draw chose the raster
  // Layers of groups that only grow
  CairoSurfacePtr layer;
  GpuTexture layerTex;
  Bounds layerLocal;
  double layerScale = 0;
  std::vector<const DisplayObject*> drawn;
  IRect ink;  // pixels of the layer that hold something
  // Canvases
  GpuTexture canvas;
  double canvasScale = 0;
  std::uint64_t canvasEpoch = 0;
};

std::uint64_t nextRendererId() {
  static std::uint64_t next = 0;
  return ++next;
}

struct Renderer::Impl {
  const std::uint64_t id = nextRendererId();
  Renderer& self;
  SDL_Renderer* r;
  std::shared_ptr<TextureOwner> owner;
  CairoPainter painter;

  SDL_BlendMode bmNormal, bmMultiply, bmAdd, bmScreen, bmMaskIn;
  std::unordered_map<std::string, std::shared_ptr<ImageTexture>> imageTextures;
  bool picturesReleased = false;  // objects left the display since the last sweep
  int maxTexture = 4096;          // the driver's limit on a side
  int maxRaster = 4096;           // shapes and text: the limit or 4096, whichever is less
  std::unordered_set<std::string> reportedFailures;
  std::vector<GpuTexture> targetPool;

  struct Target {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    bool hasClip = false;
    IRect clip;
    // The screen in this target's pixels: layers cover it, so drawing through a mask or a
    // capture does not make them start again.
    Bounds world;
  };
  Target cur;

  std::uint64_t frame = 0;
  std::uint64_t targetsEpoch = 1;
  bool inexactDrawn = false;
  bool settlePending = false;
  std::vector<double> scratchKey;
  std::string scratchText;
  std::unordered_map<std::string, std::weak_ptr<RasterEntry>> sharedRasters;
  DamageTracker damage;
  // The screen as last drawn: frames repaint only its damaged parts, then copy it out.
  GpuTexture frameTarget;

  Impl(Renderer& s, SDL_Renderer* renderer, const TextEngine* text)
      : self(s),
        r(renderer),
        owner(std::make_shared<TextureOwner>(TextureOwner{renderer, true})),
        painter(text, [this](const DisplayObject& o) { return cairoImage(o); }) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0)
      maxTexture = std::min(info.max_texture_width, info.max_texture_height);
    maxRaster = std::min(maxTexture, 4096);
    // Every texture holds premultiplied alpha.
    bmNormal = compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                       SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
    // Multiply darkens what lies beneath and keeps its coverage.
    bmMultiply = compose(SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                         SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE);
    bmAdd =
        compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE);
    bmScreen = compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                       SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
    // Keeps what the target holds in proportion to the source's alpha (masks).
    bmMaskIn = compose(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ZERO,
                       SDL_BLENDFACTOR_SRC_ALPHA);
  }

  // Waits until the driver has drawn everything asked of it.
  void finish() {
    using GlFinish = void (*)();
    static const auto fn = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
    if (fn) fn();
  }

  SDL_BlendMode blendFor(const BlendMode& m) const {
    switch (m.kind) {
      case BlendMode::Kind::Normal:
        return bmNormal;
      case BlendMode::Kind::Multiply:
        return bmMultiply;
      case BlendMode::Kind::Add:
        return bmAdd;
      case BlendMode::Kind::Screen:
        return bmScreen;
      case BlendMode::Kind::Custom: {
        const SDL_BlendFactor s = sdlFactor(m.src), d = sdlFactor(m.dst);
        return compose(s, d, s, d);
      }
    }
    return bmNormal;
  }

  ObjectCache& cacheOf(const DisplayObject& o) {
    auto& slot = const_cast<DisplayObject&>(o).renderCache;
    auto* c = static_cast<ObjectCache*>(slot.get());
    if (!c || c->owner != id) {
      auto fresh = std::make_shared<ObjectCache>();
      fresh->owner = id;
      c = fresh.get();
      slot = std::move(fresh);
    }
    return *c;
  }

  void reportOnce(const std::string& key, const std::string& message) {
    if (reportedFailures.insert(key).second) logLine("render: " + message);
  }

  // --- textures -------------------------------------------------------------------------

  GpuTexture makeTexture(Uint32 format, int access, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(r, format, access, w, h);
    if (!t) {
      reportOnce("texture" + std::to_string(w) + "x" + std::to_string(h),
                 std::string("cannot make a texture: ") + SDL_GetError());
      return {};
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(t, bmNormal);
    return GpuTexture(owner, t, w, h);
  }

  // Every texture is ARGB8888, the layout cairo draws in: one sampling path in the driver.
  GpuTexture upload(const Pixels& px) {
    GpuTexture t =
        makeTexture(SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, px.width, px.height);
    if (!t) return t;
    std::vector<std::uint32_t> words(static_cast<std::size_t>(px.width) * px.height);
    SDL_ConvertPixels(px.width, px.height, SDL_PIXELFORMAT_RGBA32, px.rgba.data(), px.width * 4,
                      SDL_PIXELFORMAT_ARGB8888, words.data(), px.width * 4);
    SDL_UpdateTexture(t.get(), nullptr, words.data(), px.width * 4);
    return t;
  }

  GpuTexture uploadCairo(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    GpuTexture t = makeTexture(SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (t)
      SDL_UpdateTexture(t.get(), nullptr, cairo_image_surface_get_data(s),
                        cairo_image_surface_get_stride(s));
    return t;
  }

  // A pooled render target at least w × h (its top-left part is used), so regions that
  // change size every frame (a swelling mask) do not make a texture each time.
  GpuTexture acquireTarget(int w, int h) {
    auto best = targetPool.end();
    for (auto it = targetPool.begin(); it != targetPool.end(); ++it)
      if (it->width() >= w && it->height() >= h &&
          (best == targetPool.end() || it->bytes() < best->bytes()))
        best = it;
    if (best != targetPool.end()) {
      GpuTexture t = std::move(*best);
      targetPool.erase(best);
      return t;
    }
    auto roundUp = [](int v) { return (v + 63) / 64 * 64; };
    return makeTexture(SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, roundUp(w), roundUp(h));
  }

  void releaseTarget(GpuTexture t) {
    if (!t) return;
    targetPool.push_back(std::move(t));
    if (targetPool.size() > 6) targetPool.erase(targetPool.begin());
  }

  // The decoded (and filtered) picture of a file, as a texture shared by every object
  // that shows it.
  // The decoded (and filtered) picture of a file.
  Result<Pixels> filteredPixels(const std::string& path, const Filter& filter) {
    auto entry = self.images_.get(path);
    if (!entry) return Error{entry.error()};
    if (filter.kind == Filter::Kind::None) return *entry->pixels;
    const double ppu = entry->natural.width > 0 ? entry->pixels->width / entry->natural.width : 1;
    return applyFilter(*entry->pixels, filter, ppu);
  }

  // The picture of a file as a texture shared by every object that shows it. Only the
  // texture is kept: the decoded pixels stay in the image cache's small budget.
  std::shared_ptr<ImageTexture> pictureTexture(const std::string& path, const Filter& filter) {
    auto stamp = self.images_.stamp(path);
    if (!stamp) {
      reportOnce("img:" + path, "cannot find image " + path);
      return nullptr;
    }
    std::string key = path + '|' + std::to_string(*stamp);
    if (filter.kind != Filter::Kind::None)
      key += '|' + std::to_string(static_cast<int>(filter.kind)) + ':' +
             std::to_string(filter.intensity);
    auto it = imageTextures.find(key);
    if (it != imageTextures.end()) return it->second;
    auto px = filteredPixels(path, filter);
    if (!px) {
      reportOnce("img:" + path, px.error());
      return nullptr;
    }
    auto tex = std::make_shared<ImageTexture>();
    tex->path = path;
    tex->filter = filter;
    tex->tex = upload(*px);
    if (!tex->tex) return nullptr;
    tex->opaque = true;
    for (std::size_t i = 3; i < px->rgba.size() && tex->opaque; i += 4)
      tex->opaque = px->rgba[i] == 255;
    imageTextures[key] = tex;
    return tex;
  }

  std::shared_ptr<ImageTexture> imageTextureOf(const Image& img, ObjectCache& c) {
    if (c.image && c.filter == img.filter.get()) return c.image;
    if (c.imageFailed) return nullptr;
    c.image = pictureTexture(img.path(), img.filter);
    c.filter = img.filter;
    if (!c.image) c.imageFailed = true;
    return c.image;
  }

  cairo_surface_t* cairoImage(const DisplayObject& o) {
    if (o.kind() != Kind::Image) return nullptr;
    auto tex = imageTextureOf(static_cast<const Image&>(o), cacheOf(o));
    if (!tex) return nullptr;
    tex->lastUsed = frame;
    if (!tex->cairo) {
      auto px = filteredPixels(tex->path, tex->filter);
      if (!px) return nullptr;
      tex->cairo = cairoSurfaceFromPixels(*px);
    }
    return tex->cairo.get();
  }

  // Pictures nothing shows any more: at once after objects left the display (a scene
  // ended), else after a while unused.
  void evictIdlePictures() {
    const bool now = picturesReleased;
    picturesReleased = false;
    if (!now && frame % 120 != 0) return;
    for (auto it = imageTextures.begin(); it != imageTextures.end();) {
      if (it->second.use_count() == 1 && (now || frame - it->second->lastUsed > kImageIdleFrames))
        it = imageTextures.erase(it);
      else
        ++it;
    }
  }

  void dropPicture(const std::string& path) {
    const std::string prefix = path + '|';
    for (auto it = imageTextures.begin(); it != imageTextures.end();) {
      if (it->first.rfind(prefix, 0) == 0)
        it = imageTextures.erase(it);
      else
        ++it;
    }
  }

  // --- targets and clipping -----------------------------------------------------------

  IRect visibleRect() const {
    IRect full{0, 0, cur.w, cur.h};
    return cur.hasClip ? intersect(full, cur.clip) : full;
  }

  void applyClip() {
    if (cur.hasClip) {
      SDL_Rect rc{cur.clip.x, cur.clip.y, std::max(0, cur.clip.w), std::max(0, cur.clip.h)};
      SDL_RenderSetClipRect(r, &rc);
    } else {
      SDL_RenderSetClipRect(r, nullptr);
    }
  }

  void setTarget(const Target& t) {
    cur = t;
    SDL_SetRenderTarget(r, t.tex);
    applyClip();
  }

  Target beginTarget(SDL_Texture* tex, int w, int h, Color clear, const Bounds* world = nullptr) {
    Target saved = cur;
    setTarget(
        Target{tex,
               w,
               h,
               false,
               {},
               world ? *world : Bounds{0, 0, static_cast<double>(w), static_cast<double>(h)}});
    SDL_SetRenderDrawColor(r, byte(clear.r * clear.a), byte(clear.g * clear.a),
                           byte(clear.b * clear.a), byte(clear.a));
    SDL_RenderClear(r);
    return saved;
  }

  // --- drawing --------------------------------------------------------------------------

  void quad(SDL_Texture* tex, const Matrix& m, const Bounds& local, float u0, float v0, float u1,
            float v1, SDL_Color color, SDL_BlendMode blend, bool snap) {
    Point p[4] = {m.apply({local.xMin, local.yMin}), m.apply({local.xMax, local.yMin}),
                  m.apply({local.xMax, local.yMax}), m.apply({local.xMin, local.yMax})};
    if (snap) {
      const double dx = std::round(p[0].x) - p[0].x, dy = std::round(p[0].y) - p[0].y;
      for (auto& q : p) q.x += dx, q.y += dy;
    }
    SDL_Vertex v[4];
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int i = 0; i < 4; ++i) {
      v[i].position = {static_cast<float>(p[i].x), static_cast<float>(p[i].y)};
      v[i].color = color;
      v[i].tex_coord = {uv[i][0], uv[i][1]};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (tex) {
      SDL_SetTextureBlendMode(tex, blend);
      // Drawn pixel for pixel, nearest sampling gives the same pixels for less work.
      SDL_SetTextureScaleMode(tex, snap ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    } else
      SDL_SetRenderDrawBlendMode(r, blend);
    SDL_RenderGeometry(r, tex, v, 4, indices, 6);
  }

  bool offTarget(const Matrix& m, const Bounds& local) {
    return intersect(outerRect(m.applyToBox(local)), visibleRect()).empty();
  }

  void drawObject(const DisplayObject& o, const Matrix& parent, double parentAlpha) {
    if (!o.isVisible) return;
    const double a = parentAlpha * o.alpha;
    if (a <= 0) return;
    const Matrix m = parent * o.localTransform();
    if (const auto* g = dynamic_cast<const Group*>(&o)) {
      drawGroup(*g, m, a);
    } else if (o.kind() == Kind::Image) {
      drawImage(static_cast<const Image&>(o), m, a);
    } else if (CairoPainter::isShape(o.kind())) {
      drawShape(o, m, a);
    } else if (o.kind() == Kind::Canvas) {
      drawCanvas(static_cast<const Canvas&>(o), m, a);
    }
  }

  void drawImage(const Image& img, const Matrix& m, double a) {
    const Bounds box = img.localBox();
    if (box.empty() || offTarget(m, box)) return;
    auto tex = imageTextureOf(img, cacheOf(img));
    if (!tex) return;
    tex->lastUsed = frame;
    const float tw = static_cast<float>(tex->tex.width()),
                th = static_cast<float>(tex->tex.height());
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    double srcW = tw, srcH = th;
    if (img.srcW > 0 && img.srcH > 0) {
      u0 = static_cast<float>(img.srcX / tw), v0 = static_cast<float>(img.srcY / th);
      u1 = static_cast<float>((img.srcX + img.srcW) / tw);
      v1 = static_cast<float>((img.srcY + img.srcH) / th);
      srcW = img.srcW, srcH = img.srcH;
    }
    const Color t = img.tint;
    const double al = a * t.a;
    const SDL_Color color{byte(t.r * al), byte(t.g * al), byte(t.b * al), byte(al)};
    // Pictures shown pixel for pixel land on whole pixels, so they stay sharp.
    const bool snap = axisAligned(m) && std::fabs(m.a * box.width() - srcW) < 1e-3 &&
                      std::fabs(m.d * box.height() - srcH) < 1e-3;
    // Opaque pictures drawn opaquely need no blending (backgrounds: a fill-rate saving).
    const bool replace =
        tex->opaque && color.a == 255 && img.blendMode.get() == BlendMode::normal();
    quad(tex->tex.get(), m, box, u0, v0, u1, v1, color,
         replace ? SDL_BLENDMODE_NONE : blendFor(img.blendMode), snap);
  }

  void drawShape(const DisplayObject& o, const Matrix& m, double a) {
    if (o.kind() == Kind::Text && !self.text_) return;
    // A two-point line is a rotated rectangle: it is rasterised lying along the x axis, so
    // lines of one length and width share a texture whatever their direction.
    Matrix dm = m;
    Bounds area;
    bool straightLine = false;
    if (o.kind() == Kind::Line && static_cast<const Line&>(o).points().size() == 2) {
      const auto& l = static_cast<const Line&>(o);
      const Point p0 = l.points()[0], p1 = l.points()[1];
      const double len = std::hypot(p1.x - p0.x, p1.y - p0.y), w = l.strokeWidth;
      if (len <= 0 || w <= 0) return;
      const double cs = (p1.x - p0.x) / len, sn = (p1.y - p0.y) / len;
      dm = m * Matrix{cs, sn, -sn, cs, p0.x, p0.y};
      // Lengths are kept to a quarter of a device pixel, so nearly equal strokes share.
      const double along = std::round(scaleX(dm) * 1e9) / 1e9;
      const double qlen =
          along > 0 ? std::max(0.25, std::round(len * along * 4)) / (4 * along) : len;
      area = {0, -w / 2, qlen, w / 2};
      straightLine = true;
      const Color c = l.color;
      scratchKey.assign({-1, area.xMax, w, c.r, c.g, c.b, c.a});
      scratchText.clear();
    } else {
      area = CairoPainter::shapeBounds(o);
      if (area.empty()) return;
      shapeKey(o, scratchKey, scratchText);
    }
    // Rounded, so rotations that differ only in floating-point noise share a raster.
    const double sx = std::round(scaleX(dm) * 1e9) / 1e9, sy = std::round(scaleY(dm) * 1e9) / 1e9;
    if (sx * area.width() < 0.05 || sy * area.height() < 0.05) return;
    if (offTarget(dm, area)) return;

    ObjectCache& c = cacheOf(o);
    const bool sameLook =
        c.raster && c.key == scratchKey && c.textKey == scratchText && sameStyle(o, *c.raster);
    auto isExact = [&](const RasterEntry& e) {
      return std::fabs(e.wantSx / sx - 1) < 1e-6 && std::fabs(e.wantSy / sy - 1) < 1e-6;
    };
    const bool exact = sameLook && isExact(*c.raster);
    bool reuse = exact;
    if (sameLook && c.rasterFrame == frame) {
      // Drawn again in the same frame (another damaged rectangle, a capture): the same
      // texture, so every part of the frame matches.
      reuse = true;
    } else {
      const bool steady = sx == c.lastSx && sy == c.lastSy;
      if (!exact && sameLook && !steady)  // still changing size: keep it while it is close
        reuse = within(c.raster->wantSx / sx, kRasterKeepLow, kRasterKeepHigh) &&
                within(c.raster->wantSy / sy, kRasterKeepLow, kRasterKeepHigh);
      c.lastSx = sx;
      c.lastSy = sy;
    }
    c.rasterFrame = frame;
    if (!reuse) {
      c.raster = rasterFor(o, area, sx, sy, straightLine);
      c.key = scratchKey;
      c.textKey = scratchText;
      if (!c.raster) return;
    }
    const RasterEntry& e = *c.raster;
    if (!isExact(e)) {
      inexactDrawn = true;
      damage.markUnsettled(o);
    }

    SDL_Color color{byte(a), byte(a), byte(a), byte(a)};
    if (o.kind() == Kind::Text) {
      const Color tc = static_cast<const Text&>(o).color;
      const double al = a * tc.a;
      color = {byte(tc.r * al), byte(tc.g * al), byte(tc.b * al), byte(al)};
    }
    const bool snap =
        axisAligned(dm) && std::fabs(e.sx / sx - 1) < 1e-6 && std::fabs(e.sy / sy - 1) < 1e-6;
    quad(e.tex.get(), dm, e.local, 0, 0, 1, 1, color, blendFor(o.blendMode), snap);
  }

  static bool sameStyle(const DisplayObject& o, const RasterEntry& e) {
    return o.kind() != Kind::Text || static_cast<const Text&>(o).style.get() == e.style;
  }

  // The shared raster of what scratchKey and scratchText describe, at this scale.
  std::shared_ptr<RasterEntry> rasterFor(const DisplayObject& o, const Bounds& area, double sx,
                                         double sy, bool straightLine) {
    std::string key(reinterpret_cast<const char*>(scratchKey.data()),
                    scratchKey.size() * sizeof(double));
    key.push_back('\x01');
    key += scratchText;
    key.append(reinterpret_cast<const char*>(&sx), sizeof sx);
    key.append(reinterpret_cast<const char*>(&sy), sizeof sy);
    auto& slot = sharedRasters[key];
    if (auto existing = slot.lock(); existing && sameStyle(o, *existing)) return existing;

    auto e = std::make_shared<RasterEntry>();
    e->wantSx = sx;
    e->wantSy = sy;
    // Whole pixels of margin, so a shape at a whole-pixel place keeps its edges there.
    double w = area.width() * sx + 2 * kRasterPad, h = area.height() * sy + 2 * kRasterPad;
    const double cap = maxRaster;
    if (w > cap) sx *= cap / w, w = cap;
    if (h > cap) sy *= cap / h, h = cap;
    const int pw = std::max(1, static_cast<int>(std::ceil(w - 1e-6)));
    const int ph = std::max(1, static_cast<int>(std::ceil(h - 1e-6)));
    CairoSurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph));
    cairo_t* cr = cairo_create(s.get());
    cairo_translate(cr, kRasterPad, kRasterPad);
    cairo_scale(cr, sx, sy);
    cairo_translate(cr, -area.xMin, -area.yMin);
    if (straightLine) {
      const Color col = static_cast<const Line&>(o).color;
      cairo_rectangle(cr, area.xMin, area.yMin, area.width(), area.height());
      cairo_set_source_rgba(cr, col.r, col.g, col.b, col.a);
      cairo_fill(cr);
    } else {
      painter.paintShape(cr, o, true);
    }
    cairo_destroy(cr);
    e->tex = uploadCairo(s.get());
    if (!e->tex) return nullptr;
    e->sx = sx;
    e->sy = sy;
    const double x0 = area.xMin - kRasterPad / sx, y0 = area.yMin - kRasterPad / sy;
    e->local = {x0, y0, x0 + pw / sx, y0 + ph / sy};
    if (o.kind() == Kind::Text) e->style = static_cast<const Text&>(o).style;
    ++self.stats_.rasterisations;
    slot = e;
    return e;
  }

  void sweepSharedRasters() {
    if (frame % 120 != 0) return;
    std::erase_if(sharedRasters, [](const auto& kv) { return kv.second.expired(); });
  }

  void drawChildren(const Group& g, const Matrix& m, double a) {
    for (const auto& child : g.children()) drawObject(*child, m, a);
  }

  void drawGroup(const Group& g, const Matrix& m, double a) {
    if (!g.maskPath.get().empty()) {
      drawMasked(g, m, a);
      return;
    }
    drawGroupBody(g, m, a);
  }

  void drawGroupBody(const Group& g, const Matrix& m, double a) {
    if (g.kind() == Kind::Container) {
      const Bounds box = g.localBox();
      if (box.empty()) return;
      if (axisAligned(m)) {
        const IRect clip = intersect(containerClip(m, box), visibleRect());
        if (clip.empty()) return;
        const Target saved = cur;
        cur.hasClip = true;
        cur.clip = clip;
        applyClip();
        drawContent(g, m, a);
        cur = saved;
        applyClip();
      } else {
        // Rotated or mirrored: draw off screen and keep what falls inside the box.
        const IRect region = intersect(outerRect(m.applyToBox(box)), visibleRect());
        drawThroughMask(
            region, g.blendMode, [&](const Matrix& off) { drawContent(g, off * m, a); },
            [&](const Matrix& off) {
              quad(nullptr, off * m, box, 0, 0, 1, 1, {255, 255, 255, 255}, bmNormal, false);
            });
      }
      return;
    }
    drawContent(g, m, a);
  }

  void drawContent(const Group& g, const Matrix& m, double a) {
    if (g.growOnly)
      drawLayer(g, m, a);
    else
      drawChildren(g, m, a);
  }

  void drawMasked(const Group& g, const Matrix& m, double a) {
    ObjectCache& c = cacheOf(g);
    if (!c.mask || c.maskPath != g.maskPath.get()) {
      c.maskPath = g.maskPath;
      c.mask = pictureTexture(c.maskPath, Filter::none());
      auto entry = self.images_.get(c.maskPath);
      c.maskNatural = entry ? entry->natural : Size{};
    }
    // A mask that cannot be read hides the group rather than showing what it should clip.
    if (!c.mask) return;
    c.mask->lastUsed = frame;
    const Matrix mm =
        m * Matrix::translate(g.maskX, g.maskY) * Matrix::scale(g.maskScaleX, g.maskScaleY);
    const Bounds maskBox{-c.maskNatural.width / 2, -c.maskNatural.height / 2,
                         c.maskNatural.width / 2, c.maskNatural.height / 2};
    const IRect region = intersect(outerRect(mm.applyToBox(maskBox)), visibleRect());
    SDL_Texture* maskTex = c.mask->tex.get();
    drawThroughMask(
        region, g.blendMode, [&](const Matrix& off) { drawGroupBody(g, off * m, a); },
        [&](const Matrix& off) {
          quad(maskTex, off * mm, maskBox, 0, 0, 1, 1, {255, 255, 255, 255}, bmNormal, false);
        });
  }

  // Draws `body` into an off-screen target covering `region`, keeps it where `mask` paints
  // alpha (the body's colour and alpha are multiplied by the mask's alpha), and composites
  // the result. Both callbacks get the matrix from the current target to the off-screen one.
  void drawThroughMask(const IRect& region, const BlendMode& blend,
                       const std::function<void(const Matrix&)>& body,
                       const std::function<void(const Matrix&)>& mask) {
    if (region.empty()) return;
    GpuTexture content = acquireTarget(region.w, region.h);
    GpuTexture alpha = acquireTarget(region.w, region.h);
    if (!content || !alpha) return;
    const Matrix off = Matrix::translate(-region.x, -region.y);
    const Bounds world = off.applyToBox(cur.world);
    const Target saved = beginTarget(content.get(), region.w, region.h, {0, 0, 0, 0}, &world);
    body(off);
    beginTarget(alpha.get(), region.w, region.h, {0, 0, 0, 0}, &world);
    mask(off);
    setTarget(Target{content.get(), region.w, region.h, false, {}, world});
    const Bounds used{0, 0, static_cast<double>(region.w), static_cast<double>(region.h)};
    const float au = static_cast<float>(region.w) / alpha.width();
    const float av = static_cast<float>(region.h) / alpha.height();
    quad(alpha.get(), Matrix{}, used, 0, 0, au, av, {255, 255, 255, 255}, bmMaskIn, true);
    setTarget(saved);
    const Bounds dest{static_cast<double>(region.x), static_cast<double>(region.y),
                      static_cast<double>(region.x + region.w),
                      static_cast<double>(region.y + region.h)};
    const float cu = static_cast<float>(region.w) / content.width();
    const float cv = static_cast<float>(region.h) / content.height();
    quad(content.get(), Matrix{}, dest, 0, 0, cu, cv, {255, 255, 255, 255}, blendFor(blend), true);
    releaseTarget(std::move(content));
    releaseTarget(std::move(alpha));
  }

  void drawLayer(const Group& g, const Matrix& m, double a) {
    if (!m.invertible()) return;
    const double k = std::max(scaleX(m), scaleY(m));
    if (k <= 0) return;
    ObjectCache& c = cacheOf(g);
    const IRect vis = visibleRect();
    if (vis.empty()) return;
    // The part of the group's space the screen (and this target) shows.
    Bounds shown{static_cast<double>(vis.x), static_cast<double>(vis.y),
                 static_cast<double>(vis.x + vis.w), static_cast<double>(vis.y + vis.h)};
    shown.add(cur.world);
    const Bounds need = m.inverse().applyToBox(shown);
    const double eps = 1e-6;
    const bool covers =
        c.layer && need.xMin >= c.layerLocal.xMin - eps && need.yMin >= c.layerLocal.yMin - eps &&
        need.xMax <= c.layerLocal.xMax + eps && need.yMax <= c.layerLocal.yMax + eps;
    IRect dirty;
    if (!covers || !within(c.layerScale / k, kSurfaceKeepLow, kSurfaceKeepHigh)) {
      int w = static_cast<int>(std::ceil(need.width() * k - 1e-6));
      int h = static_cast<int>(std::ceil(need.height() * k - 1e-6));
      w = std::clamp(w, 1, maxTexture);
      h = std::clamp(h, 1, maxTexture);
      c.layer.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
      c.layerTex = makeTexture(SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
      c.layerScale = k;
      c.layerLocal = {need.xMin, need.yMin, need.xMin + w / k, need.yMin + h / k};
      c.drawn.clear();
      ++self.stats_.layerRebuilds;
      // Only the ink rectangle is ever sampled, so a new layer uploads nothing but ink.
      c.ink = {};
    }
    if (!c.layerTex) return;
    const int lw = c.layerTex.width(), lh = c.layerTex.height();
    const auto& kids = g.children();
    // Only appends keep what was drawn; anything else starts the layer afresh.
    bool prefix = c.drawn.size() <= kids.size();
    for (std::size_t i = 0; prefix && i < c.drawn.size(); ++i) prefix = kids[i].get() == c.drawn[i];
    cairo_t* cr = nullptr;
    if (!prefix) {
      cr = cairo_create(c.layer.get());
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_paint(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      dirty = unite(dirty, c.ink);
      c.ink = {};
      c.drawn.clear();
      ++self.stats_.layerRebuilds;
    }
    const Matrix toLayer = Matrix::scale(c.layerScale, c.layerScale) *
                           Matrix::translate(-c.layerLocal.xMin, -c.layerLocal.yMin);
    if (c.drawn.size() < kids.size()) {
      if (!cr) cr = cairo_create(c.layer.get());
      cairo_matrix_t cm;
      cairo_matrix_init(&cm, toLayer.a, toLayer.b, toLayer.c, toLayer.d, toLayer.tx, toLayer.ty);
      cairo_set_matrix(cr, &cm);
      for (std::size_t i = c.drawn.size(); i < kids.size(); ++i) {
        const DisplayObject& child = *kids[i];
        painter.paintTree(cr, child, 1.0);
        c.drawn.push_back(&child);
        if (!child.isVisible || child.alpha <= 0) continue;
        IRect touched = outerRect((toLayer * child.localTransform()).applyToBox(drawBounds(child)));
        touched =
            intersect({touched.x - 1, touched.y - 1, touched.w + 2, touched.h + 2}, {0, 0, lw, lh});
        dirty = unite(dirty, touched);
        c.ink = unite(c.ink, touched);
      }
    }
    if (cr) cairo_destroy(cr);
    dirty = intersect(dirty, {0, 0, lw, lh});
    if (!dirty.empty()) {
      cairo_surface_flush(c.layer.get());
      const int stride = cairo_image_surface_get_stride(c.layer.get());
      const unsigned char* data = cairo_image_surface_get_data(c.layer.get());
      const SDL_Rect rc{dirty.x, dirty.y, dirty.w, dirty.h};
      SDL_UpdateTexture(c.layerTex.get(), &rc,
                        data + static_cast<std::size_t>(dirty.y) * stride + dirty.x * 4, stride);
      ++self.stats_.layerUploads;
    }
    if (c.ink.empty()) return;
    const double ik = 1 / c.layerScale;
    const Bounds local{c.layerLocal.xMin + c.ink.x * ik, c.layerLocal.yMin + c.ink.y * ik,
                       c.layerLocal.xMin + (c.ink.x + c.ink.w) * ik,
                       c.layerLocal.yMin + (c.ink.y + c.ink.h) * ik};
    const float u0 = static_cast<float>(c.ink.x) / lw, v0 = static_cast<float>(c.ink.y) / lh;
    const float u1 = static_cast<float>(c.ink.x + c.ink.w) / lw;
    const float v1 = static_cast<float>(c.ink.y + c.ink.h) / lh;
    const bool snap = axisAligned(m) && std::fabs(c.layerScale / scaleX(m) - 1) < 1e-6;
    quad(c.layerTex.get(), m, local, u0, v0, u1, v1, {byte(a), byte(a), byte(a), byte(a)},
         blendFor(g.blendMode), snap);
  }

  void drawCanvas(const Canvas& cv, const Matrix& m, double a) {
    const Bounds box = cv.localBox();
    if (box.empty()) return;
    const double k = std::max(scaleX(m), scaleY(m));
    if (k <= 0) return;
    ObjectCache& c = cacheOf(cv);
    auto& canvas = const_cast<Canvas&>(cv);
    bool full = canvas.needsFullRedraw || c.canvasEpoch != targetsEpoch;
    if (!c.canvas || !within(c.canvasScale / k, kSurfaceKeepLow, kSurfaceKeepHigh)) {
      const int w = std::clamp(static_cast<int>(std::ceil(box.width() * k - 1e-6)), 1, maxTexture);
      const int h = std::clamp(static_cast<int>(std::ceil(box.height() * k - 1e-6)), 1, maxTexture);
      c.canvas = makeTexture(SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
      c.canvasScale = k;
      full = true;
    }
    if (!c.canvas) return;
    const std::size_t committed = std::min(cv.committedCount(), cv.record().size());
    if (full || cv.drawnCount < committed) {
      const std::size_t from = full ? 0 : cv.drawnCount;
      const Target saved = cur;
      if (full) {
        beginTarget(c.canvas.get(), c.canvas.width(), c.canvas.height(), {0, 0, 0, 0});
        ++self.stats_.canvasReplays;
      } else {
        setTarget(Target{c.canvas.get(),
                         c.canvas.width(),
                         c.canvas.height(),
                         false,
                         {},
                         Bounds{0, 0, static_cast<double>(c.canvas.width()),
                                static_cast<double>(c.canvas.height())}});
      }
      // Canvas space: (0, 0) is the centre of its box.
      const Matrix inCanvas = Matrix::scale(c.canvasScale, c.canvasScale) *
                              Matrix::translate(box.width() / 2, box.height() / 2);
      for (std::size_t i = from; i < committed; ++i) drawObject(*cv.record()[i], inCanvas, 1.0);
      setTarget(saved);
      canvas.drawnCount = committed;
      canvas.needsFullRedraw = false;
      c.canvasEpoch = targetsEpoch;
    }
    const double ik = 1 / c.canvasScale;
    const Bounds local{box.xMin, box.yMin, box.xMin + c.canvas.width() * ik,
                       box.yMin + c.canvas.height() * ik};
    const bool snap = axisAligned(m) && std::fabs(c.canvasScale / scaleX(m) - 1) < 1e-6;
    quad(c.canvas.get(), m, local, 0, 0, 1, 1, {byte(a), byte(a), byte(a), byte(a)},
         blendFor(cv.blendMode), snap);
  }

  // Draws into a new target of w × h and reads it back.
  // `fromContent` maps content units to the new target's pixels.
  Result<Pixels> drawToPixels(int w, int h, Color clear, const Matrix& fromContent,
                              const std::function<void()>& draw) {
    if (w <= 0 || h <= 0) return Error{"nothing to draw: empty area"};
    GpuTexture t = makeTexture(SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return Error{std::string("cannot make a render target: ") + SDL_GetError()};
    const Size out = self.device_.outputSize();
    const Bounds world = (fromContent * self.viewport().matrix().inverse())
                             .applyToBox({0, 0, out.width, out.height});
    const Target saved = beginTarget(t.get(), w, h, clear, &world);
    draw();
    Pixels px(w, h);
    const int rc = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.rgba.data(), w * 4);
    setTarget(saved);
    if (rc != 0) return Error{std::string("cannot read pixels: ") + SDL_GetError()};
    return px;
  }
};

Renderer::Renderer(RenderDevice& device, Stage& stage, TextEngine* text)
    : device_(device), stage_(stage), text_(text) {
  impl_ = std::make_unique<Impl>(*this, device.renderer(), text);
  stage_.setVisibleArea(viewport().visibleContent());
  removalObserver_ = stage_.addRemovalObserver([this](DisplayObject& o) {
    impl_->picturesReleased = true;
    if (o.kind() != Kind::Image) return;
    const std::string& path = static_cast<Image&>(o).path();
    if (!ImageCache::isMemoryName(path)) return;
    o.renderCache.reset();
    impl_->dropPicture(path);
    images_.dropMemoryImage(path);
  });
}

namespace {
void dropCaches(DisplayObject& o) {
  o.renderCache.reset();
  if (auto* g = dynamic_cast<Group*>(&o))
    for (const auto& c : g->children()) dropCaches(*c);
  if (o.kind() == Kind::Canvas)
    for (const auto& c : static_cast<Canvas&>(o).record()) dropCaches(*c);
}
}  // namespace

Renderer::~Renderer() {
  detach();
  stage_.removeRemovalObserver(removalObserver_);
  dropCaches(stage_.root());
  auto owner = impl_->owner;
  impl_.reset();
  // Objects kept elsewhere may still hold textures; they die with the SDL renderer.
  owner->alive = false;
}

bool Renderer::renderFrame() {
  const Size out = device_.outputSize();
  const int w = static_cast<int>(out.width), h = static_cast<int>(out.height);
  if (w <= 0 || h <= 0) return false;  // minimised
  const bool changed = forceNext_ || lastGeneration_ != displayGeneration() || w != lastOutputW_ ||
                       h != lastOutputH_;
  Impl& im = *impl_;
  onlyDecorMoved_ = true;
  if (!changed && !im.settlePending) return false;
  const bool full = forceNext_ || w != lastOutputW_ || h != lastOutputH_;
  forceNext_ = false;
  lastGeneration_ = displayGeneration();
  lastOutputW_ = w;
  lastOutputH_ = h;
  const Viewport vp = Viewport::fillAndCrop(w, h);
  stage_.setVisibleArea(vp.visibleContent());

  ++im.frame;
  im.inexactDrawn = false;
  const IRect screen{0, 0, w, h};
  if (!im.frameTarget || im.frameTarget.width() != w || im.frameTarget.height() != h) {
    im.frameTarget = im.makeTexture(SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    im.damage.reset();
    if (!im.frameTarget)
      im.reportOnce("frame-target", "no frame target; drawing every frame whole");
  }
  if (full) im.damage.reset();
  // Collected even when everything is repainted, so the next frame knows what is where.
  std::vector<IRect> rects = im.damage.collect(stage_.root(), vp.matrix(), screen);
  onlyDecorMoved_ = im.damage.decorOnly();
  if (!damageTracking_ || !im.frameTarget) rects = {screen};
  if (rects.empty()) {
    im.settlePending = false;
    return false;
  }

  SDL_Renderer* r = device_.renderer();
  SDL_Texture* target = im.frameTarget.get();
  const Bounds world{0, 0, static_cast<double>(w), static_cast<double>(h)};
  for (const IRect& rc : rects) {
    im.setTarget(Impl::Target{target, w, h, true, rc, world});
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, byte(clearColor_.r), byte(clearColor_.g), byte(clearColor_.b), 255);
    const SDL_Rect sr{rc.x, rc.y, rc.w, rc.h};
    SDL_RenderFillRect(r, &sr);
    im.drawObject(stage_.root(), vp.matrix(), 1.0);
    stats_.pixelsRepainted += static_cast<std::uint64_t>(rc.area());
  }
  im.setTarget(Impl::Target{nullptr, w, h, false, {}, world});
  if (target) {
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(target, SDL_ScaleModeNearest);
    SDL_RenderCopy(r, target, nullptr, nullptr);
  }
  SDL_RenderPresent(r);
  // Headless, nothing paces the driver: without waiting it queues frames faster than it
  // rasterises them, and its queue grows without bound.
  if (device_.headless()) im.finish();
  // Shapes drawn from a texture of another size get one more frame once they stop
  // changing, so they end up sharp.
  im.settlePending = im.inexactDrawn;
  im.evictIdlePictures();
  im.sweepSharedRasters();
  ++stats_.framesDrawn;
  return true;
}

Result<Pixels> Renderer::readFrame() {
  Impl& im = *impl_;
  if (!im.frameTarget) return Error{"no frame drawn yet"};
  const int w = im.frameTarget.width(), h = im.frameTarget.height();
  const Impl::Target saved = im.cur;
  im.setTarget(Impl::Target{im.frameTarget.get(), w, h, false, {}, {}});
  Pixels px(w, h);
  const int rc = SDL_RenderReadPixels(device_.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                      px.rgba.data(), w * 4);
  im.setTarget(saved);
  if (rc != 0) return Error{std::string("cannot read pixels: ") + SDL_GetError()};
  return px;
}

void Renderer::attach(FrameLoop& loop) {
  detach();
  loop_ = &loop;
  loopHook_ = loop.add(FramePhase::Render, [this] { renderFrame(); });
}

void Renderer::detach() {
  if (loop_) loop_->remove(loopHook_);
  loop_ = nullptr;
}

void Renderer::handleEvent(const SDL_Event& event) {
  if (event.type == SDL_RENDER_TARGETS_RESET) {
    targetsReset();
  } else if (event.type == SDL_RENDER_DEVICE_RESET) {
    // Every texture is gone: start afresh from the files, the shapes and the records.
    dropCaches(stage_.root());
    impl_->imageTextures.clear();
    impl_->sharedRasters.clear();
    impl_->frameTarget.reset();
    targetsReset();
  } else if (event.type == SDL_WINDOWEVENT) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
        stage_.setVisibleArea(viewport().visibleContent());
        forceNext_ = true;
        break;
      default:
        break;
    }
  }
}

void Renderer::targetsReset() {
  ++impl_->targetsEpoch;
  impl_->damage.reset();
  impl_->targetPool.clear();
  forceNext_ = true;
}

double Renderer::deviceScale() const {
  return viewport().scale;
}
Viewport Renderer::viewport() const {
  return device_.outputViewport();
}

Result<Pixels> Renderer::renderObject(const DisplayObject& object) {
  return renderObject(object, object.contentBounds());
}

Result<Pixels> Renderer::renderObject(const DisplayObject& object, Bounds region) {
  if (region.empty()) return Error{"nothing to render: the object has no area"};
  const double k = deviceScale();
  const int w = std::max(1, static_cast<int>(std::lround(region.width() * k)));
  const int h = std::max(1, static_cast<int>(std::lround(region.height() * k)));
  const Matrix fromContent = Matrix::scale(k, k) * Matrix::translate(-region.xMin, -region.yMin);
  Matrix base = fromContent;
  double alpha = 1;
  if (const Group* p = object.parent()) {
    base = base * p->contentTransform();
    for (const DisplayObject* q = p; q; q = q->parent()) alpha *= q->alpha;
  }
  return impl_->drawToPixels(w, h, {0, 0, 0, 0}, fromContent,
                             [&] { impl_->drawObject(object, base, alpha); });
}

Result<Pixels> Renderer::captureScreen() {
  const Size out = device_.outputSize();
  const Viewport vp = viewport();
  return impl_->drawToPixels(static_cast<int>(out.width), static_cast<int>(out.height),
                             {clearColor_.r, clearColor_.g, clearColor_.b, 1}, vp.matrix(),
                             [&] { impl_->drawObject(stage_.root(), vp.matrix(), 1.0); });
}

Result<Pixels> Renderer::captureRegion(Bounds region) {
  if (region.empty()) return Error{"nothing to capture: empty region"};
  const double k = deviceScale();
  const int w = std::max(1, static_cast<int>(std::lround(region.width() * k)));
  const int h = std::max(1, static_cast<int>(std::lround(region.height() * k)));
  const Matrix base = Matrix::scale(k, k) * Matrix::translate(-region.xMin, -region.yMin);
  return impl_->drawToPixels(w, h, {clearColor_.r, clearColor_.g, clearColor_.b, 1}, base,
                             [&] { impl_->drawObject(stage_.root(), base, 1.0); });
}

Status Renderer::saveObjectPng(const DisplayObject& object, const std::string& path) {
  return saveObjectPng(object, object.contentBounds(), path);
}

Status Renderer::saveObjectPng(const DisplayObject& object, Bounds region,
                               const std::string& path) {
  auto px = renderObject(object, region);
  if (!px) return Error{px.error()};
  Status s = savePng(*px, path);
  images_.forget(path);
  return s;
}

Status Renderer::saveScreenPng(const std::string& path) {
  auto px = captureScreen();
  if (!px) return Error{px.error()};
  Status s = savePng(*px, path);
  images_.forget(path);
  return s;
}

ImagePtr Renderer::captureScreenImage(Group* parent) {
  auto px = captureScreen();
  if (!px) {
    logLine("captureScreen: " + px.error());
    return nullptr;
  }
  const Bounds vis = viewport().visibleContent();
  const std::string name = images_.addMemoryImage(std::move(*px), {vis.width(), vis.height()});
  auto img = Image::make(name, {vis.width(), vis.height()});
  img->x = (vis.xMin + vis.xMax) / 2;
  img->y = (vis.yMin + vis.yMax) / 2;
  stage_.adopt(parent, img);
  return img;
}

std::size_t Renderer::pictureTextureCount() const {
  return impl_->imageTextures.size();
}

int Renderer::maxTextureSize() const {
  return impl_->maxTexture;
}

}  // namespace engine
