#pragma once
// The games' seeded random source.
//
// Draw order is explicit: every call to next() draws exactly one 64-bit value from a
// xoshiro256** stream seeded through splitmix64, and range() draws one value per attempt of
// Lemire's unbiased method (a retry is rare and also deterministic). The same seed and the
// same sequence of calls give the same results on every platform.

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { reseed(seed); }

  void reseed(std::uint64_t seed);
  std::uint64_t next();

  // Uniform whole number in the closed range [lo, hi]; the ends may come in either order.
  std::int64_t range(std::int64_t lo, std::int64_t hi);
  std::int64_t range(int lo, int hi) { return range(std::int64_t{lo}, std::int64_t{hi}); }
  // Fractional ends are cut to whole numbers (towards zero) first.
  std::int64_t range(double lo, double hi);
  // Uniform in [0, 1).
  double uniform();

 private:
  std::uint64_t s_[4];
};

}  // namespace engine
