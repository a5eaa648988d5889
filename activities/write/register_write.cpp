#include "shell/scene_registry.h"

namespace shell {

void registerWriteScenes(App&) {}

}  // namespace shell
