// The Paint menu: six picture themes for paint.

#include "shell/app.h"
#include "shell/menu_scenes.h"
#include "shell/section_menu.h"

namespace shell {

namespace {

// Built once, on first use. The returned reference is held by the registered factory, so a local
// or temporary config would leave it dangling.
const SectionMenuConfig& config() {
  static const SectionMenuConfig kConfig = [] {
    SectionMenuConfig c;
    c.title = "title_paint.png";
    // The order matters: the first three entries form the row at y 250, the last three the row at
    // 484, so "plants" stands under "pets".
    c.tiles = twoRowTiles({250, 512, 774}, {{"pets", "paint/pets.png"},
                                            {"character", "paint/characters.png"},
                                            {"animal", "paint/animals.png"},
                                            {"plants", "paint/plants.png"},
                                            {"objects", "paint/objects.png"},
                                            {"landscape", "paint/landscape.png"}});
    c.choiceGlobal = &AppState::paintType;
    c.activity = [](const std::string&) -> std::string { return "paint"; };
    return c;
  }();
  return kConfig;
}

}  // namespace

void registerPaintMenu(App& app) {
  registerSectionMenu(app, "menu_paint", config());
}

}  // namespace shell
