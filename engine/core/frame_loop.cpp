#include "engine/core/frame_loop.h"

#include <algorithm>

namespace engine {

std::uint64_t FrameLoop::add(FramePhase phase, Hook hook) {
  const std::uint64_t id = nextId_++;
  phases_[static_cast<std::size_t>(phase)].push_back({id, std::move(hook)});
  return id;
}

void FrameLoop::remove(std::uint64_t id) {
  for (auto& hooks : phases_) std::erase_if(hooks, [id](const Entry& e) { return e.id == id; });
}

void FrameLoop::runFrame() {
  ++frames_;
  for (auto& hooks : phases_) {
    // A hook may add or remove hooks; run over a copy of the ids present at the start.
    std::vector<std::uint64_t> ids;
    ids.reserve(hooks.size());
    for (const auto& e : hooks) ids.push_back(e.id);
    for (std::uint64_t id : ids) {
      auto it =
          std::find_if(hooks.begin(), hooks.end(), [id](const Entry& e) { return e.id == id; });
      if (it == hooks.end()) continue;
      Hook hook = it->hook;
      hook();
    }
  }
}

}  // namespace engine
