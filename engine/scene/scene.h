#pragma once
// A scene: one screen of the app. Subclasses override the private hooks; the manager calls
// the public methods, which run the hook and keep the scene's bookkeeping.
//
// Every timer and transition started through the scene's helpers (or with its owner tag)
// belongs to the scene, and the manager cancels them all once the scene has exited, so a
// leaving scene never leaves anything running behind.

#include <cstdint>
#include <map>
#include <string>

#include "engine/anim/transitions.h"
#include "engine/core/timers.h"
#include "engine/display/group.h"

namespace engine {

class SceneManager;
class Stage;

// Values a caller hands to the next scene with gotoScene.
using SceneParams = std::map<std::string, std::string>;

class Scene {
 public:
  virtual ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  SceneManager& manager() const { return *manager_; }
  Stage& stage() const;
  Timers& timers() const;
  Transitions& transitions() const;
  std::uint64_t owner() const { return owner_; }

  // The scene's own group on the scene layer, made on first use (from create on, never in
  // the constructor). Scenes that draw straight onto the scene layer never call it. Shown
  // while the scene shows, hidden after its exit, removed when the scene is destroyed.
  Group& view();
  bool hasView() const { return static_cast<bool>(view_); }

  // Timers and transitions owned by this scene.
  TimerHandle performWithDelay(double delayMs, Timers::Callback fn, int iterations = 1);
  TimerHandle performWithDelay(double delayMs, std::function<void()> fn, int iterations = 1);
  TransitionHandle to(const DisplayPtr& object, TweenParams params);
  void cancelOwned();

  // Called by the manager, in this order over a scene's life: create once, then enter and
  // exit for every visit, then destroy when the scene is purged.
  void create(const SceneParams& params);
  void enter(const SceneParams& params);
  void exit();
  void destroy();

 protected:
  Scene() = default;

 private:
  friend class SceneManager;
  virtual void onCreate(const SceneParams&) {}
  virtual void onEnter(const SceneParams&) {}
  virtual void onExit() {}
  virtual void onDestroy() {}

  std::string name_;
  SceneManager* manager_ = nullptr;
  std::uint64_t owner_ = 0;
  GroupPtr view_;
};

}  // namespace engine
