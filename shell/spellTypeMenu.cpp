// The Spell mode menu: learn, practice or test. No animation, no loading picture, no ad.

#include <memory>

#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "shell/app_scene.h"
#include "shell/menu_scenes.h"
#include "shell/messages.h"

namespace shell {

namespace {

// Each word serves as picture name, tile name, launch-link element and `spellType`: "learn" loads
// spell/learn.png and is later compared in the spell menu.
constexpr const char* kModes[] = {"learn", "practice", "test"};

// The leading space parts the name from the analytics tag it is appended to.
std::string modeScreenName(const std::string& mode) {
  if (mode == "learn") return " Spell Learn";
  if (mode == "practice") return " Spell Practice";
  return " Spell Test";
}

class SpellTypeMenu : public AppScene {
 public:
  explicit SpellTypeMenu(App& app) : AppScene(app) {}

 private:
  void onEnter(const engine::SceneParams&) override {
    const std::string& previous = manager().previousName();
    // The name check keeps the scene from purging itself when it follows itself.
    if (!previous.empty() && previous != name()) manager().purge(previous);
    build();
  }

  void onExit() override {
    for (auto& object : objects_)
      if (object && !object->isRemoved()) object->removeSelf();
    objects_.clear();
  }

  // Returns null when the picture cannot be made, so callers test it; otherwise the object is
  // listed for onExit.
  engine::ImagePtr image(const std::string& path, double x, double y, const std::string& name) {
    auto img = stage().newImage(&view(), path);
    if (!img) return nullptr;
    img->x = x;
    img->y = y;
    img->name = name;
    objects_.push_back(img);
    return img;
  }

  void build() {
    AppState& st = state();
    // An activity that stops the music sets `isSoundOn` to false, and that makes the menu start it
    // again here.
    if (!st.isSoundOn) loadBgSound(app());
    // onExit leaves this flag set, so a new visit must clear it or its tiles would stay dead.
    chosen_ = false;
    image("background.png", 512, 342, "background");
    image("spell_title.png", 512, 120, "title");
    for (const char* mode : kModes) {
      auto tile = image(std::string("spell/") + mode + ".png", 512, 342, mode);
      if (!tile) continue;
      tile->xScale = tile->yScale = 0.7;
      // Placed by the picture's own width, as drawn at full size.
      const std::string m = mode;
      // With a width of 300, learn is centred at 250; at scale 0.7 it is 210 wide and so begins at
      // 145, not 100.
      if (m == "learn") tile->x = 100 + tile->width() / 2;
      if (m == "test") tile->x = engine::Stage::kContentWidth - (100 + tile->width() / 2);
      tile->onTouch = [this](engine::TouchEvent& e) { return onModeTouch(e); };
    }
    auto home = image("home.png", 120, 120, "home");
    if (home) {
      if (st.gotoLevelArr && st.gotoLevelArr->has(1)) {
        home->isVisible = false;
      } else {
        home->onTouch = [this](engine::TouchEvent& e) {
          if (e.phase == engine::TouchPhase::Began && !chosen_) {
            chosen_ = true;
            manager().gotoScene("back");
          }
          return true;
        };
      }
    }
    // The spell menu reads this page, so coming through here starts it at page one.
    st.pageNumber = 1;

    // A known mode in link element 2 skips the touch. An unknown word is cleared, because the
    // spell menu hides its back button while that element is set.
    if (st.gotoLevelArr && st.gotoLevelArr->has(2)) {
      const std::string wanted = st.gotoLevelArr->at(2);
      for (const char* mode : kModes) {
        if (wanted == mode) {
          st.spellType = wanted;
          chosen_ = true;
          manager().gotoScene("spell_menu");
          return;
        }
      }
      st.gotoLevelArr->clear(2);
    }
  }

  bool onModeTouch(engine::TouchEvent& touch) {
    if (touch.phase != engine::TouchPhase::Began || !touch.target) return true;
    // One choice per visit: a second finger before the change must not ask twice.
    if (chosen_) return true;
    chosen_ = true;
    const std::string mode = touch.target->name;
    app().ga().enterScene(state().analyticsTag + modeScreenName(mode));
    // Set before the change, since the spell menu takes its title picture and its game from it.
    state().spellType = mode;
    manager().gotoScene("spell_menu");
    return true;
  }

  bool chosen_ = false;
  std::vector<engine::DisplayPtr> objects_;
};

}  // namespace

void registerSpellTypeMenu(App& app) {
  app.scenes().registerScene("spellTypeMenu",
                             [&app] { return std::make_unique<SpellTypeMenu>(app); });
}

}  // namespace shell
