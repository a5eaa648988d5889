// Activities that are not built yet: each shows its background and the menu button back to
// its section menu, and keeps the rules the menus rely on (the music, the back-key word and
// the launch-link rule of the menu button).

#include <memory>
#include <optional>

#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "shell/app_scene.h"
#include "shell/scene_registry.h"

namespace shell {

namespace {

struct StandIn {
  const char* scene;
  const char* background;
  const char* sectionMenu;
  const char* backWord;  // null: the activity leaves `backButtonStatus` as it finds it
  bool stopsMusic;
  std::size_t linkElement;  // the menu button is inert while this link element is set
  double menuX, menuY, menuScale;
};

constexpr StandIn kStandIns[] = {
    {"LearnAlphabetBig", "LearnAlphabetBig/bg.png", "identify_menu", "identify", true, 2, 904, 110,
     1},
    {"LearnAlphabetSmall", "LearnAlphabetSmall/bg.png", "identify_menu", "identify", true, 2, 904,
     110, 1},
    {"LearnColors", "LearnColors/bg.png", "identify_menu", "identify", true, 2, 904, 110, 1},
    {"LearnCounting", "LearnAlphabetSmall/bg.png", "identify_menu", "identify", true, 2, 904, 110,
     1},
    {"LearnNumbers", "LearnNumbers/bg.png", "identify_menu", "identify", true, 2, 904, 110, 1},
    {"LearnShapes", "LearnShapes/bg.png", "identify_menu", "identify", true, 2, 904, 110, 1},
    {"LearnWord", "LearnWords/bg.png", "spell_menu", "spell", true, 3, 904, 110, 1},
    {"FindLetter", "LearnWords/bg.png", "spell_menu", "spell", true, 3, 904, 110, 1},
    {"TestLetter", "LearnWords/bg.png", "spell_menu", "spell", true, 3, 904, 110, 1},
    {"fennick", "background.png", "menu_page", "trace", true, 2, 904, 110, 1},
    {"write", "learn_trace/learn_tracebg.png", "menu_write", nullptr, true, 2, 904, 110, 1},
    {"word_write", "background.png", "menu_writeword", nullptr, true, 2, 904, 100, 1},
    {"paint", "bg_paint.jpg", "menu_paint", "paint", false, 2, 924, 100, 0.9},
    {"magicPaint", "bg.jpg", "menu_magic", "magicPaint", false, 2, 924, 100, 0.9},
    {"puzzle", "bg.jpg", "menu_puzzle", "puzzle", false, 2, 924, 100, 0.9},
};

class StandInScene : public AppScene {
 public:
  StandInScene(App& app, const StandIn& standIn) : AppScene(app), standIn_(standIn) {}

 private:
  void onCreate(const engine::SceneParams&) override {
    AppState& st = state();
    if (standIn_.stopsMusic && app().audio().isChannelPlaying(engine::Audio::kMusicChannel)) {
      app().audio().stop(engine::Audio::kMusicChannel);
      st.isSoundOn = false;
    }
    // Pictures of activities still to come may not be there yet.
    const std::string bg = app().folders().exists(standIn_.background, engine::BaseDir::Resource)
                               ? standIn_.background
                               : "background.png";
    background_ = stage().newImage(&view(), bg);
    if (background_) {
      background_->x = 512;
      background_->y = 342;
      background_->name = "background";
    }
    menu_ = stage().newImage(&view(), "menu_sw.png");
    if (menu_) {
      menu_->x = standIn_.menuX;
      menu_->y = standIn_.menuY;
      menu_->xScale = menu_->yScale = standIn_.menuScale;
      menu_->name = "menu";
      if (st.gotoLevelArr && st.gotoLevelArr->has(standIn_.linkElement)) {
        // A child who came in by a link stays in this activity.
        menu_->alpha = 0.001;
      } else {
        menu_->onTouch = [this](engine::TouchEvent& e) { return onMenuTouch(e); };
      }
    }
    if (standIn_.backWord) st.backButtonStatus = standIn_.backWord;
  }

  void onEnter(const engine::SceneParams&) override {
    const std::string& previous = manager().previousName();
    if (!previous.empty() && previous != name()) manager().purge(previous);
  }

  void onExit() override {
    for (auto* object : {&background_, &menu_}) {
      if (*object && !(*object)->isRemoved()) (*object)->removeSelf();
      object->reset();
    }
  }

  bool onMenuTouch(engine::TouchEvent& touch) {
    if (touch.phase == engine::TouchPhase::Began) {
      app().input().setFocus(touch.target);
      state().backButtonStatus = "rate";
      manager().gotoScene(standIn_.sectionMenu);
    } else if (touch.phase == engine::TouchPhase::Ended ||
               touch.phase == engine::TouchPhase::Cancelled) {
      app().input().setFocus(nullptr);
    }
    return true;
  }

  const StandIn& standIn_;
  engine::ImagePtr background_, menu_;
};

}  // namespace

void registerStandInScenes(App& app) {
  for (const StandIn& standIn : kStandIns) {
    app.scenes().registerScene(
        standIn.scene, [&app, &standIn] { return std::make_unique<StandInScene>(app, standIn); });
  }
}

}  // namespace shell
