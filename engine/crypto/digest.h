#pragma once
// Digests and keyed digests over bytes. Results are raw bytes; toHex() gives lower-case hex.

#include <string>
#include <string_view>

namespace engine {

std::string sha256(std::string_view data);
std::string md5(std::string_view data);
std::string hmacSha1(std::string_view key, std::string_view data);
std::string hmacSha256(std::string_view key, std::string_view data);

std::string toHex(std::string_view bytes);
inline std::string sha256Hex(std::string_view data) {
  return toHex(sha256(data));
}

}  // namespace engine
