// The Paint menu: six picture themes for paint.

#include <memory>

#include "shell/app.h"
#include "shell/menu_scenes.h"
#include "shell/section_menu.h"

namespace shell {

namespace {

struct MenuState : SectionMenuState {
  explicit MenuState(App&) {}
};

const SectionMenuConfig& config() {
  static const SectionMenuConfig kConfig = [] {
    SectionMenuConfig c;
    c.title = "title_paint.png";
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
  app.scenes().registerScene("menu_paint", [&app] {
    return std::make_unique<SectionMenu>(app, config(), app.module<MenuState>());
  });
}

}  // namespace shell
