#pragma once
// The cryptographic random source (OpenSSL's DRBG, seeded by the system). One-time codes and
// record ids come from here, never from the games' seeded generator.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/result.h"

namespace engine {

Result<std::string> secureRandomBytes(std::size_t count);

// Uniform whole number in the closed range [lo, hi] (ends in either order), without modulo
// bias.
Result<std::int64_t> secureRandomRange(std::int64_t lo, std::int64_t hi);

}  // namespace engine
