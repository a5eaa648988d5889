// The Puzzle menu: the same six scene themes, for the puzzle.

#include "shell/app.h"
#include "shell/menu_scenes.h"
#include "shell/section_menu.h"

namespace shell {

namespace {

// Static, because the menus made later read the config through a reference.
const SectionMenuConfig& config() {
  static const SectionMenuConfig kConfig = [] {
    SectionMenuConfig c;
    c.title = "title_puzzle.png";
    // These names and pictures match the Magic Paint menu's.
    c.tiles = twoRowTiles({250, 512, 774}, {{"wild", "magic/wild_life.png"},
                                            {"sea", "magic/sea_life.png"},
                                            {"farm", "magic/farm.png"},
                                            {"fairyland", "magic/fairyland.png"},
                                            {"countryside", "magic/countyside.png"},
                                            {"city", "magic/city.png"}});
    // The choice has its own field, so picking "farm" here leaves magicType as it was. The menu's
    // remembered state is separate too, being kept by scene name.
    c.choiceGlobal = &AppState::puzzleType;
    c.activity = [](const std::string&) -> std::string { return "puzzle"; };
    return c;
  }();
  return kConfig;
}

}  // namespace

void registerPuzzleMenu(App& app) {
  registerSectionMenu(app, "menu_puzzle", config());
}

}  // namespace shell
