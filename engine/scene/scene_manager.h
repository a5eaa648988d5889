#pragma once
// Scenes by name, and the changes between them.
//
// - A change runs: the showing scene exits (its owned timers and transitions are then
//   cancelled and its view hidden), then the new scene is created if it has no instance yet,
//   then it enters. The old scene always exits before the new one is created.
// - gotoScene never changes scenes on the spot: it queues the change, and the queue runs in
//   the frame's Scenes phase (update()), after input, timers and transitions of the same
//   frame. A change asked for while a change runs (from create, enter, exit or destroy) is
//   queued behind it and runs when it has finished, so chains of changes work.
// - purge destroys a scene that is not showing; its next visit creates it again.
// - A few frames after a scene was destroyed (its objects gone, the renderer has let go of
//   their textures), the memory it used is given back to the system (releaseIdleMemory).

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/scene.h"

namespace engine {

class SceneManager {
 public:
  using Factory = std::function<std::unique_ptr<Scene>()>;
  using ChangeObserver = std::function<void(const std::string& from, const std::string& to)>;

  // Changes beyond this many in one update wait for the next frame (a scene that keeps
  // sending the app on would otherwise hang it).
  static constexpr int kMaxChangesPerUpdate = 32;

  SceneManager(Stage& stage, Timers& timers, Transitions& transitions);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  void registerScene(const std::string& name, Factory factory);
  bool isRegistered(const std::string& name) const { return factories_.contains(name); }

  // Queues a change; false (and a log line) for an unknown name. A change to the scene that
  // shows when the change's turn comes does nothing.
  bool gotoScene(const std::string& name, SceneParams params = {});
  bool hasPendingChange() const { return !queue_.empty(); }

  // Destroys a scene that has an instance and is not showing; false otherwise.
  bool purge(const std::string& name);
  // Destroys every scene that is not showing.
  void purgeAllHidden();

  const std::string& currentName() const { return currentName_; }
  const std::string& previousName() const { return previousName_; }
  Scene* current() const;
  Scene* find(const std::string& name) const;  // an instance, showing or not

  // Runs queued changes (the Scenes phase).
  void update();

  // Frames from a scene's destruction to giving its memory back.
  static constexpr int kReleaseDelayFrames = 3;
  // How often memory was given back (tests see the release happen).
  std::uint64_t memoryReleases() const { return memoryReleases_; }

  // Told after each completed change (the test harness and analytics listen).
  std::uint64_t addChangeObserver(ChangeObserver o);
  void removeChangeObserver(std::uint64_t id);

  Stage& stage() const { return stage_; }
  Timers& timers() const { return timers_; }
  Transitions& transitions() const { return transitions_; }

 private:
  struct Request {
    std::string name;
    SceneParams params;
  };
  void change(Request request);
  void destroyInstance(const std::string& name);

  Stage& stage_;
  Timers& timers_;
  Transitions& transitions_;
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::unique_ptr<Scene>> instances_;
  std::deque<Request> queue_;
  std::string currentName_, previousName_;
  std::string changingTo_;  // the scene being made or entered during a change
  bool running_ = false;
  std::map<std::uint64_t, ChangeObserver> observers_;
  std::uint64_t nextObserver_ = 1;
  int releaseIn_ = 0;  // frames to the next release; 0: none due
  std::uint64_t memoryReleases_ = 0;
};

}  // namespace engine
