#pragma once
// Shared pieces of the sign-in tests: one private local stack (dynalite and the server-time
// endpoint) for the whole executable, temporary folders, and reading records back.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "parse/jsonenc.h"
#include "parse/records.h"
#include "tests/support/local_stack.h"

namespace signin_test {

namespace fs = std::filesystem;

inline constexpr const char* kFileKey = "test file key";
inline constexpr const char* kAppId = "com.quenlark.Fennick";

// One stack for the executable; made on first use, ended at exit.
inline testing_support::LocalStack& stack() {
  static testing_support::LocalStack* s = new testing_support::LocalStack();
  static const bool cleanup = [] {
    std::atexit([] { delete s; });
    return true;
  }();
  (void)cleanup;
  return *s;
}

inline std::string makeTempDir(const char* tag) {
  std::string pattern = (fs::temp_directory_path() / (std::string(tag) + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

// A loopback address where nothing listens (the port was free a moment ago).
inline std::string closedEndpoint() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  const int port = ntohs(addr.sin_port);
  ::close(fd);
  return "http://127.0.0.1:" + std::to_string(port);
}

// A different, valid mobile user name for every call in the run.
inline std::string freshUserName() {
  static int next = 0;
  const long long n = 7000000000LL + ::getpid() % 100000 * 1000 + next++;
  return "+91" + std::to_string(n);
}

inline std::optional<parse::RecordJson> readRecordFile(const std::string& path,
                                                       const std::string& fileKey = kFileKey) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  auto decoded = parse::decodeJsonenc(text.str(), fileKey);
  if (!decoded) return std::nullopt;
  return *decoded;
}

}  // namespace signin_test
