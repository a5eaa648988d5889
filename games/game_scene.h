#pragma once
// The shell every game scene shares.
//
// - create: if the music (channel 1) plays, stop it and clear isSoundOn; then the game's
//   build; then backButtonStatus gets the game's word.
// - enter: purge the scene we came from. (If this scene was not purged since its last
//   visit, its screen is built again here, so every visit starts from a fresh build.)
// - exit: the prompt voice is stopped and its guard emptied before anything else; then
//   the game's own clean-up; then every timer the scene started is cancelled, every object
//   made through newImage() removed, every sound loaded through loadSound() disposed of,
//   and the menu button removed.
//
// Objects are drawn straight onto the scene layer, not into a scene view, so the scene
// keeps the list of what it made and removes it by hand.
//
// Chained voices: a voice whose end starts the next step plays through playChained(); its
// guard is set even when the play fails (the engine still completes a failed play), so a
// chain never stalls. A completion that finds the guard empty does nothing: that is how
// exit, and the second of two overlapping chains, are kept quiet.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/display/image.h"
#include "shell/app_scene.h"

namespace games {

class GameRandom;

struct GameShellOptions {
  std::string word = "identify";            // backButtonStatus while it runs ("": left alone)
  std::string menuScene = "identify_menu";  // where the menu button goes
  std::size_t linkElement = 2;              // gotoLevelArr element a launch link sets
  bool inertButtonInLinkMode = false;       // else no button at all under a launch link
};

class GameScene : public shell::AppScene {
 public:
  static constexpr const char* kMenuButtonImage = "menu_sw.png";

  // For tests and the harness.
  const engine::DisplayPtr& menuButton() const { return menuButton_; }
  bool isBuilt() const { return built_; }
  bool isChainPending() const { return guard_->marker.has_value(); }
  std::size_t objectCount() const;

 protected:
  GameScene(shell::App& app, GameShellOptions options);
  ~GameScene() override;

  GameRandom& random() const;
  // Launch-link rule: a link that chose this game leaves no way back to its menu.
  bool startedByLaunchLink() const;

  // An image on the scene layer, removed at exit (null, and a log line, when missing).
  engine::ImagePtr newImage(const std::string& path, double x = 0, double y = 0);
  // Forgets an object the scene removed itself.
  void release(const engine::DisplayPtr& object);

  // Timers of the scene; all cancelled at exit.
  engine::TimerHandle after(double ms, std::function<void()> fn, int iterations = 1);
  engine::TimerHandle every(double ms, std::function<void()> fn) {
    return after(ms, std::move(fn), engine::Timers::kForever);
  }
  void cancel(engine::TimerHandle& timer);
  engine::TransitionHandle tween(const engine::DisplayPtr& object, engine::TweenParams params);

  // Sounds loaded for this visit; disposed of at exit. A missing file gives null, and a
  // null sound "plays" as a failed play.
  engine::SoundPtr loadSound(const std::string& path);
  void disposeSound(engine::SoundPtr& sound);
  void playSound(const engine::SoundPtr& sound);
  void playClapping();

  // The prompt channel and its guard.
  void playChained(const engine::SoundPtr& voice, std::function<void()> next);
  void stopChain();

  // The menu button at (x, y), unless the launch-link rule says otherwise. Every use of it
  // is safe when it was not made.
  void makeMenuButton(double x, double y);
  void showMenuButton(bool shown);
  bool onMenuButtonTouch(engine::TouchEvent& e);
  void menuButtonToFront();

  // Praise and correction voices, loaded at build, disposed of at exit.
  void loadPraiseVoices();
  const engine::SoundPtr& goodVoice() const { return good_; }
  const engine::SoundPtr& awesomeVoice() const { return awesome_; }
  const engine::SoundPtr& greatVoice() const { return great_; }
  const engine::SoundPtr& correctionVoice() const { return correction_; }

 private:
  struct Guard {
    std::optional<int> marker;  // channel of the prompt voice; 0 when its play failed
    engine::SoundPtr voice;
  };

  virtual void onBuild() = 0;
  virtual void onCleanUp() {}

  void onCreate(const engine::SceneParams& params) final;
  void onEnter(const engine::SceneParams& params) final;
  void onExit() final;
  void createStep();
  void cleanUp();

  GameShellOptions options_;
  bool built_ = false;
  std::shared_ptr<Guard> guard_ = std::make_shared<Guard>();
  engine::DisplayPtr menuButton_;
  std::vector<engine::DisplayPtr> objects_;
  std::vector<engine::TimerHandle> timers_;
  std::vector<engine::SoundPtr> sounds_;
  engine::SoundPtr good_, awesome_, great_, correction_;
};

}  // namespace games
