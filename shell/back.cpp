// The home scene "back": the home menu of every later visit home. It looks like the launch
// menu but opens a section on release, at once, and never plays the intro.

#include <memory>

#include "engine/input/input.h"
#include "shell/app_scene.h"
#include "shell/home_screen.h"
#include "shell/launch_links.h"
#include "shell/menu_scenes.h"
#include "shell/messages.h"
#include "shell/release_button.h"

namespace shell {

namespace {

class BackScene : public AppScene {
 public:
  explicit BackScene(App& app) : AppScene(app) {}

 private:
  void onCreate(const engine::SceneParams&) override {
    if (!state().isSoundOn) loadBgSound(app());
    app().ga().enterScene(state().analyticsTag + " Main Menu");
    screen_ = std::make_unique<HomeScreen>(app(), &view(), owner());
    screen_->build(/*logoInCorner=*/true);
    auto touch = [this](engine::TouchEvent& t) { return onButtonTouch(t); };
    for (const auto& [name, button] : screen_->sectionButtons()) button->onTouch = touch;
    if (const auto& help = screen_->helpButton()) help->onTouch = touch;
  }

  void onEnter(const engine::SceneParams&) override {
    const std::string& previous = manager().previousName();
    if (!previous.empty() && previous != name()) manager().purge(previous);
  }

  void onExit() override {
    // Drops a pending help opening too, so nothing is drawn after the scene has gone.
    if (screen_) screen_->remove();
  }

  bool onButtonTouch(engine::TouchEvent& touch) {
    if (!releasedWithFocus(app().input(), touch)) return true;
    // One choice per visit: a second lift handled before the scene has gone opens nothing.
    if (!touch.target || !screen_ || chosen_) return true;
    if (touch.target->name == "help") {
      screen_->scheduleHelpPages();
    } else if (const Section* section = sectionByButton(touch.target->name)) {
      chosen_ = true;
      if (!section->screenName.empty())
        app().ga().enterScene(state().analyticsTag + std::string(section->screenName));
      manager().gotoScene(std::string(section->scene));
    }
    return true;
  }

  std::unique_ptr<HomeScreen> screen_;
  bool chosen_ = false;
};

}  // namespace

void registerBackScene(App& app) {
  app.scenes().registerScene("back", [&app] { return std::make_unique<BackScene>(app); });
}

}  // namespace shell
