#include "shell/scene_registry.h"

namespace shell {

void registerScenes(App& app) {
  registerStandInScenes(app);
  registerShellScenes(app);
#ifdef FENNICK_HAVE_GAMES
  registerIdentifyScenes(app);
#endif
}

}  // namespace shell
