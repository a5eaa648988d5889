#include "shell/scene_registry.h"

namespace shell {

void registerScenes(App& app) {
  registerStandInScenes(app);
  registerShellScenes(app);
#ifdef FENNICK_HAVE_GAMES
  registerIdentifyScenes(app);
  registerSpellScenes(app);
#endif
#ifdef FENNICK_HAVE_ACTIVITIES
  registerWriteScenes(app);
  registerTraceScenes(app);
  registerPaintScenes(app);
#endif
#ifdef FENNICK_HAVE_VIDEOS
  registerVideoScenes(app);
#endif
}

}  // namespace shell
