#include "shell/scene_registry.h"

namespace shell {

void registerSpellScenes(App&) {}

}  // namespace shell
