// The Write menu: capital letters, small letters or numbers to trace, on one row.

#include "shell/app.h"
#include "shell/menu_scenes.h"
#include "shell/section_menu.h"

namespace shell {

namespace {

const SectionMenuConfig& config() {
  static const SectionMenuConfig kConfig = [] {
    SectionMenuConfig c;
    c.title = "write.png";
    c.tiles = {{"big", "learn_trace/alphabet_capital.png", 250, 342},
               {"small", "learn_trace/alphabet_small.png", 512, 342},
               {"numbers", "learn_trace/number.png", 774, 342}};
    c.tileScale = 0.7;
    c.choiceGlobal = &AppState::writeType;
    c.activity = [](const std::string&) -> std::string { return "write"; };
    return c;
  }();
  return kConfig;
}

}  // namespace

void registerWriteMenu(App& app) {
  registerSectionMenu(app, "menu_write", config());
}

}  // namespace shell
