/*
 * Passes the first exit request to the hook at most once, either straight from request or from
 * setHook when the hook arrives later.
 */
#include "engine/native/app_exit.h"

#include "engine/core/log.h"

namespace engine {

void AppExit::setHook(Hook hook) {
  hook_ = std::move(hook);
  if (requested_ && !delivered_ && hook_) {
    delivered_ = true;
    hook_();
  }
}

void AppExit::request() {
  if (requested_) return;
  requested_ = true;
  if (!hook_) {
    logLine("exit: asked for before the engine could end its loop; kept for later");
    return;
  }
  delivered_ = true;
  auto hook = hook_;  // the hook may replace itself
  hook();
}

}  // namespace engine
