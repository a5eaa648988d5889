#include "shell/scene_registry.h"

namespace shell {

void registerVideoScenes(App&) {}

}  // namespace shell
