#pragma once
// The window and its GPU renderer: an SDL_Renderer on OpenGL (or OpenGL ES 2), never
// SDL's software renderer, which lacks the blend factors the app needs. Headless runs use a
// hidden window on SDL's offscreen video driver, drawn by Mesa's software OpenGL, so they
// draw the same frames a window shows.

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/core/result.h"
#include "engine/render/driver_preload.h"
#include "engine/render/viewport.h"

namespace engine {

struct RenderDeviceOptions {
  int width = 1024;  // window size in window units
  int height = 684;
  bool headless = false;  // hidden window; picks the offscreen video driver if video is not up
  bool vsync = true;      // ignored when headless
  std::string title = "Fennick";
};

class RenderDevice {
 public:
  // Starts SDL's video subsystem if needed (and stops it again when destroyed). A driver
  // load started beforehand (DriverPreload) is waited for once video is up, before the GL
  // library is loaded.
  static Result<std::unique_ptr<RenderDevice>> create(const RenderDeviceOptions& options = {},
                                                      DriverPreload driver = {});
  // Sets the environment the GL driver reads (its rasteriser's threads) unless the user
  // set it; create() does it too. Call it before other threads run, and before a
  // DriverPreload starts.
  static void setDriverEnvironment();
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  Uint32 windowId() const;
  bool headless() const { return headless_; }
  std::string driverName() const;  // "opengl" or "opengles2"

  // Window size in window units (what mouse and touch events use) and in output pixels
  // (what the renderer draws); they differ on high-density displays.
  Size windowSize() const;
  Size outputSize() const;
  // The offscreen driver keeps the size a window was made with; headless runs pick it then.
  void setWindowSize(int width, int height);

  // Fill-and-crop placement of the content area in window units: input maps touches with
  // windowViewport().windowToContent(). The renderer uses outputViewport().
  Viewport windowViewport() const;
  Viewport outputViewport() const;

 private:
  RenderDevice() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool headless_ = false;
  bool ownsVideo_ = false;
};

}  // namespace engine
