#pragma once
// The renderer's insides: the parts it draws with, each the owner of one kind of resource,
// and the walk over the display tree that hands each object to its kind's drawing:
//
//   renderer_impl.cpp   the walk, per-object caches and the textured quad everything ends in
//   render_targets.cpp  the current render target, its clip, drawing into pixels
//   draw_image.cpp      pictures (and their surfaces for cairo layers)
//   draw_shape.cpp      shapes and text, from shared rasters
//   draw_canvas.cpp     canvases, replayed from their records into their targets
//   draw_layer.cpp      groups that only grow, painted by cairo into a layer
//   draw_group.cpp      masked groups and clipping containers, through off-screen targets
//   opaque_cover.cpp    finding what hides everything beneath it in a rectangle
//   decode_ahead.cpp    decoding the new pictures a frame draws, all at once, before it draws
//
// Internal to the renderer.

#include <SDL2/SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/blend_modes.h"
#include "engine/render/cairo_painter.h"
#include "engine/render/damage_tracker.h"
#include "engine/render/failure_log.h"
#include "engine/render/geometry.h"
#include "engine/render/gpu_texture.h"
#include "engine/render/object_cache.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/picture_textures.h"
#include "engine/render/presenter.h"
#include "engine/render/renderer.h"
#include "engine/render/shared_rasters.h"
#include "engine/render/target_pool.h"
#include "engine/render/texture_factory.h"

namespace engine {

// Canvases and layers are dearer to redraw, so they keep their surfaces over a wider band.
constexpr double kSurfaceKeepLow = 0.75, kSurfaceKeepHigh = 1.5;

// A colour channel in 0..1 as a byte.
inline Uint8 byte(double v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

struct Renderer::Impl {
  struct Target {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    bool hasClip = false;
    IRect clip;
    // The screen in this target's pixels: layers cover it, so drawing through a mask or a
    // capture does not make them start again.
    Bounds world;
  };

  Impl(Renderer& s, SDL_Renderer* renderer, const TextEngine* text);

  // Waits until the driver has drawn everything asked of it.
  void finish() {
    using GlFinish = void (*)();
    static const auto fn = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
    if (fn) fn();
  }

  // --- the walk (renderer_impl.cpp) -----------------------------------------------------

  ObjectCache& cacheOf(const DisplayObject& o);
  void drawObject(const DisplayObject& o, const Matrix& parent, double parentAlpha);
  void drawChildren(const Group& g, const Matrix& m, double a);
  void drawContent(const Group& g, const Matrix& m, double a);
  // A textured quad (untextured when `tex` is null) of `local` through `m`; `snap` moves it
  // to whole pixels and samples nearest.
  void quad(SDL_Texture* tex, const Matrix& m, const Bounds& local, float u0, float v0, float u1,
            float v1, SDL_Color color, SDL_BlendMode blend, bool snap);
  bool offTarget(const Matrix& m, const Bounds& local);

  // --- targets and clipping (render_targets.cpp) ----------------------------------------

  IRect visibleRect() const;
  void applyClip();
  void setTarget(const Target& t);
  // Makes `tex` the target, cleared to `clear`, and answers the target it replaced.
  Target beginTarget(SDL_Texture* tex, int w, int h, Color clear, const Bounds* world = nullptr);
  // Draws into a new target of w × h and reads it back.
  // `fromContent` maps content units to the new target's pixels.
  Result<Pixels> drawToPixels(int w, int h, Color clear, const Matrix& fromContent,
                              const std::function<void()>& draw);

  // --- drawing per kind -----------------------------------------------------------------

  void drawImage(const Image& img, const Matrix& m, double a);
  // How a picture is drawn: its texture, the part of it, and whether it lands on whole
  // pixels and replaces what lies beneath. Empty when nothing is drawn.
  struct ImageQuad {
    std::shared_ptr<ImageTexture> tex;
    Bounds box;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    SDL_Color color{};
    bool snap = false, replace = false;
  };
  std::optional<ImageQuad> imageQuad(const Image& img, const Matrix& m, double a);
  // The part of a picture's box its quad covers: without the clear margins of its texture
  // where the blend allows (the whole box until the texture is known).
  Bounds drawnBox(const Image& img, const ImageTexture* tex, float* uv = nullptr) const;
  std::shared_ptr<ImageTexture> imageTextureOf(const Image& img, ObjectCache& c);
  cairo_surface_t* cairoImage(const DisplayObject& o);

  void drawShape(const DisplayObject& o, const Matrix& m, double a);

  void drawCanvas(const Canvas& cv, const Matrix& m, double a);

  void drawLayer(const Group& g, const Matrix& m, double a);

  void drawGroup(const Group& g, const Matrix& m, double a);
  void drawGroupBody(const Group& g, const Matrix& m, double a);
  void drawMasked(const Group& g, const Matrix& m, double a);
  // Draws `body` into an off-screen target covering `region`, keeps it where `mask` paints
  // alpha (the body's colour and alpha are multiplied by the mask's alpha), and composites
  // the result. Both callbacks get the matrix from the current target to the off-screen one.
  void drawThroughMask(const IRect& region, const BlendMode& blend,
                       const std::function<void(const Matrix&)>& body,
                       const std::function<void(const Matrix&)>& mask);

  // --- what hides the rest (opaque_cover.cpp) -------------------------------------------

  // The last object in drawing order that paints every pixel of `rc` over whatever lies
  // beneath it (a straight opaque picture drawn without blending), or null.
  const DisplayObject* opaqueCover(const DisplayObject& o, const Matrix& parent, double parentAlpha,
                                   const IRect& rc);
  // Whether a picture's place alone covers `rc` (a pixel more on each side): where it could
  // be what hides everything beneath.
  static bool mayCover(const Image& img, const Matrix& m, const IRect& rc);
  // While set, the walk draws only this object, what comes after it and the groups that
  // hold it: what comes before is hidden.
  const DisplayObject* drawFrom = nullptr;

  // --- pictures decoded ahead (decode_ahead.cpp) ----------------------------------------

  // Decodes, on the decoder's threads, the file pictures drawing `rects` will decode, and
  // makes their textures, so drawing finds them made. Only what drawing would decode, and
  // nothing when that is one picture or none (drawing decodes it as before).
  void decodeAhead(const DisplayObject& root, const Matrix& m, const std::vector<IRect>& rects);
  // A picture the walk meets in drawing order, in a rectangle.
  struct PictureUse {
    const std::string* path = nullptr;  // null: the object holds its texture already
    Filter filter;
    bool mayCover = false;  // what comes before it might be hidden, and is not drawn
  };
  void findPictures(const DisplayObject& o, const Matrix& parent, double parentAlpha,
                    const IRect& clip, const IRect& rc, bool plain, std::vector<PictureUse>& out);
  // Whether drawing `path` through `filter` would decode the file.
  bool needsDecode(const std::string& path, const Filter& filter);
  PictureDecoder decoder;

  const std::uint64_t id;
  Renderer& self;
  SDL_Renderer* r;
  const BlendModes blends;
  FailureLog failures;
  TextureFactory textures;
  CairoPainter painter;
  PictureTextures imageTextures;
  SharedRasters sharedRasters;
  TargetPool targetPool;
  // Where frames are drawn and how they are shown.
  Presenter presenter;

  Target cur;

  std::uint64_t frame = 0;
  std::uint64_t targetsEpoch = 1;
  bool inexactDrawn = false;
  bool settlePending = false;
  std::vector<double> scratchKey;
  std::string scratchText;
  DamageTracker damage;
  bool trimClearMargins = true;
};

}  // namespace engine
