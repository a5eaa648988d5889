/*
 * Registers the tracing scene under its own kName, with a factory that builds it on demand.
 */
#include "activities/trace/fennick.h"
#include "shell/app.h"
#include "shell/scene_registry.h"

namespace shell {

void registerTraceScenes(App& app) {
  app.scenes().registerScene(activities::Fennick::kName,
                             [a = &app] { return std::make_unique<activities::Fennick>(*a); });
}

}  // namespace shell
