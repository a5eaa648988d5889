#pragma once
// What both home menus show: background, decor (birds, the girl on the swing, the leaf), the
// menu group with the eight section buttons, the help button and the logo, and the two help
// pages. The launch menu draws it straight onto the screen, the home scene "back" into its
// own view; each gives the owner tag its timers and transitions run under.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/timers.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"

namespace shell {

class App;

class HomeScreen {
 public:
  static constexpr double kLogoCornerX = 190, kLogoCornerY = 574, kLogoCornerScale = 0.5;
  static constexpr double kLogoLaunchX = 512, kLogoLaunchY = 302, kLogoLaunchScale = 4;
  static constexpr double kHelpDelayMs = 200;

  HomeScreen(App& app, engine::Group* parent, std::uint64_t owner);
  ~HomeScreen();
  HomeScreen(const HomeScreen&) = delete;
  HomeScreen& operator=(const HomeScreen&) = delete;

  // Draws everything, the logo at its launch place or already in its corner, the help
  // pages hidden, and starts the decor.
  void build(bool logoInCorner);
  // Cancels the decor, a pending help opening and every transition, and removes every
  // object that is there.
  void remove();

  engine::Group& menuGroup() { return *menuGroup_; }
  const engine::GroupPtr& menuGroupPtr() const { return menuGroup_; }
  const engine::ImagePtr& logo() const { return logo_; }
  const engine::ImagePtr& helpButton() const { return help_; }
  // The eight section buttons by their names.
  const std::map<std::string, engine::ImagePtr>& sectionButtons() const { return buttons_; }

  // The help pages.
  void scheduleHelpPages();  // a pending opening is dropped first, then one starts
  void cancelHelpOpening();
  bool helpOpeningPending() const;
  void showHelpPages();
  void showHelpButtons();
  bool helpPageTouch(engine::TouchEvent& touch);
  void closeHelpPages();

 private:
  void swingStep();
  engine::ImagePtr image(engine::Group* parent, const std::string& path, double x, double y,
                         const std::string& name = "");

  App& app_;
  engine::Group* parent_;
  std::uint64_t owner_;
  engine::ImagePtr background_, bird1_, bird2_, girl_, leaf_, logo_, help_, page1_, page2_;
  engine::GroupPtr menuGroup_;
  std::map<std::string, engine::ImagePtr> buttons_;
  std::shared_ptr<engine::Rect> veil_;
  engine::ImagePtr next_, prev_, close_;
  engine::TimerHandle birdTimer_, swingTimer_, helpTimer_;
};

}  // namespace shell
