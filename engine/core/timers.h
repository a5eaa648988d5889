#pragma once
// Delayed and repeating calls on the engine clock.
//
// Timers fire in order of their due time (ties in order of creation), at most once per
// update for each iteration that came due. A timer may carry an owner tag, so a scene can
// cancel everything it started in one call.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace engine {

class Clock;

struct TimerHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const TimerHandle&) const = default;
};

class Timers {
 public:
  static constexpr int kForever = 0;

  // `count` is the 1-based iteration number.
  using Callback = std::function<void(int count)>;

  explicit Timers(const Clock& clock) : clock_(clock) {}

  // Calls `fn` after `delayMs`, `iterations` times (kForever or a negative value: until
  // cancelled). A delay below one frame still waits for the next update.
  TimerHandle performWithDelay(double delayMs, Callback fn, int iterations = 1,
                               std::uint64_t owner = 0);
  TimerHandle performWithDelay(double delayMs, std::function<void()> fn, int iterations = 1,
                               std::uint64_t owner = 0);

  // Idempotent: cancelling an ended or cancelled timer does nothing. Returns whether a
  // pending timer was cancelled. Clears the handle.
  bool cancel(TimerHandle& handle);
  bool cancel(const TimerHandle& handle);
  void cancelOwned(std::uint64_t owner);
  void cancelAll();

  bool isPending(const TimerHandle& handle) const;
  std::size_t pendingCount() const { return timers_.size(); }

  // Fires everything due at the clock's current time.
  void update();

 private:
  struct Entry {
    double dueMs;
    double delayMs;
    int iterations;  // <= 0: forever
    int fired;
    std::uint64_t owner;
    std::shared_ptr<Callback> fn;
  };

  const Clock& clock_;
  std::uint64_t nextId_ = 1;
  std::map<std::uint64_t, Entry> timers_;
};

}  // namespace engine
