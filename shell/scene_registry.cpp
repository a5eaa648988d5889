#include "shell/scene_registry.h"

namespace shell {

void registerScenes(App& app) {
  registerStandInScenes(app);
  registerShellScenes(app);
  registerIdentifyScenes(app);
}

}  // namespace shell
