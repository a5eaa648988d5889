#include "engine/core/log.h"

#include <cstdio>

namespace engine {

void logLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace engine
