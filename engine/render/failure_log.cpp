/*
 * Logs a message only when its key is newly inserted; repeats stay silent.
 */
#include "engine/render/failure_log.h"

#include "engine/core/log.h"

namespace engine {

void FailureLog::report(const std::string& key, const std::string& message) {
  if (reported_.insert(key).second) logLine("render: " + message);
}

}  // namespace engine
