#pragma once
// Logs each failure once (a missing picture, a texture the driver refuses), so a frame that
// meets it again does not fill the log. Internal to the renderer.

#include <string>
#include <unordered_set>

namespace engine {

class FailureLog {
 public:
  // Logs `message` unless a failure with this key was logged before.
  void report(const std::string& key, const std::string& message);

 private:
  std::unordered_set<std::string> reported_;
};

}  // namespace engine
