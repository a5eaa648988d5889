/*
 * Surrounds the lifecycle hooks with the scene's bookkeeping and passes its owner tag to timers
 * and transitions, so that one cancel call reaches them all. The manager sets the name, manager
 * pointer and tag after construction, so these helpers work from create() on and not in a
 * constructor.
 */
#include "engine/scene/scene.h"

#include "engine/display/stage.h"
#include "engine/scene/scene_manager.h"

namespace engine {

Scene::~Scene() = default;

Stage& Scene::stage() const {
  return manager_->stage();
}
Timers& Scene::timers() const {
  return manager_->timers();
}
Transitions& Scene::transitions() const {
  return manager_->transitions();
}

Group& Scene::view() {
  if (!view_) {
    view_ = stage().newGroup(stage().sceneLayer().get());
    view_->name = name_;
  }
  return *view_;
}

TimerHandle Scene::performWithDelay(double delayMs, Timers::Callback fn, int iterations) {
  return timers().performWithDelay(delayMs, std::move(fn), iterations, owner_);
}

TimerHandle Scene::performWithDelay(double delayMs, std::function<void()> fn, int iterations) {
  return timers().performWithDelay(delayMs, std::move(fn), iterations, owner_);
}

TransitionHandle Scene::to(const DisplayPtr& object, TweenParams params) {
  params.owner = owner_;
  return transitions().to(object, std::move(params));
}

void Scene::cancelOwned() {
  timers().cancelOwned(owner_);
  transitions().cancelOwned(owner_);
}

void Scene::create(const SceneParams& params) {
  onCreate(params);
}

// A view that was removed from the tree is still held here, so it is skipped instead of being
// shown again.
void Scene::enter(const SceneParams& params) {
  if (view_ && !view_->isRemoved()) {
    view_->isVisible = true;
    view_->toFront();
  }
  onEnter(params);
}

// The hook runs before the cancel, so work it starts with the owner tag is cancelled too.
void Scene::exit() {
  onExit();
  cancelOwned();
  if (view_) view_->isVisible = false;
}

void Scene::destroy() {
  onDestroy();
  cancelOwned();
  if (view_) {
    view_->removeSelf();
    view_.reset();
  }
}

}  // namespace engine
