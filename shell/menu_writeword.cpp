// The Write Words menu: six word families to trace; wordType takes the choice as the menu leaves.

#include "shell/app.h"
#include "shell/menu_scenes.h"
#include "shell/section_menu.h"

namespace shell {

namespace {

const SectionMenuConfig& config() {
  static const SectionMenuConfig kConfig = [] {
    SectionMenuConfig c;
    c.title = "write_words.png";
    c.tiles = twoRowTiles({230, 512, 794}, {{"a1", "spell/ad_words.png"},
                                            {"a2", "spell/am words.png"},
                                            {"e", "spell/ed_words.png"},
                                            {"i", "spell/id_words.png"},
                                            {"o", "spell/ob_words.png"},
                                            {"u", "spell/ug_words.png"}});
    c.closesRatePage = true;
    c.setsWordType = true;
    c.activity = [](const std::string&) -> std::string { return "word_write"; };
    return c;
  }();
  return kConfig;
}

}  // namespace

void registerWriteWordMenu(App& app) {
  registerSectionMenu(app, "menu_writeword", config());
}

}  // namespace shell
