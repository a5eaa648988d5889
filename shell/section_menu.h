#pragma once
// The design every section menu shares: background, title, tiles, home button; a tile touch
// makes the other tiles hop away and the chosen one fly to the centre, then the menu enters
// that tile's activity. The menu keeps a first-entry flag for the run, so an entry from the
// home menus shows no ad and a return from an activity shows one.

#include <functional>
#include <string>
#include <vector>

#include "engine/display/image.h"
#include "shell/app_scene.h"

namespace shell {

struct MenuTile {
  std::string name;  // the choice it stands for
  std::string image;
  double x = 0, y = 0;
};

// Six tiles in two rows (y 250 and 484) at the three given columns, top row first.
std::vector<MenuTile> twoRowTiles(const double (&columns)[3],
                                  const std::vector<std::pair<std::string, std::string>>& named);

// The tile animation: the other tiles rise 30 units in 200 ms, then in 500 ms (exponential
// ease-in) fall to 30 below their place, shrink to 1 % in width and fade out; the chosen one
// waits 500 ms and flies in 800 ms (exponential ease-in) to the centre at full size. `leave`
// runs 700 ms after it arrives, 2000 ms after the touch.
inline constexpr double kTileLeaveMs = 2000;
void animateTileChoice(engine::Scene& scene, const std::vector<engine::ImagePtr>& tiles,
                       const engine::ImagePtr& chosen, std::function<void()> leave);

// Kept for the whole run, whatever happens to the scene.
struct SectionMenuState {
  bool firstEntry = true;
  std::string choice;
};

struct SectionMenuConfig {
  std::string title;
  double titleScale = 1;
  std::vector<MenuTile> tiles;
  double tileScale = 0.6;
  bool buildOnEnter = false;    // else when the scene is created
  bool closesRatePage = false;  // in the leave step
  bool tracePanel = false;      // the delete-recordings panel (not on "Amazon")
  // The choice global set at the tile touch; null: the choice stays in the menu's state.
  std::string AppState::*choiceGlobal = nullptr;
  bool setsWordType = false;  // Write Words: `wordType` takes the choice when leaving
  std::function<std::string(const std::string& choice)> activity;
};

// Registers a section menu under its scene name; its state lives for the run, one per menu.
void registerSectionMenu(App& app, const std::string& sceneName, const SectionMenuConfig& config);

class SectionMenu : public AppScene {
 public:
  SectionMenu(App& app, const SectionMenuConfig& config, SectionMenuState& menuState);

 private:
  void onCreate(const engine::SceneParams&) override;
  void onEnter(const engine::SceneParams&) override;
  void onExit() override;

  void build();
  void buildTracePanel();
  bool onTileTouch(engine::TouchEvent& touch);
  bool onPanelButton(engine::TouchEvent& touch);
  void choose(const std::string& choice);
  void leave();
  void showPanel(bool on);
  engine::ImagePtr image(const std::string& path, double x, double y, const std::string& name);

  const SectionMenuConfig& config_;
  SectionMenuState& menu_;
  bool selecting_ = false;
  engine::ImagePtr background_, title_, home_, loading_, clear_, panel_, yes_, no_;
  std::vector<engine::ImagePtr> tiles_;
};

}  // namespace shell
