// The Trace menu: six item sets for the trace scene, and the delete-recordings panel.

#include "shell/app.h"
#include "shell/menu_scenes.h"
#include "shell/section_menu.h"

namespace shell {

namespace {

// A reference to this object is captured by the scene factory and by each SectionMenu, so it has
// to be static.
const SectionMenuConfig& config() {
  static const SectionMenuConfig kConfig = [] {
    SectionMenuConfig c;
    c.title = "trace_title.png";
    c.tiles = twoRowTiles({250, 512, 774}, {{"patterns", "menu/patterns_button.png"},
                                            {"number", "menu/numbers_button.png"},
                                            {"capital", "menu/alphabet_big_button.png"},
                                            {"shapes", "menu/shapes_button.png"},
                                            {"object", "menu/object_button.png"},
                                            {"small", "menu/alphabet_small_button.png"}});
    c.buildOnEnter = true;
    // The rate page sits on the overlay layer and survives a scene change, so leave() has to take
    // it down.
    c.closesRatePage = true;
    c.tracePanel = true;
    // A pointer to a member: touching the numbers tile writes "number" into drawType before the
    // scene changes, while the activity name stays "fennick".
    c.choiceGlobal = &AppState::drawType;
    c.activity = [](const std::string&) -> std::string { return "fennick"; };
    return c;
  }();
  return kConfig;
}

}  // namespace

void registerTraceMenu(App& app) {
  registerSectionMenu(app, "menu_page", config());
}

}  // namespace shell
