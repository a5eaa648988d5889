// The Identify menu: six match games; the choice stays in the menu and picks the scene.

#include "shell/app.h"
#include "shell/menu_scenes.h"
#include "shell/section_menu.h"

namespace shell {

namespace {

const SectionMenuConfig& config() {
  // Built on the first call and kept for the run, so the reference handed out stays valid.
  static const SectionMenuConfig kConfig = [] {
    SectionMenuConfig c;
    c.title = "identify_title.png";
    // The first word of each pair is one that `activity` below compares against; change them
    // together.
    c.tiles = twoRowTiles({230, 512, 794}, {{"capital", "identify/alphabets_big.png"},
                                            {"number", "identify/number.png"},
                                            {"shapes", "identify/shapes.png"},
                                            {"small", "identify/alphabets_small.png"},
                                            {"counting", "identify/counting.png"},
                                            {"colors", "identify/colors.png"}});
    c.buildOnEnter = true;
    c.closesRatePage = true;
    c.activity = [](const std::string& choice) -> std::string {
      if (choice == "capital") return "LearnAlphabetBig";
      if (choice == "small") return "LearnAlphabetSmall";
      if (choice == "number") return "LearnNumbers";
      if (choice == "shapes") return "LearnShapes";
      if (choice == "colors") return "LearnColors";
      // Serves "counting" and also any word without a line above, so a new tile needs its own
      // line.
      return "LearnCounting";
    };
    return c;
  }();
  return kConfig;
}

}  // namespace

// The scene name must match the one in the "identify" row of sections(), which the home menu goes
// to.
void registerIdentifyMenu(App& app) {
  registerSectionMenu(app, "identify_menu", config());
}

}  // namespace shell
