#include "engine/core/timers.h"

#include <algorithm>
#include <vector>

#include "engine/core/clock.h"

namespace engine {

TimerHandle Timers::performWithDelay(double delayMs, Callback fn, int iterations,
                                     std::uint64_t owner) {
  const std::uint64_t id = nextId_++;
  delayMs = std::max(0.0, delayMs);
  timers_.emplace(id, Entry{clock_.nowMs() + delayMs, delayMs, iterations, 0, owner,
                            std::make_shared<Callback>(std::move(fn))});
  return TimerHandle{id};
}

TimerHandle Timers::performWithDelay(double delayMs, std::function<void()> fn, int iterations,
                                     std::uint64_t owner) {
  return performWithDelay(delayMs, Callback([fn = std::move(fn)](int) { fn(); }), iterations,
                          owner);
}

bool Timers::cancel(TimerHandle& handle) {
  const bool cancelled = cancel(static_cast<const TimerHandle&>(handle));
  handle = {};
  return cancelled;
}

bool Timers::cancel(const TimerHandle& handle) {
  return timers_.erase(handle.id) > 0;
}

void Timers::cancelOwned(std::uint64_t owner) {
  std::erase_if(timers_, [owner](const auto& kv) { return kv.second.owner == owner; });
}

void Timers::cancelAll() {
  timers_.clear();
}

bool Timers::isPending(const TimerHandle& handle) const {
  return timers_.contains(handle.id);
}

void Timers::update() {
  const double now = clock_.nowMs();
  // Collect what is due now; timers made by callbacks wait for the next update.
  struct Due {
    double dueMs;
    std::uint64_t id;
  };
  std::vector<Due> due;
  for (const auto& [id, e] : timers_)
    if (e.dueMs <= now + 1e-9) due.push_back({e.dueMs, id});
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
    return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.id < b.id;
  });

  for (const Due& d : due) {
    auto it = timers_.find(d.id);
    if (it == timers_.end()) continue;  // cancelled by an earlier callback
    Entry& e = it->second;
    const int count = ++e.fired;
    auto fn = e.fn;  // keep the callable alive while it runs
    if (e.iterations > 0 && count >= e.iterations) {
      timers_.erase(it);
    } else {
      // The next iteration counts from the due time, so repeats do not drift; one that is
      // already due again waits for the next update.
      e.dueMs += e.delayMs;
    }
    (*fn)(count);
  }
}

}  // namespace engine
