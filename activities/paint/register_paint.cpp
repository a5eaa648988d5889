#include "shell/scene_registry.h"

namespace shell {

void registerPaintScenes(App&) {}

}  // namespace shell
