/*
 * Builds the home menu once per run and takes it from its intro to the section that a finger picks
 * or a launch link names. The state sits in one app module, and its timers and transitions share
 * one owner tag, so a single release can cancel them together. createMainMenu either goes straight
 * to openSection or plays the intro, whose end calls activateMainMenu to arm the buttons. A touch
 * on a section button shrinks the menu group away, and the end of that transition calls
 * openSection, which removes the menu before it changes scene.
 */
#include "shell/launch_menu.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/owner_tag.h"
#include "engine/input/input.h"
#include "shell/app.h"
#include "shell/home_screen.h"
#include "shell/launch_links.h"
#include "shell/messages.h"
#include "shell/release_button.h"

namespace shell {

namespace {

constexpr double kIntroMs = 1000;
constexpr double kLeaveMs = 1000;

// The launch menu's state for the run.
class LaunchMenu {
 public:
  explicit LaunchMenu(App& app) : app(app), owner(engine::newOwnerTag()) {}
  ~LaunchMenu() { release(); }

  // Can run more than once, since openSection, removeMainMenu and the destructor all lead here.
  // Timers and transitions go first, because their callbacks and targets belong to the screen that
  // is destroyed next. `built` and `isMenuLeaving` keep their values.
  void release() {
    app.timers().cancelOwned(owner);
    app.transitions().cancelOwned(owner);
    screen.reset();
    // The channel is stopped only while it still plays the intro; once the intro has ended,
    // another sound may have taken that channel and must play on.
    if (intro) {
      // Stop it first: a sound still playing must not be freed under the mixer.
      if (introChannel > 0 && app.audio().soundOn(introChannel) == intro)
        app.audio().stop(introChannel);
      app.audio().dispose(intro);
      intro.reset();
      introChannel = 0;
    }
  }

  App& app;
  std::uint64_t owner;
  bool built = false;
  bool isMenuLeaving = false;
  std::unique_ptr<HomeScreen> screen;
  engine::SoundPtr intro;
  int introChannel = 0;
};

const Section* sectionOfButton(const engine::DisplayObject* target) {
  return target ? sectionByButton(target->name) : nullptr;
}

// `newGameBtnTouch`: the section is chosen the moment a finger lands on its button.
bool newGameBtnTouch(App& app, engine::TouchEvent& touch) {
  auto& menu = app.module<LaunchMenu>();
  if (touch.phase == engine::TouchPhase::Began) {
    app.input().setFocus(touch.target);
    const Section* section = sectionOfButton(touch.target);
    // Once one section is chosen, a second finger on another button is swallowed here, so only one
    // leaving transition and one openSection can result.
    if (!section || menu.isMenuLeaving || !menu.screen) return true;
    menu.isMenuLeaving = true;
    // Otherwise a help opening already waiting could put its pages up while the menu shrinks.
    menu.screen->cancelHelpOpening();
    app.transitions().to(menu.screen->menuGroupPtr(),
                         {.time = kLeaveMs,
                          .x = 512.0,
                          .y = 342.0,
                          .xScale = 0.0001,
                          .yScale = 0.0001,
                          .alpha = 0.0,
                          .owner = menu.owner,
                          .onComplete = [&app, section] { openSection(app, *section); }});
  } else if (touch.phase == engine::TouchPhase::Ended ||
             touch.phase == engine::TouchPhase::Cancelled) {
    // Gives back the focus taken when the touch began, also when the touch is cancelled.
    app.input().setFocus(nullptr);
  }
  return true;
}

// `hlpGameBtnTouch`: a new touch drops a pending opening; the release starts one.
bool hlpGameBtnTouch(App& app, engine::TouchEvent& touch) {
  auto& menu = app.module<LaunchMenu>();
  if (!menu.screen) return true;
  if (touch.phase == engine::TouchPhase::Began) menu.screen->cancelHelpOpening();
  // While the menu is leaving, a release must not start an opening, as newGameBtnTouch has already
  // cancelled the pending one.
  if (releasedWithFocus(app.input(), touch) && !menu.isMenuLeaving)
    menu.screen->scheduleHelpPages();
  return true;
}

void makeRecordingsFolders(App& app) {
  if (app.state().deviceName == "Amazon") return;  // that build keeps no recordings
  // The parent comes first: createDirectory makes a folder only inside one that exists.
  createDirectory(app, "recordings", "", engine::BaseDir::Documents);
  for (const char* sub : {"capital", "small", "number", "shapes", "patterns", "object"})
    createDirectory(app, sub, "recordings", engine::BaseDir::Documents);
}

}  // namespace

void loadIntroSound(App& app) {
  auto& menu = app.module<LaunchMenu>();
  // An intro that is already loaded is kept. A failed load is only logged, and createMainMenu then
  // goes on without sound.
  if (menu.intro) return;
  if (auto s = app.audio().loadSound("complete.wav"))
    menu.intro = *s;
  else
    engine::logLine("intro sound: " + s.error());
}

void loadMusicStreams(App& app) {
  AppState& st = app.state();
  // Each stream is loaded on its own, so a failure of one is logged and leaves the other usable.
  auto load = [&](engine::SoundPtr& into, const char* path) {
    if (into) return;
    if (auto s = app.audio().loadSound(path))
      into = *s;
    else
      engine::logLine(std::string(path) + ": " + s.error());
  };
  load(st.bgSound, "good_morning.mp3");
  load(st.clapping, "clapping.mp3");
}

void createMainMenu(App& app) {
  auto& menu = app.module<LaunchMenu>();
  if (menu.built) {
    engine::logLine("launch menu: built once per run; not again");
    return;
  }
  // Set before anything is built and never cleared, so a later call does nothing even after the
  // menu has been removed.
  menu.built = true;
  AppState& st = app.state();

  readLaunchLink(app);
  menu.isMenuLeaving = false;

  menu.screen = std::make_unique<HomeScreen>(app, nullptr, menu.owner);
  menu.screen->build(/*logoInCorner=*/false);

  makeRecordingsFolders(app);
  checkDataVersion(app);
  // Pictures the paint and puzzle activities left in the last run.
  emptyTheDirectory(app, "", engine::BaseDir::Temporary);

  // With a link that names a section, the screen just built is removed again at once: no intro
  // plays and no button is armed. The streams are loaded here because activateMainMenu, which
  // otherwise loads them, is not reached.
  if (st.gotoLevelArr && st.gotoLevelArr->has(1)) {
    if (const Section* section = sectionByLinkWord(st.gotoLevelArr->at(1))) {
      loadMusicStreams(app);
      openSection(app, *section);
      return;
    }
    st.gotoLevelArr.reset();  // names no section: an ordinary start
  }

  loadIntroSound(app);
  if (menu.intro) {
    if (auto channel = app.audio().play(menu.intro)) menu.introChannel = *channel;
  }
  if (const auto& logo = menu.screen->logo()) {
    app.transitions().to(logo, {.time = kIntroMs,
                                .x = HomeScreen::kLogoCornerX,
                                .y = HomeScreen::kLogoCornerY,
                                .xScale = HomeScreen::kLogoCornerScale,
                                .yScale = HomeScreen::kLogoCornerScale,
                                .owner = menu.owner,
                                .onComplete = [&app] { activateMainMenu(app); }});
  } else {
    // Without a logo there is no transition to end the intro, so a timer of the same length arms
    // the menu instead.
    app.timers().performWithDelay(
        kIntroMs, [&app] { activateMainMenu(app); }, 1, menu.owner);
  }
}

// Until this runs the section and help buttons have no handler from this menu, so touches during
// the intro choose nothing.
void activateMainMenu(App& app) {
  auto& menu = app.module<LaunchMenu>();
  if (!menu.screen) return;
  for (const auto& [name, button] : menu.screen->sectionButtons())
    button->onTouch = [&app](engine::TouchEvent& t) { return newGameBtnTouch(app, t); };
  if (const auto& help = menu.screen->helpButton())
    help->onTouch = [&app](engine::TouchEvent& t) { return hlpGameBtnTouch(app, t); };
  loadMusicStreams(app);
  loadBgSound(app);
}

void removeMainMenu(App& app) {
  app.module<LaunchMenu>().release();
}

void openSection(App& app, const Section& section) {
  removeMainMenu(app);
  if (!section.screenName.empty())
    app.ga().enterScene(app.state().analyticsTag + std::string(section.screenName));
  app.scenes().gotoScene(std::string(section.scene));
}

bool isMenuLeaving(App& app) {
  return app.module<LaunchMenu>().isMenuLeaving;
}

// The pointer is borrowed: it is valid only until the menu is released, so fetch it again rather
// than keep it.
HomeScreen* launchMenuScreen(App& app) {
  return app.module<LaunchMenu>().screen.get();
}

}  // namespace shell
