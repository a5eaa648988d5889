/*
 * Runs the picture menus: a config says what to show and where a tile leads, and SectionMenu
 * builds the objects, takes the touch and leaves for the activity. A chosen tile is stored in the
 * menu's own state and, if configured, in an AppState field, then animated, and only afterwards
 * does leave() change the scene. A link can name the tile instead, which skips the touch and the
 * animation. onExit() drops all objects, while choice and firstEntry stay in a map outside the
 * scene.
 */
#include "shell/section_menu.h"

#include <map>
#include <memory>

#include "engine/core/log.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "shell/ads.h"
#include "shell/messages.h"
#include "shell/rate_page.h"
#include "shell/release_button.h"
#include "shell/toast.h"

namespace shell {

namespace {
// The per-run state of every section menu, by scene name.
struct SectionMenuStates {
  explicit SectionMenuStates(App&) {}
  std::map<std::string, SectionMenuState> byScene;
};
}  // namespace

// `config` is captured by reference and must outlive the registration. The map entry is made on
// first use, and std::map never moves its entries, so the reference given to the menu stays valid
// as others are added.
void registerSectionMenu(App& app, const std::string& sceneName, const SectionMenuConfig& config) {
  app.scenes().registerScene(sceneName, [&app, sceneName, &config] {
    return std::make_unique<SectionMenu>(app, config,
                                         app.module<SectionMenuStates>().byScene[sceneName]);
  });
}

// Index i takes column i % 3, and the row changes at 3: the fifth entry (i = 4) gets the middle
// column at y 484. Entries past the sixth are dropped.
std::vector<MenuTile> twoRowTiles(const double (&columns)[3],
                                  const std::vector<std::pair<std::string, std::string>>& named) {
  std::vector<MenuTile> tiles;
  for (std::size_t i = 0; i < named.size() && i < 6; ++i)
    tiles.push_back({named[i].first, named[i].second, columns[i % 3], i < 3 ? 250.0 : 484.0});
  return tiles;
}

void animateTileChoice(engine::Scene& scene, const std::vector<engine::ImagePtr>& tiles,
                       const engine::ImagePtr& chosen, std::function<void()> leave) {
  for (const auto& tile : tiles) {
    if (!tile || tile == chosen) continue;
    const double y0 = tile->y;
    engine::Scene* s = &scene;
    engine::ImagePtr t = tile;
    // The others hop up and then sink while they shrink and fade: from y 250 to 220 in 200 ms,
    // then to 280 in 500 ms. The start y is saved because tile->y has changed by the second step.
    scene.to(tile, {.time = 200, .y = y0 - 30, .onComplete = [s, t, y0] {
                      s->to(t, {.time = 500,
                                .easing = engine::Easing::InExpo,
                                .y = y0 + 30,
                                .xScale = 0.01,
                                .alpha = 0.0});
                    }});
  }
  // Without a chosen tile `leave` is not called at all.
  if (!chosen) return;
  engine::Scene* s = &scene;
  // The wait of 500 ms lets most of the others' exit play first. `leave` runs after 500 + 800 +
  // 700 = 2000 ms.
  scene.to(chosen,
           {.time = 800,
            .delay = 500,
            .easing = engine::Easing::InExpo,
            .x = 512.0,
            .y = 342.0,
            .xScale = 1.0,
            .yScale = 1.0,
            .onComplete = [s, leave = std::move(leave)] { s->performWithDelay(700, leave); }});
}

SectionMenu::SectionMenu(App& app, const SectionMenuConfig& config, SectionMenuState& menuState)
    : AppScene(app), config_(config), menu_(menuState) {}

void SectionMenu::onCreate(const engine::SceneParams&) {
  if (!config_.buildOnEnter) build();
}

void SectionMenu::onEnter(const engine::SceneParams&) {
  const std::string& previous = manager().previousName();
  // The scene just left is purged, unless the menu was entered from itself, which would purge the
  // scene being entered.
  if (!previous.empty() && previous != name()) manager().purge(previous);
  if (config_.buildOnEnter) build();
}

// Clearing the pointers matters as much as removing the objects: build() appends to tiles_, and
// leave() makes the loading picture only when loading_ is null.
void SectionMenu::onExit() {
  for (auto* object : {&background_, &title_, &home_, &loading_, &clear_, &panel_, &yes_, &no_}) {
    if (*object && !(*object)->isRemoved()) (*object)->removeSelf();
    object->reset();
  }
  for (auto& tile : tiles_)
    if (tile && !tile->isRemoved()) tile->removeSelf();
  tiles_.clear();
}

// Gives null when the picture cannot be had, so callers test the result and the menu goes on
// without it.
engine::ImagePtr SectionMenu::image(const std::string& path, double x, double y,
                                    const std::string& name) {
  auto img = stage().newImage(&view(), path);
  if (!img) return nullptr;
  img->x = x;
  img->y = y;
  img->name = name;
  return img;
}

void SectionMenu::build() {
  AppState& st = state();
  if (!st.isSoundOn) loadBgSound(app());
  // Unlocks the tiles again for this visit.
  selecting_ = false;

  background_ = image("background.png", 512, 342, "background");
  title_ = image(config_.title, 512, 120, "title");
  if (title_) title_->xScale = title_->yScale = config_.titleScale;

  for (const MenuTile& t : config_.tiles) {
    auto tile = image(t.image, t.x, t.y, t.name);
    if (!tile) continue;
    tile->xScale = tile->yScale = config_.tileScale;
    tile->onTouch = [this](engine::TouchEvent& e) { return onTileTouch(e); };
    tiles_.push_back(tile);
  }

  home_ = image("home.png", 120, 120, "home");
  // A child who came in by a link stays inside the chosen part of the app.
  const bool linked = st.gotoLevelArr && st.gotoLevelArr->has(1);
  if (home_) {
    if (linked) {
      home_->isVisible = false;
    } else {
      home_->onTouch = [this](engine::TouchEvent& e) {
        if (e.phase != engine::TouchPhase::Began) return true;
        menu_.firstEntry = true;
        manager().gotoScene("back");
        return true;
      };
    }
  }

  // Where the panel is not built its pointers stay null, which is why onTileTouch() tests clear_.
  if (config_.tracePanel && st.deviceName != "Amazon") buildTracePanel();

  // The home button sets firstEntry, so the next build after going home skips this call; coming
  // back from an activity does not.
  if (!menu_.firstEntry) showAd(app(), "load");
  menu_.firstEntry = false;

  // Entry 2 of the link names a tile. "sea" on the Puzzle menu sets puzzleType and goes to
  // "puzzle" at once; a name that no tile has is cleared and the menu stays up.
  if (st.gotoLevelArr && st.gotoLevelArr->has(2)) {
    const std::string wanted = st.gotoLevelArr->at(2);
    bool known = false;
    for (const MenuTile& t : config_.tiles) known = known || t.name == wanted;
    if (!known) {
      st.gotoLevelArr->clear(2);
      return;
    }
    menu_.choice = wanted;
    if (config_.choiceGlobal) st.*config_.choiceGlobal = wanted;
    if (config_.setsWordType) {
      // The Write Words menu goes straight on: no loading picture, the rate page left.
      st.wordType = wanted;
      manager().gotoScene(config_.activity(wanted));
      return;
    }
    leave();
  }
}

bool SectionMenu::onTileTouch(engine::TouchEvent& touch) {
  if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Cancelled) {
    app().input().setFocus(nullptr);
    return true;
  }
  if (touch.phase != engine::TouchPhase::Began) return true;
  app().input().setFocus(touch.target);
  // A second press during the two seconds of animation must not change the choice or start another
  // departure.
  if (selecting_) return true;
  selecting_ = true;
  engine::ImagePtr chosen;
  for (const auto& tile : tiles_)
    if (tile.get() == touch.target) chosen = tile;
  if (!chosen) return true;
  menu_.choice = chosen->name;
  if (config_.choiceGlobal) state().*config_.choiceGlobal = chosen->name;
  if (home_) home_->isVisible = false;
  if (clear_) clear_->isVisible = false;
  animateTileChoice(*this, tiles_, chosen, [this] { leave(); });
  return true;
}

// The choice must already be in menu_. wordType is written here, before the scene change, so the
// next scene can read it.
void SectionMenu::leave() {
  if (!loading_) loading_ = image("loading.png", 512, 484, "loading");
  if (config_.setsWordType) state().wordType = menu_.choice;
  if (config_.closesRatePage) removeRatePage(app());
  manager().gotoScene(config_.activity(menu_.choice));
}

void SectionMenu::buildTracePanel() {
  clear_ = image("recording/delete_recordings.png", 904, 0, "clear");
  // The height is known only once the picture is loaded: 60 high gives y 100, its top edge 70
  // below the screen's.
  if (clear_) clear_->y = clear_->height() + 40;
  panel_ = image("recording/delete_page.png", 512, 342, "deletePage");
  yes_ = image("recording/yes.png", 432, 382, "yes");
  no_ = image("recording/no.png", 562, 382, "no");
  if (panel_) panel_->onTouch = [](engine::TouchEvent&) { return true; };  // takes every touch
  for (auto& button : {clear_, yes_, no_})
    if (button) button->onTouch = [this](engine::TouchEvent& e) { return onPanelButton(e); };
  showPanel(false);
}

// The delete button and the panel are shown in turn, never together.
void SectionMenu::showPanel(bool on) {
  for (auto& part : {panel_, yes_, no_})
    if (part) part->isVisible = on;
  if (clear_) clear_->isVisible = !on;
}

bool SectionMenu::onPanelButton(engine::TouchEvent& touch) {
  // These buttons act on release, unlike the tiles, which act on press.
  if (!releasedWithFocus(app().input(), touch)) return true;
  const engine::DisplayObject* target = touch.target;
  if (clear_ && target == clear_.get()) {
    showPanel(true);
  } else if (no_ && target == no_.get()) {
    showPanel(false);
  } else if (yes_ && target == yes_.get()) {
    emptyTheDirectory(app(), "recordings");
    app().module<Toast>().create("Recorded audio files deleted successfully.", 2000);
    showPanel(false);
  }
  return true;
}

}  // namespace shell
