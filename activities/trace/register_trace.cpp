#include "shell/scene_registry.h"

namespace shell {

void registerTraceScenes(App&) {}

}  // namespace shell
