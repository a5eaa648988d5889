#include "engine/crypto/secure_random.h"

#include <openssl/rand.h>

#include <limits>
#include <utility>

namespace engine {
namespace {

bool fill(void* out, std::size_t count) {
  return RAND_bytes(static_cast<unsigned char*>(out), static_cast<int>(count)) == 1;
}

}  // namespace

Result<std::string> secureRandomBytes(std::size_t count) {
  std::string out(count, '\0');
  if (count > 0 && !fill(out.data(), count)) return Error{"random source unavailable"};
  return out;
}

Result<std::int64_t> secureRandomRange(std::int64_t lo, std::int64_t hi) {
  if (lo > hi) std::swap(lo, hi);
  // Width of the range minus one, computed without overflow.
  const std::uint64_t span = std::uint64_t(hi) - std::uint64_t(lo);
  std::uint64_t draw = 0;
  if (span == std::numeric_limits<std::uint64_t>::max()) {
    if (!fill(&draw, sizeof draw)) return Error{"random source unavailable"};
    return std::int64_t(std::uint64_t(lo) + draw);
  }
  const std::uint64_t n = span + 1;
  // Reject draws from the incomplete last block, so every value is equally likely.
  const std::uint64_t limit =
      std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % n;
  do {
    if (!fill(&draw, sizeof draw)) return Error{"random source unavailable"};
  } while (draw >= limit);
  return std::int64_t(std::uint64_t(lo) + draw % n);
}

}  // namespace engine
