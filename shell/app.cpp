#include "shell/app.h"

#include "engine/audio/sdl/sdl_audio.h"
#include "engine/audio/virtual/virtual_audio.h"
#include "engine/core/log.h"

namespace shell {

// Plain new is needed because make_unique cannot reach the private constructor. When init fails,
// the half-built App is destroyed on return, so ~App must cope with services never made.
engine::Result<std::unique_ptr<App>> App::create(const AppOptions& options) {
  std::unique_ptr<App> app(new App(options));
  if (auto status = app->init(); !status) return engine::Error{status.error()};
  return app;
}

App::App(const AppOptions& options) : options_(options), random_(options.seed) {}

App::~App() {
  if (engine_) {
    engine_->removeBusyCheck(busyCheck_);
    if (openAudioHook_) engine_->frameLoop().remove(openAudioHook_);
  }
  // Modules go newest first, while every service they use is still there.
  modules_.clear();
  while (!moduleOrder_.empty()) moduleOrder_.pop_back();
  // Sounds go before the mixer, overlays before the stage.
  state_.bgSound.reset();
  state_.clapping.reset();
  state_.activityIndicator.reset();
  state_.appState.appBg.reset();
}

engine::Status App::init() {
  engine::EngineOptions eo;
  eo.headless = options_.headless;
  eo.virtualClock = options_.virtualClock;
  eo.render = options_.render;
  eo.width = options_.width;
  eo.height = options_.height;
  eo.deviceScale = options_.deviceScale;
  eo.simulator = options_.simulator;
  auto engine = engine::Engine::create(eo);
  if (!engine) return engine::Error{engine.error()};
  engine_ = std::move(*engine);

  auto folders = engine::Folders::open({options_.resourceDir, options_.dataDir});
  if (!folders) return engine::Error{folders.error()};
  folders_.emplace(std::move(*folders));
  folders_->removeStaleTemporaries();
  stage().setPathResolver(folders_->resolver());

  if (options_.settingsJson) {
    auto s = engine::Settings::fromJson(*options_.settingsJson, "given settings");
    if (!s) return engine::Error{s.error()};
    settings_.emplace(std::move(*s));
  } else {
    auto s = engine::Settings::load(options_.settingsFile);
    if (!s) return engine::Error{s.error()};
    settings_.emplace(std::move(*s));
  }

  if (options_.virtualAudio || options_.headless)
    audio_ = std::make_unique<engine::VirtualAudio>(&engine_->frameLoop(), engine_->clock());
  else
    audio_ = makeSoundOutput();
  audio_->setPathResolver(folders_->resolver());

  http_ = std::make_unique<engine::Http>(engine_->frameLoop());
  // Scripted runs against the local back-end: engine time waits for answers in flight.
  busyCheck_ = engine_->addBusyCheck([this] { return http_->activeCount() > 0; });
  alerts_ = std::make_unique<engine::Alerts>(stage(), input());
  keyboard_ = std::make_unique<engine::Keyboard>(stage(), input());
  // Alerts stay above whatever else the overlay layer gets, checked just before drawing.
  engine_->frameLoop().add(engine::FramePhase::Scenes, [this] { alerts_->update(); });
  ads_ = std::make_unique<engine::Ads>(stage());
  analytics_ = std::make_unique<engine::Analytics>(folders_->appData() + "/analytics.log");
  push_ = std::make_unique<engine::PushService>();

  state_.deviceName = options_.deviceName;
  state_.isSimulator = options_.simulator;
  state_.launchArgs = options_.launchArgs;
  return {};
}

std::unique_ptr<engine::Audio> App::makeSoundOutput() {
  if (!engine_->renderer())
    return std::make_unique<engine::SdlAudio>(&engine_->frameLoop(), engine::SdlAudio::OpenAt::Now);
  // The sound device opens at the start of the frame after the first one drawn (or, should
  // nothing be drawn, after a few frames): the screen comes first, the sounds asked for
  // meanwhile wait.
  auto audio =
      std::make_unique<engine::SdlAudio>(&engine_->frameLoop(), engine::SdlAudio::OpenAt::Later);
  engine::SdlAudio* sdl = audio.get();
  openAudioHook_ = engine_->frameLoop().add(engine::FramePhase::Input, [this, sdl] {
    if (engine_->renderer()->stats().framesDrawn == 0 &&
        engine_->frameLoop().frameCount() < kFramesBeforeSound)
      return;
    sdl->open();
    engine_->frameLoop().remove(openAudioHook_);
    openAudioHook_ = 0;
  });
  return audio;
}

}  // namespace shell
