#include "engine/render/render_device.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

// Mesa's software rasteriser starts a thread per core; past about four they cost more CPU
// than they save at our frame sizes. Its threads also outlive every test under the leak
// checker, which can then crash while it stops them at exit, so sanitizer builds rasterise
// on the drawing thread. The user's own setting wins.
void setRasteriserThreads() {
  if (std::getenv("LP_NUM_THREADS")) return;
#if defined(__SANITIZE_ADDRESS__)
  const int threads = 0;
#else
  const int threads = std::clamp(SDL_GetCPUCount(), 1, 4);
#endif
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

}  // namespace

void RenderDevice::setDriverEnvironment() {
  setRasteriserThreads();
}

Result<std::unique_ptr<RenderDevice>> RenderDevice::create(const RenderDeviceOptions& options,
                                                           DriverPreload driver) {
  std::unique_ptr<RenderDevice> dev(new RenderDevice());
  dev->headless_ = options.headless;

  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // Headless: draw on the offscreen driver unless the environment already chose one.
    if (options.headless && !SDL_getenv("SDL_VIDEODRIVER"))
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      return Error{std::string("cannot start video: ") + SDL_GetError()};
    dev->ownsVideo_ = true;
  }

  setDriverEnvironment();
  driver.wait();

  // Keeps the GL library loaded for the rest of the process (one reference is never given
  // back): loading a driver again for each window is slow, and drivers leave memory behind
  // when they are unloaded that leak checkers can then no longer attribute.
  if (SDL_GL_LoadLibrary(nullptr) != 0)
    return Error{std::string("cannot load OpenGL: ") + SDL_GetError()};

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  dev->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!dev->window_) return Error{std::string("cannot open a window: ") + SDL_GetError()};

  // Batching is off by default once a driver is named; it matters for many small sprites.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  const Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                        (options.vsync && !options.headless ? SDL_RENDERER_PRESENTVSYNC : 0);
  for (const char* driver : {"opengl", "opengles2"}) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    dev->renderer_ = SDL_CreateRenderer(dev->window_, -1, rflags);
    if (dev->renderer_) {
      SDL_RendererInfo info;
      // Never settle for the software renderer: it lacks the custom blend factors.
      if (SDL_GetRendererInfo(dev->renderer_, &info) == 0 &&
          (std::strcmp(info.name, "opengl") == 0 || std::strcmp(info.name, "opengles2") == 0))
        break;
      SDL_DestroyRenderer(dev->renderer_);
      dev->renderer_ = nullptr;
    }
  }
  if (!dev->renderer_) return Error{std::string("no OpenGL renderer: ") + SDL_GetError()};
  logLine("render: " + dev->driverName() + " on the " + SDL_GetCurrentVideoDriver() +
          " video driver");
  return dev;
}

RenderDevice::~RenderDevice() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Uint32 RenderDevice::windowId() const {
  return SDL_GetWindowID(window_);
}

std::string RenderDevice::driverName() const {
  SDL_RendererInfo info;
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "";
  return info.name;
}

Size RenderDevice::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<double>(w), static_cast<double>(h)};
}

Size RenderDevice::outputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<double>(w), static_cast<double>(h)};
}

void RenderDevice::setWindowSize(int width, int height) {
  SDL_SetWindowSize(window_, width, height);
}

Viewport RenderDevice::windowViewport() const {
  const Size s = windowSize();
  return Viewport::fillAndCrop(s.width, s.height);
}

Viewport RenderDevice::outputViewport() const {
  const Size s = outputSize();
  return Viewport::fillAndCrop(s.width, s.height);
}

}  // namespace engine
