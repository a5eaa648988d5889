/*
 * Moves display properties over time: to() records a tween, start() captures its opening values
 * and takes its properties from older tweens, and update() writes the interpolated values. All
 * tweens live in one map under rising ids, so map order is age and a handle is only a key that
 * stops matching once its tween is gone. Nothing moves between calls to update().
 */
#include "engine/anim/transitions.h"

#include <algorithm>
#include <utility>

#include "engine/core/clock.h"
#include "engine/display/stage.h"

namespace engine {

Transitions::Transitions(const Clock& clock, Stage& stage) : clock_(clock), stage_(stage) {
  // The observer captures this, so the destructor must unregister it, and the stage has to outlive
  // this object.
  removalObserver_ = stage_.addRemovalObserver([this](DisplayObject& o) { cancelFor(o); });
}

Transitions::~Transitions() {
  stage_.removeRemovalObserver(removalObserver_);
}

TransitionHandle Transitions::to(const DisplayPtr& object, TweenParams params) {
  if (!object || object->isRemoved()) return {};
  Tween tw;
  tw.target = object;
  tw.raw = object.get();
  tw.startMs = clock_.nowMs() + std::max(0.0, params.delay);
  tw.timeMs = std::max(0.0, params.time);
  tw.easing = params.easing;
  tw.owner = params.owner;
  tw.onComplete = std::move(params.onComplete);

  auto add = [&tw](Property p, const std::optional<double>& v) {
    // An unset value adds no channel, so that property is left alone. The 0 is a placeholder until
    // start() reads the real opening value.
    if (v) tw.channels.push_back({p, 0, *v});
  };
  add(Property::X, params.x);
  add(Property::Y, params.y);
  add(Property::XScale, params.xScale);
  add(Property::YScale, params.yScale);
  add(Property::Alpha, params.alpha);
  add(Property::Rotation, params.rotation);
  add(Property::MaskX, params.maskX);
  add(Property::MaskY, params.maskY);
  // Each axis falls back by itself: maskScale 2 with maskScaleX 3 gives 3 across and 2 down.
  add(Property::MaskScaleX, params.maskScaleX ? params.maskScaleX : params.maskScale);
  add(Property::MaskScaleY, params.maskScaleY ? params.maskScaleY : params.maskScale);
  tw.animates = !tw.channels.empty();

  const std::uint64_t id = nextId_++;
  auto [it, inserted] = tweens_.emplace(id, std::move(tw));
  // Without a delay it starts now: it takes over at once and reads today's values.
  if (params.delay <= 0) start(id, it->second, *object);
  return TransitionHandle{id};
}

void Transitions::start(std::uint64_t id, Tween& tween, DisplayObject& object) {
  tween.started = true;
  for (Channel& c : tween.channels) c.from = object.get(c.property);
  if (!tween.animates) return;
  // The newest transition owns a property: strip it from older ones on the same object.
  for (auto it = tweens_.begin(); it != tweens_.end() && it->first < id;) {
    Tween& other = it->second;
    // Older tweens still waiting out their delay lose properties too. The animates test spares
    // pure timers, whose empty channel list would otherwise count as stripped bare.
    if (other.raw == tween.raw && other.animates) {
      std::erase_if(other.channels, [&tween](const Channel& oc) {
        return std::any_of(tween.channels.begin(), tween.channels.end(),
                           [&oc](const Channel& c) { return c.property == oc.property; });
      });
      if (other.channels.empty()) {
        it = tweens_.erase(it);
        continue;
      }
    }
    ++it;
  }
}

bool Transitions::cancel(TransitionHandle& handle) {
  // The cast selects the const overload; without it this function would call itself forever.
  const bool cancelled = cancel(static_cast<const TransitionHandle&>(handle));
  handle = {};
  return cancelled;
}

bool Transitions::cancel(const TransitionHandle& handle) {
  // Ids start at 1, so an empty handle matches nothing.
  return tweens_.erase(handle.id) > 0;
}

void Transitions::cancelFor(const DisplayObject& object) {
  std::erase_if(tweens_, [&object](const auto& kv) { return kv.second.raw == &object; });
}

void Transitions::cancelOwned(std::uint64_t owner) {
  // 0 marks untagged tweens, and without this test it would cancel all of them.
  if (owner == 0) return;
  std::erase_if(tweens_, [owner](const auto& kv) { return kv.second.owner == owner; });
}

void Transitions::cancelAll() {
  tweens_.clear();
}

bool Transitions::isRunning(const TransitionHandle& handle) const {
  return tweens_.contains(handle.id);
}

void Transitions::update() {
  // One clock reading serves the whole pass, so tweens sharing a start and duration stay in step.
  const double now = clock_.nowMs();
  // Callbacks may start, cancel or remove anything: walk the ids present now, look each up.
  std::vector<std::uint64_t> ids;
  ids.reserve(tweens_.size());
  for (const auto& kv : tweens_) ids.push_back(kv.first);

  for (std::uint64_t id : ids) {
    auto it = tweens_.find(id);
    if (it == tweens_.end()) continue;
    Tween& tw = it->second;
    DisplayPtr object = tw.target.lock();
    if (!object || object->isRemoved()) {
      tweens_.erase(it);
      continue;
    }
    if (now + 1e-9 < tw.startMs) continue;
    if (!tw.started) {
      // startMs keeps the planned moment: a frame arriving 10 ms late begins 10 ms into the curve.
      start(id, tw, *object);
      it = tweens_.find(id);  // start() only erases older entries, but stay exact
      if (it == tweens_.end()) continue;
    }
    // With start 200, time 800 and now 600 this is 0.5. A zero time would divide by zero, so it
    // counts as complete.
    const double progress = tw.timeMs <= 0 ? 1.0 : (now - tw.startMs) / tw.timeMs;
    if (progress >= 1.0 - 1e-9) {
      // Writes the exact targets, leaving no rounding error from the curve.
      for (const Channel& c : tw.channels) object->set(c.property, c.to);
      // The callback is moved out first because erase destroys the tween, and tw must not be used
      // after it.
      auto done = std::move(tw.onComplete);
      tweens_.erase(it);
      if (done) done();
      continue;
    }
    const double e = ease(tw.easing, progress);
    // From 100 to 300 with e = 0.25 gives 150. Back curves take e outside 0 to 1, so the value can
    // pass either end.
    for (const Channel& c : tw.channels) object->set(c.property, c.from + (c.to - c.from) * e);
  }
}

}  // namespace engine
