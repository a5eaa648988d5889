#pragma once
// The engine pieces a network client needs, wired the way the app wires them: a frame loop
// that updates timers and pumps HTTP. Timers run on a virtual clock that only moves when
// nothing is in flight, so retry delays can be checked exactly while real servers answer
// in real time.

#include <chrono>
#include <functional>

#include "engine/core/clock.h"
#include "engine/core/frame_loop.h"
#include "engine/core/timers.h"
#include "engine/net/http.h"

namespace testing_support {

struct NetRig {
  engine::VirtualClock clock;
  engine::Timers timers{clock};
  engine::FrameLoop loop;
  engine::Http http{loop};
  std::uint64_t timerHook = loop.add(engine::FramePhase::Timers, [this] { timers.update(); });

  // Runs frames until `done()`: real time while a request is in flight, otherwise the
  // virtual clock steps 1 ms. `onStep` runs after every frame (to watch a stub).
  bool drive(const std::function<bool()>& done, double maxVirtualMs = 60000,
             const std::function<void()>& onStep = {}, int maxRealMs = 20000) {
    const double virtualEnd = clock.nowMs() + maxVirtualMs;
    const auto realEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxRealMs);
    while (!done()) {
      loop.runFrame();
      if (onStep) onStep();
      if (done()) break;
      if (std::chrono::steady_clock::now() > realEnd) return false;
      if (http.activeCount() > 0) {
        http.wait(2);
        continue;
      }
      if (clock.nowMs() >= virtualEnd) return false;
      clock.advance(1);
    }
    return true;
  }

  // Lets real time pass with the virtual clock held (nothing may fire meanwhile).
  void idleRealMs(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      loop.runFrame();
      http.wait(2);
    }
  }
};

}  // namespace testing_support
