#pragma once
// Draws the stage's tree each frame with the device's SDL_Renderer.
//
// Images are textures of the decoded files (ImageCache). Vector objects and text are
// rasterised by cairo and Pango into textures at device resolution, and again only when a
// drawing property changes or their size in device pixels changes a lot (moving, rotating
// and small scale changes reuse the texture). A group marked growOnly is drawn by cairo into
// a layer surface of which only the touched rectangles are uploaded. Masks and rotated
// clipping containers go through render targets; canvases keep a render target that is
// redrawn from their record when it is lost. All textures hold premultiplied alpha.
//
// Nothing is drawn when nothing changed: renderFrame() compares the display generation
// and the output size with the last frame it drew. A frame repaints only the rectangles
// the damage tracker finds changed, straight into the window's buffer where it keeps its
// pixels, else into a texture that keeps the screen, copied out whole (presenter.h); a new
// size, lost targets or requestRedraw() repaint it whole.

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/frame_loop.h"
#include "engine/core/result.h"
#include "engine/display/stage.h"
#include "engine/render/image_cache.h"
#include "engine/render/pixels.h"
#include "engine/render/present_mode.h"
#include "engine/render/render_device.h"
#include "engine/render/viewport.h"

namespace engine {

class TextEngine;

class Renderer {
 public:
  struct Stats {
    std::uint64_t framesDrawn = 0;
    std::uint64_t rasterisations = 0;   // vector and text textures made
    std::uint64_t layerUploads = 0;     // rectangles uploaded for growOnly layers
    std::uint64_t layerRebuilds = 0;    // growOnly layers painted again from their first child
    std::uint64_t canvasReplays = 0;    // full redraws of a canvas from its record
    std::uint64_t pixelsRepainted = 0;  // output pixels cleared and drawn again
  };

  // `text` draws Text objects (without it they are skipped); it must outlive the renderer.
  Renderer(RenderDevice& device, Stage& stage, TextEngine* text = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws and presents the stage if anything changed since the last frame drawn (display
  // generation, output size, lost targets, requestRedraw). Answers whether it drew.
  bool renderFrame();
  // Repaints the whole screen at the next frame.
  void requestRedraw() { forceNext_ = true; }
  // On (the default), a frame repaints only what changed; off, every drawn frame repaints
  // the whole screen (to compare with).
  void setDamageTracking(bool on) { damageTracking_ = on; }
  bool damageTracking() const { return damageTracking_; }
  // On (the default), pictures leave out the clear margins of their files where the blend
  // lets them; off, every picture's whole box is drawn (to compare with).
  void setTrimClearMargins(bool on);
  // Whether the last frame changed nothing or only objects marked as decor.
  bool onlyDecorMoved() const { return onlyDecorMoved_; }
  // What the last frame put on screen (RGBA at output size; the alpha means nothing where
  // the window's buffer keeps none).
  Result<Pixels> readFrame();
  // How frames reach the window, and a way back to the plainest one (to compare with).
  PresentMode presentMode() const;
  void useKeptTexture();

  // Hooks renderFrame() into the loop's Render phase; undone by detach() or destruction.
  void attach(FrameLoop& loop);
  void detach();

  // Window size changes, SDL_RENDER_TARGETS_RESET and SDL_RENDER_DEVICE_RESET.
  void handleEvent(const SDL_Event& event);
  // Render targets lost (or the app resumed): canvases are redrawn from their records.
  void targetsReset();

  ImageCache& imageCache() { return images_; }
  // Cache-backed image sizes, for Stage::setImageProbe.
  Stage::ImageProbe imageProbe() { return images_.probe(); }

  void setClearColor(Color c) {
    clearColor_ = c;
    forceNext_ = true;
  }
  // Output pixels per content unit, and the content area's place in output pixels.
  double deviceScale() const;
  Viewport viewport() const;

  // Pictures at device resolution (premultiplied RGBA). An object is drawn as it sits in
  // the tree (its transform and alpha through its parents) over a transparent background,
  // cut to its content bounds or to a region in content units.
  Result<Pixels> renderObject(const DisplayObject& object);
  Result<Pixels> renderObject(const DisplayObject& object, Bounds contentRegion);
  // What the window shows, or a part of the stage in content units.
  Result<Pixels> captureScreen();
  Result<Pixels> captureRegion(Bounds contentRegion);

  // The same, written to PNG files. The image cache forgets the file, so showing it again
  // decodes what was just written.
  Status saveObjectPng(const DisplayObject& object, const std::string& path);
  Status saveObjectPng(const DisplayObject& object, Bounds contentRegion, const std::string& path);
  Status saveScreenPng(const std::string& path);

  // The screen as an image object: sized to the visible area in content units, pixels at
  // device resolution, centred on the visible area, added to `parent` (null: scene layer).
  // Its picture lives in memory until the object is removed.
  ImagePtr captureScreenImage(Group* parent = nullptr);

  const Stats& stats() const { return stats_; }
  // Picture textures held for the objects on display (and, for a while, recently shown).
  std::size_t pictureTextureCount() const;
  // The driver's largest texture side.
  int maxTextureSize() const;

  struct Impl;

 private:
  RenderDevice& device_;
  Stage& stage_;
  TextEngine* text_;
  ImageCache images_;
  std::unique_ptr<Impl> impl_;
  FrameLoop* loop_ = nullptr;
  std::uint64_t loopHook_ = 0;
  std::uint64_t removalObserver_ = 0;
  std::uint64_t lastGeneration_ = 0;
  int lastOutputW_ = -1, lastOutputH_ = -1;
  bool forceNext_ = true;
  bool damageTracking_ = true;
  bool onlyDecorMoved_ = true;
  Color clearColor_{0, 0, 0, 1};
  Stats stats_;
};

}  // namespace engine
