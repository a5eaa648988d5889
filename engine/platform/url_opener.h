#pragma once
// Opening a link in the system browser. The engine holds one opener; tests put a recording
// one in its place.

#include <string>

#include "engine/core/result.h"

namespace engine {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual Status open(const std::string& url) = 0;
};

// Only http and https links: anything else could start a local program.
bool isWebUrl(const std::string& url);

// The system browser, through SDL.
class SystemUrlOpener final : public UrlOpener {
 public:
  Status open(const std::string& url) override;
};

}  // namespace engine
