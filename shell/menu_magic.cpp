// The Magic Paint menu: six scene themes for magic paint.

#include "shell/app.h"
#include "shell/menu_scenes.h"
#include "shell/section_menu.h"

namespace shell {

namespace {

// The config is built on the first call and then lives until the program ends. It must outlive
// every menu, because registerSectionMenu's factory keeps a reference to it, not a copy.
const SectionMenuConfig& config() {
  static const SectionMenuConfig kConfig = [] {
    SectionMenuConfig c;
    c.title = "title_magic.png";
    c.titleScale = 0.9;
    // Tiles fill the upper row first: "sea" lands at 512, 250 and "fairyland" at 250, 484.
    c.tiles = twoRowTiles({250, 512, 774}, {{"wild", "magic/wild_life.png"},
                                            {"sea", "magic/sea_life.png"},
                                            {"farm", "magic/farm.png"},
                                            {"fairyland", "magic/fairyland.png"},
                                            {"countryside", "magic/countyside.png"},
                                            {"city", "magic/city.png"}});
    c.buildOnEnter = true;
    c.choiceGlobal = &AppState::magicType;
    // The tile is ignored here; the scene is the same for all six, and magicType carries the
    // difference.
    c.activity = [](const std::string&) -> std::string { return "magicPaint"; };
    return c;
  }();
  return kConfig;
}

}  // namespace

void registerMagicMenu(App& app) {
  registerSectionMenu(app, "menu_magic", config());
}

}  // namespace shell
