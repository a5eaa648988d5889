#pragma once
// The engine: owns the clock, the frame loop and every facility of one run, and runs the
// loop. Each frame: platform events to input, timers, transitions, physics, network, audio,
// queued scene changes, then drawing if anything changed (see FramePhase). Modules that
// come later (physics, network, audio) add their own hooks to frameLoop().
//
// Headless: a hidden window on SDL's offscreen video driver (no audio device is opened by
// anyone who honours options().headless). With a virtual clock each frame is exactly
// 1000/60 ms of engine time and runFrame() never waits; with the real clock run() paces the
// loop at 60 frames a second, or 30 while nothing but decor moves and no finger is down.

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/anim/transitions.h"
#include "engine/core/clock.h"
#include "engine/core/frame_loop.h"
#include "engine/core/result.h"
#include "engine/core/timers.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/platform/url_opener.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/text/text_engine.h"

namespace engine {

struct EngineOptions {
  bool headless = false;
  bool virtualClock = false;  // tests and headless scripts step time by frames
  bool render = true;         // false: no window and no drawing at all (logic-only tests)
  int width = 1024;           // window size in window units
  int height = 684;
  // Headless only: output pixels per window unit (2 draws 2048 × 1368 for the default size).
  // A real window takes the display's own density.
  double deviceScale = 1;
  bool simulator = false;
  std::string title = "Fennick";
};

class Engine {
 public:
  static constexpr double kFrameMs = 1000.0 / 60.0;
  // The frame time on the real clock while only decor moves (see Renderer::onlyDecorMoved).
  static constexpr double kCalmFrameMs = 1000.0 / 30.0;
  using SdlListener = std::function<void(const SDL_Event&)>;

  static Result<std::unique_ptr<Engine>> create(const EngineOptions& options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineOptions& options() const { return options_; }
  Clock& clock() { return *clock_; }
  VirtualClock* virtualClock() { return virtual_; }  // null on the real clock
  Timers& timers() { return *timers_; }
  FrameLoop& frameLoop() { return *loop_; }
  TextEngine& text() { return *text_; }
  Stage& stage() { return *stage_; }
  Transitions& transitions() { return *transitions_; }
  Input& input() { return *input_; }
  SceneManager& scenes() { return *scenes_; }
  RenderDevice* device() { return device_.get(); }  // null without rendering
  Renderer* renderer() { return renderer_.get(); }

  UrlOpener& urlOpener() { return *urlOpener_; }
  void setUrlOpener(std::shared_ptr<UrlOpener> opener);

  // One frame: on a virtual clock, time first moves on by one frame.
  void runFrame();
  std::uint64_t frameCount() const { return frames_; }
  // Runs frames until exit is asked for; answers the exit code.
  int run();

  // Delivers the exit event (once), then the loop ends after the current frame.
  void requestExit(int code = 0);
  bool exitRequested() const { return exitRequested_; }
  int exitCode() const { return exitCode_; }

  // On a virtual clock, time holds still while any busy check answers true (a request in
  // flight to a real server on this machine), so engine time never outruns the answer. The
  // hold gives up after kMaxBusyHoldMs of real time, so a server that never answers cannot
  // stop the clock for good.
  static constexpr double kMaxBusyHoldMs = 30000;
  std::uint64_t addBusyCheck(std::function<bool()> check);
  void removeBusyCheck(std::uint64_t id);
  bool isBusy() const;

  // Sees every platform event before input does (the renderer, audio completions).
  std::uint64_t addSdlListener(SdlListener l);
  void removeSdlListener(std::uint64_t id);

 private:
  explicit Engine(const EngineOptions& options);
  Status init();
  void pumpEvents();
  void updateViewport();

  EngineOptions options_;
  bool sdlEvents_ = false;
  // Gives back what set-up left idle while the app goes on setting up (see init()).
  std::thread setUpRelease_;
  // Members are made in this order and go in reverse: the text engine outlives the stage's
  // texts, the stage outlives everything that observes it, the renderer goes first.
  std::unique_ptr<Clock> clock_;
  VirtualClock* virtual_ = nullptr;
  std::unique_ptr<Timers> timers_;
  std::unique_ptr<FrameLoop> loop_;
  std::unique_ptr<TextEngine> text_;
  std::unique_ptr<Stage> stage_;
  std::unique_ptr<Transitions> transitions_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<RenderDevice> device_;
  std::unique_ptr<Renderer> renderer_;
  std::shared_ptr<UrlOpener> urlOpener_;

  std::map<std::uint64_t, SdlListener> sdlListeners_;
  std::map<std::uint64_t, std::function<bool()>> busyChecks_;
  std::uint64_t virtualFrames_ = 0;
  double busySinceRealMs_ = -1;
  std::uint64_t nextSdlListener_ = 1;
  std::uint64_t frames_ = 0;
  bool exitRequested_ = false;
  int exitCode_ = 0;
};

}  // namespace engine
