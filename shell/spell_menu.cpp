// The Spell category menu: twelve word lists on two pages of six; a tile opens the spelling
// game of the chosen mode with that list.

#include <memory>

#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "shell/ads.h"
#include "shell/app_scene.h"
#include "shell/menu_scenes.h"
#include "shell/messages.h"
#include "shell/rate_page.h"
#include "shell/section_menu.h"

namespace shell {

namespace {

// The lists are built once and live for the run, so returning a reference is sound. A page other
// than 2 gives page one. The order sets the place: "a1" is top left and "i" starts the second row.
const std::vector<MenuTile>& pageTiles(int page) {
  static const std::vector<MenuTile> kPage1 =
      twoRowTiles({230, 512, 794}, {{"a1", "spell/ad_words.png"},
                                    {"a2", "spell/am words.png"},
                                    {"e", "spell/ed_words.png"},
                                    {"i", "spell/id_words.png"},
                                    {"o", "spell/ob_words.png"},
                                    {"u", "spell/ug_words.png"}});
  static const std::vector<MenuTile> kPage2 =
      twoRowTiles({230, 512, 794}, {{"wild", "spell/wild.png"},
                                    {"domestic", "spell/domestic.png"},
                                    {"water", "spell/water.png"},
                                    {"fruits", "spell/fruits.png"},
                                    {"veggie", "spell/vegetables.png"},
                                    {"objects", "spell/objects.png"}});
  return page == 2 ? kPage2 : kPage1;
}

// Looks through both pages, so a link can name a list that is not on the page shown.
bool isCategory(const std::string& name) {
  for (int page : {1, 2})
    for (const MenuTile& t : pageTiles(page))
      if (t.name == name) return true;
  return false;
}

// A word other than "practice" or "test", the empty one included, opens LearnWord.
std::string gameFor(const std::string& spellType) {
  if (spellType == "practice") return "FindLetter";
  if (spellType == "test") return "TestLetter";
  return "LearnWord";
}

struct SpellMenuState : SectionMenuState {
  explicit SpellMenuState(App&) {}
};

// A tile touch runs the animation, which ends in leave; a launch link calls leave directly. The
// page number, mode and chosen list travel in the app state, while the first-entry flag and last
// choice sit in `menu_`, which outlives the scene.
class SpellMenu : public AppScene {
 public:
  SpellMenu(App& app, SpellMenuState& menu) : AppScene(app), menu_(menu) {}

 private:
  void onCreate(const engine::SceneParams&) override { build(); }

  void onEnter(const engine::SceneParams&) override {
    const std::string& previous = manager().previousName();
    if (!previous.empty() && previous != name()) manager().purge(previous);
  }

  // The pictures come back only through onCreate, so the scene has to be purged before it is shown
  // again. The mode menu and the activities do that in their onEnter.
  void onExit() override {
    removeTiles();
    for (auto* object : {&background_, &title_, &next_, &prev_, &back_, &loading_}) {
      if (*object && !(*object)->isRemoved()) (*object)->removeSelf();
      object->reset();
    }
  }

  // Unlike the mode menu's helper this keeps no list, so the caller must store the result in a
  // member for onExit to remove it.
  engine::ImagePtr image(const std::string& path, double x, double y, const std::string& name) {
    auto img = stage().newImage(&view(), path);
    if (!img) return nullptr;
    img->x = x;
    img->y = y;
    img->name = name;
    return img;
  }

  void build() {
    AppState& st = state();
    if (!st.isSoundOn) loadBgSound(app());
    selecting_ = false;
    background_ = image("background.png", 512, 342, "background");
    // The mode names the picture, "test" giving test.png, so `spellType` must be set before the
    // scene is created.
    title_ = image(st.spellType + ".png", 512, 120, "title");
    next_ = image("next.png", 924, 372, "next");
    prev_ = image("prev.png", 100, 372, "prev");
    for (auto& arrow : {next_, prev_}) {
      if (!arrow) continue;
      arrow->xScale = arrow->yScale = 0.8;
      arrow->onTouch = [this](engine::TouchEvent& e) { return onArrowTouch(e); };
    }
    buildPage();

    back_ = image("back.png", 120, 120, "back");
    if (back_) {
      if (st.gotoLevelArr && st.gotoLevelArr->has(2)) {
        back_->isVisible = false;
      } else {
        back_->onTouch = [this](engine::TouchEvent& e) {
          if (e.phase != engine::TouchPhase::Began) return true;
          // Going back to the modes makes the next entry count as a first one, which shows no ad.
          menu_.firstEntry = true;
          manager().gotoScene("spellTypeMenu");
          return true;
        };
      }
    }

    // Tested before it is cleared: the entry from the modes finds true and shows nothing, a return
    // from a game finds false and shows the ad.
    if (!menu_.firstEntry) showAd(app(), "load");
    menu_.firstEntry = false;

    // With mode "practice" and link element "water", `appType` becomes "water" and FindLetter
    // opens without animation. An unknown word is cleared, because the spelling activities make
    // their menu button inert while element 3 is set.
    if (st.gotoLevelArr && st.gotoLevelArr->has(3)) {
      const std::string wanted = st.gotoLevelArr->at(3);
      if (isCategory(wanted)) {
        menu_.choice = wanted;
        leave();
      } else {
        st.gotoLevelArr->clear(3);
      }
    }
  }

  void removeTiles() {
    for (auto& tile : tiles_)
      if (tile && !tile->isRemoved()) tile->removeSelf();
    tiles_.clear();
  }

  // Only adds tiles, so a page change must call removeTiles first. The page number is kept in the
  // app state, so a return from a game shows the same page again.
  void buildPage() {
    const int page = state().pageNumber == 2 ? 2 : 1;
    for (const MenuTile& t : pageTiles(page)) {
      auto tile = image(t.image, t.x, t.y, t.name);
      if (!tile) continue;
      tile->xScale = tile->yScale = 0.6;
      tile->onTouch = [this](engine::TouchEvent& e) { return onTileTouch(e); };
      tiles_.push_back(tile);
    }
    if (next_) next_->isVisible = page == 1;
    if (prev_) prev_->isVisible = page == 2;
  }

  // The arrows are not in `tiles_`, so the touched object survives the rebuild. During a choice
  // the tiles must stay, as the animation is moving them.
  bool onArrowTouch(engine::TouchEvent& touch) {
    if (touch.phase != engine::TouchPhase::Began || selecting_) return true;
    state().pageNumber = touch.target == next_.get() ? 2 : 1;
    removeTiles();
    buildPage();
    return true;
  }

  bool onTileTouch(engine::TouchEvent& touch) {
    // Handled before the `selecting_` test, so the focus taken at Began is given back even while a
    // choice is running.
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Cancelled) {
      app().input().setFocus(nullptr);
      return true;
    }
    if (touch.phase != engine::TouchPhase::Began) return true;
    app().input().setFocus(touch.target);
    if (selecting_) return true;
    engine::ImagePtr chosen;
    // The touch carries a plain pointer; the search finds the shared one that the animation needs.
    for (const auto& tile : tiles_)
      if (tile.get() == touch.target) chosen = tile;
    if (!chosen) return true;
    selecting_ = true;
    menu_.choice = chosen->name;
    // The animation takes 2000 ms before leave, and the hidden buttons offer no other way out
    // meanwhile.
    for (auto& o : {next_, prev_, back_})
      if (o) o->isVisible = false;
    animateTileChoice(*this, tiles_, chosen, [this] { leave(); });
    return true;
  }

  void leave() {
    if (!loading_) loading_ = image("loading.png", 512, 484, "loading");
    // The list must be stored before the change, as the scene change itself passes only a name.
    state().appType = menu_.choice;
    removeRatePage(app());
    manager().gotoScene(gameFor(state().spellType));
  }

  SpellMenuState& menu_;
  bool selecting_ = false;
  engine::ImagePtr background_, title_, next_, prev_, back_, loading_;
  std::vector<engine::ImagePtr> tiles_;
};

}  // namespace

void registerSpellMenu(App& app) {
  // The factory makes a new scene each time but takes the state from the app's module, so the
  // first-entry flag survives a purge.
  app.scenes().registerScene("spell_menu", [&app] {
    return std::make_unique<SpellMenu>(app, app.module<SpellMenuState>());
  });
}

}  // namespace shell
