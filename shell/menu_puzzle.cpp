// The Puzzle menu: the same six scene themes, for the puzzle.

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
    c.title = "title_puzzle.png";
    c.tiles = twoRowTiles({250, 512, 774}, {{"wild", "magic/wild_life.png"},
                                            {"sea", "magic/sea_life.png"},
                                            {"farm", "magic/farm.png"},
                                            {"fairyland", "magic/fairyland.png"},
                                            {"countryside", "magic/countyside.png"},
                                            {"city", "magic/city.png"}});
    c.choiceGlobal = &AppState::puzzleType;
    c.activity = [](const std::string&) -> std::string { return "puzzle"; };
    return c;
  }();
  return kConfig;
}

}  // namespace

void registerPuzzleMenu(App& app) {
  app.scenes().registerScene("menu_puzzle", [&app] {
    return std::make_unique<SectionMenu>(app, config(), app.module<MenuState>());
  });
}

}  // namespace shell
