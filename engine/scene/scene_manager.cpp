/*
 * Queues scene changes and runs them one at a time from update(), keeping at most one instance per
 * name. During a change currentName_ is empty from the old scene's exit until the new one is about
 * to enter, while changingTo_ names the target throughout, so purge() checks both. Destroying an
 * instance also starts a countdown, run by update(), to releasing idle memory.
 */
#include "engine/scene/scene_manager.h"

#include "engine/core/log.h"
#include "engine/core/memory_release.h"
#include "engine/core/owner_tag.h"

namespace engine {

SceneManager::SceneManager(Stage& stage, Timers& timers, Transitions& transitions)
    : stage_(stage), timers_(timers), transitions_(transitions) {}

SceneManager::~SceneManager() {
  // Shutting down is no visit: scenes go without exit or destroy events, but nothing they
  // started may outlive them.
  for (auto& [name, scene] : instances_) scene->cancelOwned();
}

void SceneManager::registerScene(const std::string& name, Factory factory) {
  // Registering a name again replaces its factory; an instance that already exists stays.
  factories_[name] = std::move(factory);
}

bool SceneManager::gotoScene(const std::string& name, SceneParams params) {
  if (!factories_.contains(name)) {
    logLine("gotoScene: no scene named \"" + name + "\"");
    return false;
  }
  queue_.push_back({name, std::move(params)});
  return true;
}

Scene* SceneManager::current() const {
  auto it = instances_.find(currentName_);
  return it == instances_.end() ? nullptr : it->second.get();
}

Scene* SceneManager::find(const std::string& name) const {
  auto it = instances_.find(name);
  return it == instances_.end() ? nullptr : it->second.get();
}

bool SceneManager::purge(const std::string& name) {
  if (name.empty() || !instances_.contains(name)) return false;
  if (name == currentName_ || name == changingTo_) {
    logLine("purge: \"" + name + "\" is showing; not purged");
    return false;
  }
  destroyInstance(name);
  return true;
}

void SceneManager::purgeAllHidden() {
  // Names are gathered first because purge() erases from the map this loop walks.
  std::vector<std::string> names;
  for (const auto& [name, scene] : instances_)
    if (name != currentName_ && name != changingTo_) names.push_back(name);
  for (const auto& n : names) purge(n);
}

void SceneManager::destroyInstance(const std::string& name) {
  auto it = instances_.find(name);
  if (it == instances_.end()) return;
  // Out of the table first: its destroy hook may purge or ask for changes.
  std::unique_ptr<Scene> scene = std::move(it->second);
  instances_.erase(it);
  scene->destroy();
  // Another destruction before the countdown ends starts it again at the full delay.
  releaseIn_ = kReleaseDelayFrames;
}

void SceneManager::update() {
  if (running_) return;  // a hook ran a frame by hand; the outer run drains the queue
  // Counted before the queue runs, so a scene destroyed by a hook in this update starts counting
  // in the next: 3 becomes 2, then 1, and the third update releases.
  if (releaseIn_ > 0 && --releaseIn_ == 0) {
    releaseIdleMemory();
    ++memoryReleases_;
  }
  running_ = true;
  for (int n = 0; n < kMaxChangesPerUpdate && !queue_.empty(); ++n) {
    Request r = std::move(queue_.front());
    queue_.pop_front();
    change(std::move(r));
  }
  running_ = false;
  if (!queue_.empty()) logLine("scenes: too many changes in one frame; the rest wait");
}

void SceneManager::change(Request request) {
  // Compared when its turn comes, not when queued: with A showing, requests for B and B again
  // change once.
  if (request.name == currentName_) return;
  if (!factories_.contains(request.name)) return;  // unregistered since it was asked for

  // Copied because currentName_ is cleared below and observers still need the old name.
  const std::string from = currentName_;
  changingTo_ = request.name;
  if (Scene* old = current()) {
    old->exit();
    previousName_ = currentName_;
  }
  currentName_.clear();

  Scene* next = find(request.name);
  if (!next) {
    std::unique_ptr<Scene> made = factories_[request.name]();
    // The old scene has already exited here, so current() stays null until a later change
    // succeeds, and observers are not told.
    if (!made) {
      logLine("gotoScene: the factory of \"" + request.name + "\" made nothing");
      changingTo_.clear();
      return;
    }
    made->name_ = request.name;
    made->manager_ = this;
    made->owner_ = newOwnerTag();
    next = made.get();
    // Stored before create(), so find() already returns the scene inside its own create hook.
    instances_[request.name] = std::move(made);
    next->create(request.params);
  }
  currentName_ = request.name;
  next->enter(request.params);
  changingTo_.clear();

  // A copy, so an observer may add or remove observers while being called; one removed here still
  // gets this change.
  auto observers = observers_;
  for (auto& [id, fn] : observers) fn(from, currentName_);
}

std::uint64_t SceneManager::addChangeObserver(ChangeObserver o) {
  observers_.emplace(nextObserver_, std::move(o));
  return nextObserver_++;
}

void SceneManager::removeChangeObserver(std::uint64_t id) {
  observers_.erase(id);
}

}  // namespace engine
