#pragma once
// Tweens of display properties on the engine clock, modelled on transition.to(obj, {...}).
//
//   transitions.to(star, {.time = 800, .delay = 200, .easing = Easing::OutBack,
//                         .x = 512, .alpha = 0, .onComplete = [] { ... }});
//
// - A transition reads its start values when it starts, that is when its delay is over,
//   so transitions chained by delays or callbacks pick up where the previous one ended.
// - When a transition starts it takes its properties away from every older transition on
//   the same object; an older one left with nothing to animate ends without its callback.
// - Cancelling, and removing the object from the display, end transitions silently.
// - onComplete runs after the transition has let go of the object, so it may start another
//   transition on the same properties.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/easing.h"
#include "engine/display/display_object.h"

namespace engine {

class Clock;
class Stage;

// Fields in declaration order, so designated initialisers work.
struct TweenParams {
  static constexpr double kDefaultTimeMs = 500;

  double time = kDefaultTimeMs;  // ms
  double delay = 0;              // ms
  Easing easing = Easing::Linear;
  std::optional<double> x{}, y{}, xScale{}, yScale{}, alpha{}, rotation{};
  std::optional<double> maskX{}, maskY{};
  std::optional<double> maskScale{};  // both mask scales; maskScaleX/Y win over it
  std::optional<double> maskScaleX{}, maskScaleY{};
  std::uint64_t owner = 0;  // tag for cancelOwned (0: none)
  std::function<void()> onComplete{};
};

struct TransitionHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const TransitionHandle&) const = default;
};

class Transitions {
 public:
  Transitions(const Clock& clock, Stage& stage);
  ~Transitions();
  Transitions(const Transitions&) = delete;
  Transitions& operator=(const Transitions&) = delete;

  // Starts a transition; an empty handle when the object is null or already removed. A
  // transition with no property still waits its delay and time, then calls back.
  TransitionHandle to(const DisplayPtr& object, TweenParams params);

  // Silent: no callback. Cancelling an ended transition does nothing. Returns whether a
  // transition was cancelled; the first form clears the handle.
  bool cancel(TransitionHandle& handle);
  bool cancel(const TransitionHandle& handle);
  void cancelFor(const DisplayObject& object);
  void cancelOwned(std::uint64_t owner);
  void cancelAll();

  bool isRunning(const TransitionHandle& handle) const;
  std::size_t runningCount() const { return tweens_.size(); }

  // Moves every transition to the clock's current time.
  void update();

 private:
  struct Channel {
    Property property;
    double from = 0, to = 0;
  };
  struct Tween {
    std::weak_ptr<DisplayObject> target;
    const DisplayObject* raw = nullptr;  // identity, for removal and replacement
    double startMs = 0;
    double timeMs = 0;
    Easing easing = Easing::Linear;
    bool started = false;
    bool animates = false;  // had properties when made
    std::vector<Channel> channels;
    std::uint64_t owner = 0;
    std::function<void()> onComplete;
  };

  void start(std::uint64_t id, Tween& tween, DisplayObject& object);

  const Clock& clock_;
  Stage& stage_;
  std::uint64_t removalObserver_ = 0;
  std::uint64_t nextId_ = 1;
  std::map<std::uint64_t, Tween> tweens_;  // in order of creation
};

}  // namespace engine
