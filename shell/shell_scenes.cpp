/*
 * Hands one App to the registration functions of the back scene, the section menus and the two
 * Spell menus.
 */
#include "shell/menu_scenes.h"
#include "shell/scene_registry.h"

namespace shell {

void registerShellScenes(App& app) {
  registerBackScene(app);
  registerIdentifyMenu(app);
  registerTraceMenu(app);
  registerMagicMenu(app);
  registerPuzzleMenu(app);
  registerPaintMenu(app);
  registerWriteMenu(app);
  registerWriteWordMenu(app);
  registerSpellTypeMenu(app);
  registerSpellMenu(app);
}

}  // namespace shell
