#include "engine/platform/engine.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/memory_release.h"
#include "engine/render/render_device.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Leak checking runs at exit, after SDL has unloaded the GL libraries and Mesa its driver;
// what they keep for the whole process then looks leaked, from a module nobody can name.
// Keeping them loaded lets the checker see them for what they are.
void keepGpuDriverLoaded() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const char* lib :
       {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX_mesa.so.0", "libGLdispatch.so.0"})
    dlopen(lib, RTLD_NOW | RTLD_NODELETE);
  if (auto driver = DriverPreload::findSoftwareDriver())
    dlopen(driver->c_str(), RTLD_NOW | RTLD_NODELETE);
}
#else
void keepGpuDriverLoaded() {}
#endif

}  // namespace

Result<std::unique_ptr<Engine>> Engine::create(const EngineOptions& options) {
  std::unique_ptr<Engine> e(new Engine(options));
  if (Status s = e->init(); !s) return Error{s.error()};
  return e;
}

Engine::Engine(const EngineOptions& options) : options_(options) {}

Status Engine::init() {
  // The mouse is its own finger; touch screens' made-up mouse events are dropped by input.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The Android back key arrives as a key instead of ending the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
    return Error{std::string("cannot start SDL events: ") + SDL_GetError()};
  sdlEvents_ = true;
  // Before any other thread runs: the driver reads its environment as it loads.
  if (options_.render) RenderDevice::setDriverEnvironment();

  if (options_.virtualClock) {
    auto vc = std::make_unique<VirtualClock>();
    virtual_ = vc.get();
    clock_ = std::move(vc);
  } else {
    clock_ = std::make_unique<RealClock>();
  }
  timers_ = std::make_unique<Timers>(*clock_);
  loop_ = std::make_unique<FrameLoop>();
  text_ = std::make_unique<TextEngine>();
  // The GL driver loads on a thread while fonts and video start. (Pango's font map, made
  // above, waits for any library load in progress: it goes first.)
  DriverPreload driver = options_.render ? DriverPreload::start() : DriverPreload{};
  stage_ = std::make_unique<Stage>();
  stage_->setTextMeasurer(text_->measurer());
  transitions_ = std::make_unique<Transitions>(*clock_, *stage_);
  input_ = std::make_unique<Input>(*stage_, *clock_);
  input_->setSimulator(options_.simulator);
  // A hidden window's focus means nothing; only real windows suspend on focus loss.
  input_->setWindowFocusIsSuspend(!options_.headless);
  scenes_ = std::make_unique<SceneManager>(*stage_, *timers_, *transitions_);
  urlOpener_ = std::make_shared<SystemUrlOpener>();

  if (options_.render) {
    keepGpuDriverLoaded();
    RenderDeviceOptions dev;
    const double scale = options_.headless ? std::max(0.1, options_.deviceScale) : 1.0;
    dev.width = static_cast<int>(std::lround(options_.width * scale));
    dev.height = static_cast<int>(std::lround(options_.height * scale));
    dev.headless = options_.headless;
    dev.title = options_.title;
    auto made = RenderDevice::create(dev, std::move(driver));
    if (!made) return Error{made.error()};
    device_ = std::move(*made);
    renderer_ = std::make_unique<Renderer>(*device_, *stage_, text_.get());
    stage_->setImageProbe(renderer_->imageProbe());
    // Making the GL context ran the shader compiler's start-up; its code now lies idle.
    // Given back on a thread (a few milliseconds), while the app sets up its first screen.
    setUpRelease_ = std::thread([] { releaseIdleMemory(); });
  }
  updateViewport();

  loop_->add(FramePhase::Input, [this] { pumpEvents(); });
  loop_->add(FramePhase::Timers, [this] { timers_->update(); });
  loop_->add(FramePhase::Transitions, [this] { transitions_->update(); });
  loop_->add(FramePhase::Scenes, [this] { scenes_->update(); });
  if (renderer_) {
    renderer_->attach(*loop_);
    // The first frame compiles most of the shaders the app draws with; then the compiler's
    // code lies idle again.
    // (The loop runs copies of its hooks, so the flag lives outside the lambda.)
    loop_->add(FramePhase::Input, [this, released = std::make_shared<bool>(false)] {
      if (*released || renderer_->stats().framesDrawn == 0) return;
      *released = true;
      if (setUpRelease_.joinable()) setUpRelease_.join();
      releaseIdleMemory();
    });
  }

  // The oldest key listener, so it hears only what nothing else handled: a back key that no
  // screen takes leaves the app, as the system does on a phone.
  input_->addKeyListener([this](const KeyEvent& k) {
    if (!k.isBack() || k.phase != KeyPhase::Down) return false;
    logLine("back key not handled: leaving");
    requestExit(0);
    return true;
  });
  return {};
}

Engine::~Engine() {
  if (setUpRelease_.joinable()) setUpRelease_.join();
  renderer_.reset();
  device_.reset();
  scenes_.reset();
  input_.reset();
  transitions_.reset();
  stage_.reset();
  text_.reset();
  loop_.reset();
  timers_.reset();
  clock_.reset();
  if (sdlEvents_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void Engine::setUrlOpener(std::shared_ptr<UrlOpener> opener) {
  urlOpener_ = opener ? std::move(opener) : std::make_shared<SystemUrlOpener>();
}

void Engine::updateViewport() {
  if (device_) {
    // Mouse and finger events come in window units, which is what input maps.
    const Viewport v = device_->windowViewport();
    input_->setViewport(v);
    stage_->setVisibleArea(v.visibleContent());
  } else {
    const Viewport v = Viewport::fillAndCrop(options_.width, options_.height);
    input_->setViewport(v);
    stage_->setVisibleArea(v.visibleContent());
  }
}

void Engine::pumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING) {
      requestExit(0);
      continue;
    }
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                      e.window.event == SDL_WINDOWEVENT_RESIZED))
      updateViewport();
    if (renderer_) renderer_->handleEvent(e);
    std::vector<SdlListener> copy;
    for (const auto& [id, fn] : sdlListeners_) copy.push_back(fn);
    for (auto& fn : copy) fn(e);
    input_->handleSdlEvent(e);
  }
}

void Engine::runFrame() {
  ++frames_;
  if (virtual_) {
    bool hold = false;
    if (isBusy()) {
      const double real = static_cast<double>(SDL_GetTicks64());
      if (busySinceRealMs_ < 0) busySinceRealMs_ = real;
      hold = real - busySinceRealMs_ < kMaxBusyHoldMs;
      // Give the server a moment instead of spinning through frames.
      if (hold) SDL_Delay(1);
    } else {
      busySinceRealMs_ = -1;
    }
    // Whole frames from zero, so time never drifts by rounding.
    if (!hold) ++virtualFrames_;
    virtual_->set(static_cast<double>(virtualFrames_) * kFrameMs);
  }
  loop_->runFrame();
}

std::uint64_t Engine::addBusyCheck(std::function<bool()> check) {
  const std::uint64_t id = nextSdlListener_++;
  busyChecks_.emplace(id, std::move(check));
  return id;
}

void Engine::removeBusyCheck(std::uint64_t id) {
  busyChecks_.erase(id);
}

bool Engine::isBusy() const {
  for (const auto& [id, check] : busyChecks_)
    if (check()) return true;
  return false;
}

int Engine::run() {
  while (!exitRequested_) {
    const double start = clock_->nowMs();
    runFrame();
    if (!virtual_ && !exitRequested_) {
      double left = start + kFrameMs - clock_->nowMs();
      if (left >= 1) SDL_Delay(static_cast<Uint32>(left));
      // Decor alone moves at half the rate, until a finger lands or anything else moves;
      // an event ends the wait at once.
      const bool calm = renderer_ && renderer_->onlyDecorMoved() && !input_->isTouchDown();
      left = start + (calm ? kCalmFrameMs : kFrameMs) - clock_->nowMs();
      if (calm && left >= 1) SDL_WaitEventTimeout(nullptr, static_cast<int>(left));
    }
  }
  return exitCode_;
}

void Engine::requestExit(int code) {
  if (exitRequested_) return;
  exitRequested_ = true;
  exitCode_ = code;
  input_->deliverAppEvent(AppEvent::Exit);
}

std::uint64_t Engine::addSdlListener(SdlListener l) {
  sdlListeners_.emplace(nextSdlListener_, std::move(l));
  return nextSdlListener_++;
}

void Engine::removeSdlListener(std::uint64_t id) {
  sdlListeners_.erase(id);
}

}  // namespace engine
