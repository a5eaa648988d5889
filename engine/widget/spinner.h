#pragma once
// A busy spinner: twelve bars in a 100 × 100 ring, fading behind the brightest one, turned
// one bar further twelve times a second on the engine's timers. It starts at once.
// It turns while its handle is held and its view is on the display.

#include <memory>

#include "engine/core/timers.h"
#include "engine/display/group.h"
#include "engine/display/types.h"

namespace engine {

class Stage;

class Spinner {
 public:
  static constexpr double kSize = 100;
  static constexpr int kBars = 12;
  static constexpr double kTurnMs = 1000;  // one whole turn

  // Centred on (x, y) in `parent` (nullptr: the scene layer).
  static std::shared_ptr<Spinner> make(Stage& stage, Timers& timers, Group* parent, double x,
                                       double y, Color color = {1, 1, 1, 1});
  ~Spinner();
  Spinner(const Spinner&) = delete;
  Spinner& operator=(const Spinner&) = delete;

  const GroupPtr& view() const { return view_; }
  void start();
  void stop();
  bool isSpinning() const { return timers_.isPending(timer_); }
  void removeSelf();

 private:
  Spinner(Timers& timers) : timers_(timers) {}
  void step();

  Timers& timers_;
  TimerHandle timer_;
  GroupPtr view_;
  std::weak_ptr<Spinner> self_;
};

}  // namespace engine
