/*
 * Builds a game's screen when the scene is created or entered again, and takes it down at exit.
 * The engine's create, enter and exit calls lead to createStep() and cleanUp(), which wrap the
 * game's onBuild() and onCleanUp(); built_ keeps one visit from building twice. Pictures, timers
 * and sounds made through the helpers are entered in three lists that cleanUp() empties. Voices
 * whose end triggers a next step share one guard, which stopChain() empties.
 */
#include "games/game_scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/display/stage.h"
#include "games/game_random.h"

namespace games {

GameScene::GameScene(shell::App& app, GameShellOptions options)
    : AppScene(app), options_(std::move(options)) {}

// Scenes are only purged after their exit; at shutdown the stage goes with the engine.
GameScene::~GameScene() = default;

GameRandom& GameScene::random() const {
  return app().module<GameRandom>();
}

bool GameScene::startedByLaunchLink() const {
  const auto& levels = state().gotoLevelArr;
  return levels && levels->has(options_.linkElement);
}

// Objects removed by other means may linger in objects_ until a later newImage() drops them, so
// they are left out of the count.
std::size_t GameScene::objectCount() const {
  return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(),
                                                [](const auto& o) { return !o->isRemoved(); }));
}

void GameScene::onCreate(const engine::SceneParams&) {
  createStep();
}

void GameScene::onEnter(const engine::SceneParams&) {
  manager().purge(manager().previousName());
  // The first visit was built by onCreate(); after an exit built_ is false, so a return without a
  // new create builds here.
  if (!built_) createStep();
}

void GameScene::onExit() {
  cleanUp();
}

void GameScene::createStep() {
  auto& audio = app().audio();
  if (audio.isChannelPlaying(engine::Audio::kMusicChannel)) {
    audio.stop(engine::Audio::kMusicChannel);
    state().isSoundOn = false;
  }
  built_ = true;
  onBuild();
  if (!options_.word.empty()) state().backButtonStatus = options_.word;
}

void GameScene::cleanUp() {
  // The guard first: whatever completes from here on finds nothing to carry on.
  stopChain();
  // The game's own clean-up runs while the three lists are still full, so it can still cancel,
  // release and dispose of single things.
  onCleanUp();
  for (auto& t : timers_) timers().cancel(t);
  timers_.clear();
  for (auto& o : objects_) o->removeSelf();
  objects_.clear();
  for (auto& s : sounds_) app().audio().dispose(s);
  sounds_.clear();
  good_ = awesome_ = great_ = correction_ = nullptr;
  // The menu button comes straight from the stage and is not in objects_, so it needs its own
  // removal.
  if (menuButton_) menuButton_->removeSelf();
  menuButton_ = nullptr;
  built_ = false;
}

engine::ImagePtr GameScene::newImage(const std::string& path, double x, double y) {
  auto image = stage().newImage(nullptr, path);
  if (!image) return nullptr;
  image->x = x;
  image->y = y;
  // Drop what was removed meanwhile, so the list stays as long as the screen.
  std::erase_if(objects_, [](const auto& o) { return o->isRemoved(); });
  objects_.push_back(image);
  return image;
}

void GameScene::release(const engine::DisplayPtr& object) {
  if (!object) return;
  object->removeSelf();
  std::erase(objects_, object);
}

engine::TimerHandle GameScene::after(double ms, std::function<void()> fn, int iterations) {
  // Finished timers are dropped first, so a scene that keeps starting short ones does not pile up
  // handles until exit.
  std::erase_if(timers_, [this](const auto& t) { return !timers().isPending(t); });
  auto handle = performWithDelay(ms, std::move(fn), iterations);
  timers_.push_back(handle);
  return handle;
}

void GameScene::cancel(engine::TimerHandle& timer) {
  timers().cancel(timer);
}

engine::TransitionHandle GameScene::tween(const engine::DisplayPtr& object,
                                          engine::TweenParams params) {
  if (!object) return {};
  return to(object, std::move(params));
}

engine::SoundPtr GameScene::loadSound(const std::string& path) {
  auto sound = app().audio().loadSound(path);
  if (!sound) {
    engine::logLine("sound " + path + ": " + sound.error());
    return nullptr;
  }
  sounds_.push_back(*sound);
  return *sound;
}

void GameScene::disposeSound(engine::SoundPtr& sound) {
  if (!sound) return;
  app().audio().dispose(sound);
  // The list is searched by this pointer, so it is cleared only afterwards.
  std::erase(sounds_, sound);
  sound = nullptr;
}

void GameScene::playSound(const engine::SoundPtr& sound) {
  (void)app().audio().play(sound);
}

void GameScene::playClapping() {
  // Loaded once for the whole app by the shell; a game never disposes of it.
  (void)app().audio().play(state().clapping);
}

// The guard holds one marker, not one per voice: with two chains under way, whichever voice ends
// first runs its own next step and empties the guard, and the other ends quietly. The callback
// holds the guard weakly, so a completion after the scene is gone does nothing.
void GameScene::playChained(const engine::SoundPtr& voice, std::function<void()> next) {
  std::weak_ptr<Guard> weak = guard_;
  auto played = app().audio().play(
      voice, {.onComplete = [weak, next = std::move(next)](const engine::AudioCompletion&) {
        auto guard = weak.lock();
        if (!guard || !guard->marker) return;
        // Emptied before next(), which may start another chain; clearing it afterwards would wipe
        // the new chain's marker.
        guard->marker.reset();
        guard->voice = nullptr;
        next();
      }});
  // Set even when the play failed: its completion still comes and carries the chain on.
  guard_->marker = played ? *played : 0;
  guard_->voice = voice;
}

void GameScene::stopChain() {
  if (!guard_->marker) return;
  const int channel = *guard_->marker;
  auto voice = std::move(guard_->voice);
  // The guard is empty before the stop, so if stopping completes the voice, its callback does not
  // run the next step.
  guard_->marker.reset();
  guard_->voice = nullptr;
  // Only while the prompt voice itself still plays there; the channel may be another's now.
  auto& audio = app().audio();
  if (channel > 0 && voice && audio.soundOn(channel) == voice) audio.stop(channel);
}

void GameScene::makeMenuButton(double x, double y) {
  const bool link = startedByLaunchLink();
  if (link && !options_.inertButtonInLinkMode) return;
  auto button = stage().newImage(nullptr, kMenuButtonImage);
  if (!button) return;
  button->name = "menuButton";
  button->x = x;
  button->y = y;
  if (link) {
    // Under a launch link the button is all but invisible and has no touch handler, yet
    // menuButton() is not null.
    button->alpha = 0.001;
  } else {
    button->onTouch = [this](engine::TouchEvent& e) { return onMenuButtonTouch(e); };
  }
  menuButton_ = button;
}

bool GameScene::onMenuButtonTouch(engine::TouchEvent& e) {
  if (e.phase == engine::TouchPhase::Began) {
    app().input().setFocus(e.target);
    // Before the change, so a back key on the menu already opens the rate page.
    state().backButtonStatus = "rate";
    manager().gotoScene(options_.menuScene);
  } else if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) {
    app().input().setFocus(nullptr);
  }
  return true;
}

void GameScene::showMenuButton(bool shown) {
  if (menuButton_) menuButton_->isVisible = shown;
}

void GameScene::menuButtonToFront() {
  if (menuButton_) menuButton_->toFront();
}

void GameScene::loadPraiseVoices() {
  good_ = loadSound("sounds/good.mp3");
  awesome_ = loadSound("sounds/awesome.mp3");
  great_ = loadSound("sounds/great.mp3");
  correction_ = loadSound("sounds/noyouneedto.mp3");
}

}  // namespace games
