#pragma once
// The launch menu: the home menu the entry script builds once, when the sign-in gate ends.

#include <string>

namespace shell {

class App;
class HomeScreen;
struct Section;

// Follows a launch link or builds the launch menu with its intro (and runs the data-version
// check and the settings-poll trigger).
void createMainMenu(App& app);

// Loads the intro sound "complete.wav" (the entry script does it early; createMainMenu
// loads it itself when that has not happened).
void loadIntroSound(App& app);
// Arms the buttons, loads the music and applause streams and starts the music.
void activateMainMenu(App& app);
// Removes the launch menu with its timers, transitions and intro sound.
void removeMainMenu(App& app);
// removeMainMenu, the section's screen name, then its menu.
void openSection(App& app, const Section& section);
// True from the first section touch on.
bool isMenuLeaving(App& app);
// The launch menu's screen while it is up, else null.
HomeScreen* launchMenuScreen(App& app);

// Loads "good_morning.mp3" into `bgSound` and "clapping.mp3" into `clapping` when they are
// not loaded yet; both stay for the run.
void loadMusicStreams(App& app);

}  // namespace shell
