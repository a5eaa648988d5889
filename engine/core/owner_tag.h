#pragma once
// Owner tags group timers and transitions so they can be cancelled together (a scene, an
// overlay). Tags from here never repeat within a run and are never 0, which means "no owner".

#include <atomic>
#include <cstdint>

namespace engine {

inline std::uint64_t newOwnerTag() {
  // Start high so tags never meet small hand-picked ones.
  static std::atomic<std::uint64_t> next{std::uint64_t{1} << 32};
  return next.fetch_add(1);
}

}  // namespace engine
