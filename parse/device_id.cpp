/*
 * Gives the install one lasting identifier. A stored value is used when it passes the character
 * and length test; otherwise random bytes are written out as hex, stored and returned.
 */
#include "parse/device_id.h"

#include "engine/core/log.h"
#include "engine/crypto/secure_random.h"
#include "engine/storage/files.h"

namespace parse {

namespace {

constexpr const char* kDeviceIdFile = "device_id";

bool isIdChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

}  // namespace

bool isDeviceId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id)
    if (!isIdChar(c)) return false;
  return true;
}

engine::Result<std::string> loadOrCreateDeviceId(const engine::Folders& folders) {
  const std::string path = folders.appData() + "/" + kDeviceIdFile;
  if (auto stored = engine::readWholeFile(path, 256)) {
    if (isDeviceId(*stored)) return std::move(*stored);
    engine::logLine("loadOrCreateDeviceId: the stored device id is malformed; making a new one");
  }
  auto bytes = engine::secureRandomBytes(16);
  if (!bytes) return engine::Error{bytes.error()};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (unsigned char b : *bytes) {
    // High half first: byte 0x3f becomes "3f". 16 bytes give 32 digits, which isDeviceId accepts
    // at the next launch.
    id += kHex[b >> 4];
    id += kHex[b & 15];
  }
  // An id that could not be stored is not handed out, because the next launch would make a
  // different one.
  if (auto s = engine::writeFileAtomically(path, id); !s)
    return engine::Error{"cannot store the device id: " + s.error()};
  return id;
}

}  // namespace parse
