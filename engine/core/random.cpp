/*
 * Expands a seed into four state words and moves them one step per draw. Whole numbers and
 * fractions are cut from that single stream, so an added or dropped draw shifts the results that
 * follow.
 */
#include "engine/core/random.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {
std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::reseed(std::uint64_t seed) {
  for (auto& s : s_) s = splitmix64(seed);
}

std::uint64_t Random::next() {
  const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

std::int64_t Random::range(std::int64_t lo, std::int64_t hi) {
  if (lo > hi) std::swap(lo, hi);
  const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
  // Here span + 1 would wrap to 0 and the modulo below would divide by zero, so the raw draw is
  // used.
  if (span == ~0ull) return static_cast<std::int64_t>(next());
  // For 1 to 6, n is 6 and the threshold is 2^64 mod 6 = 4: a product whose low half is below 4 is
  // drawn again.
  const std::uint64_t n = span + 1;
  // Lemire: multiply-shift with rejection of the biased low zone.
  const std::uint64_t threshold = (0 - n) % n;
  for (;;) {
    const unsigned __int128 m = static_cast<unsigned __int128>(next()) * n;
    if (static_cast<std::uint64_t>(m) >= threshold) return lo + static_cast<std::int64_t>(m >> 64);
  }
}

std::int64_t Random::range(double lo, double hi) {
  return range(static_cast<std::int64_t>(std::trunc(lo)),
               static_cast<std::int64_t>(std::trunc(hi)));
}

double Random::uniform() {
  // The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53.
  return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

}  // namespace engine
