#pragma once
// One run of the app: the engine and every service the screens use, each owned here once,
// plus the shared globals. main() makes one; every test makes its own, fresh.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/core/result.h"
#include "engine/native/alerts.h"
#include "engine/native/keyboard.h"
#include "engine/net/http.h"
#include "engine/platform/engine.h"
#include "engine/services/ads.h"
#include "engine/services/analytics.h"
#include "engine/services/push.h"
#include "engine/services/settings.h"
#include "engine/storage/folders.h"
#include "shell/app_state.h"

namespace shell {

#ifndef FENNICK_DEVICE_NAME
#define FENNICK_DEVICE_NAME "Android"
#endif

struct AppOptions {
  bool headless = false;
  bool virtualClock = false;  // time moves by whole frames (tests, scripts)
  bool virtualAudio = false;  // sounds last their length on the engine clock, no device
  bool render = true;
  int width = 1024;
  int height = 684;
  double deviceScale = 1;
  bool simulator = false;
  std::string deviceName = FENNICK_DEVICE_NAME;
  std::string resourceDir;   // empty: the shipped assets folder
  std::string dataDir;       // empty: the user's folders
  std::string settingsFile;  // empty: the default place
  // Settings given directly (tests); used instead of the file when set.
  std::optional<nlohmann::json> settingsJson;
  engine::LaunchArgs launchArgs;
  std::uint64_t seed = 1;
};

class App {
 public:
  static engine::Result<std::unique_ptr<App>> create(const AppOptions& options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  const AppOptions& options() const { return options_; }
  AppState& state() { return state_; }

  engine::Engine& engine() { return *engine_; }
  engine::Stage& stage() { return engine_->stage(); }
  engine::Timers& timers() { return engine_->timers(); }
  engine::Transitions& transitions() { return engine_->transitions(); }
  engine::SceneManager& scenes() { return engine_->scenes(); }
  engine::Input& input() { return engine_->input(); }

  engine::Folders& folders() { return *folders_; }
  const engine::Settings& settings() const { return *settings_; }
  engine::Audio& audio() { return *audio_; }
  engine::Http& http() { return *http_; }
  engine::Alerts& alerts() { return *alerts_; }
  engine::Keyboard& keyboard() { return *keyboard_; }
  engine::Ads& ads() { return *ads_; }
  engine::Analytics& ga() { return *analytics_; }
  engine::PushService& push() { return *push_; }
  engine::Random& random() { return random_; }

  // The app's own modules with per-run state (messages, overlays, menus, the entry
  // script): one instance of each per App, made on first use as T(App&), owned here and
  // destroyed in the reverse order of their making, before the services.
  template <class T>
  T& module() {
    auto it = modules_.find(typeid(T));
    if (it != modules_.end()) return *static_cast<T*>(it->second.get());
    auto made = std::make_shared<T>(*this);
    T& ref = *made;
    modules_.emplace(typeid(T), made);
    moduleOrder_.push_back(std::move(made));
    return ref;
  }
  template <class T>
  bool hasModule() const {
    return modules_.contains(typeid(T));
  }

 private:
  // At most this many frames pass before the sound device opens when nothing is drawn.
  static constexpr std::uint64_t kFramesBeforeSound = 30;

  explicit App(const AppOptions& options);
  engine::Status init();
  // The sound device's audio, opened after the first frame.
  std::unique_ptr<engine::Audio> makeSoundOutput();

  AppOptions options_;
  AppState state_;
  // Made in this order, gone in reverse: the engine outlives everything that draws or hooks
  // into its frame loop.
  std::unique_ptr<engine::Engine> engine_;
  std::optional<engine::Folders> folders_;
  std::optional<engine::Settings> settings_;
  std::unique_ptr<engine::Audio> audio_;
  std::unique_ptr<engine::Http> http_;
  std::uint64_t busyCheck_ = 0;
  std::uint64_t openAudioHook_ = 0;
  std::unique_ptr<engine::Alerts> alerts_;
  std::unique_ptr<engine::Keyboard> keyboard_;
  std::unique_ptr<engine::Ads> ads_;
  std::unique_ptr<engine::Analytics> analytics_;
  std::unique_ptr<engine::PushService> push_;
  engine::Random random_;
  std::map<std::type_index, std::shared_ptr<void>> modules_;
  std::vector<std::shared_ptr<void>> moduleOrder_;
};

}  // namespace shell
