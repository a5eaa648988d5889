#pragma once
// The order of work inside one frame. Modules hook into a phase; the loop runs the phases
// in the order below, and the hooks of one phase in the order they were added.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

enum class FramePhase {
  Input,        // platform events turned into touches, keys and app events
  Timers,       // timers that came due
  Transitions,  // tween steps
  Physics,      // fixed physics steps
  Network,      // answers of pending requests
  Audio,        // sound completions
  Scenes,       // queued scene changes
  Render,       // draw, if anything changed
  Count
};

class FrameLoop {
 public:
  using Hook = std::function<void()>;

  std::uint64_t add(FramePhase phase, Hook hook);
  void remove(std::uint64_t id);

  // Runs every phase once.
  void runFrame();
  std::uint64_t frameCount() const { return frames_; }

 private:
  struct Entry {
    std::uint64_t id;
    Hook hook;
  };
  std::array<std::vector<Entry>, static_cast<std::size_t>(FramePhase::Count)> phases_;
  std::uint64_t nextId_ = 1;
  std::uint64_t frames_ = 0;
};

}  // namespace engine
