#pragma once
// The app's shared globals, by the names the rest of the code knows them. One object, so a
// test can make a fresh one. Everything here lives for the whole run.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/display/display_object.h"
#include "engine/services/push.h"
#include "engine/storage/database.h"
#include "parse/records.h"

namespace parse {
class ParseHandler;
}  // namespace parse

namespace signin {
class DatabaseHandler;
class UserRegistration;
}  // namespace signin

namespace shell {

class Toast;
class ActivityIndicator;
class BusyOverlay;

// The pieces of a launch link: the part after "://" cut at every ";", empty pieces kept.
// Positions are 1-based as the menus read them: [1] the section, [2] the choice in its menu
// (for Spell the mode), [3] the Spell category. A reader that has used a piece clears it in
// place; the pieces after it keep their positions.
class LaunchLevels {
 public:
  LaunchLevels() = default;
  explicit LaunchLevels(std::vector<std::string> pieces);

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  // The piece is there and has not been cleared ("" from the link counts as there).
  bool has(std::size_t position) const;
  // The piece, or "" when it is missing or cleared.
  const std::string& at(std::size_t position) const;
  void clear(std::size_t position);

 private:
  std::vector<std::optional<std::string>> items_;
};

// State of the entry script itself.
struct EntryState {
  bool doQuerryGlobals = false;  // sic: the name the settings poll knows
  engine::DisplayPtr appBg;      // the start background while the sign-in pages are up
};

struct AppState {
  // Identity and platform.
  std::string appName1 = "com.quenlark.Fennick";
  std::string deviceName = "Android";  // "Android", "Amazon" or "Apple"
  std::string analyticsTag = "Android";
  bool isSimulator = false;

  // Modules held in globals (owned by the App).
  parse::ParseHandler* parseHandler = nullptr;
  Toast* toast = nullptr;
  signin::DatabaseHandler* databaseHandler = nullptr;  // `DatabaseHandler`
  signin::UserRegistration* userRegistration = nullptr;
  ActivityIndicator* activityIndicatorModule = nullptr;  // `ActivityIndicator`
  std::shared_ptr<BusyOverlay> activityIndicator;        // the one busy overlay, or none

  // Records.
  std::optional<parse::AppGlobalRecord> gAppGlobalData;
  std::optional<parse::SessionRecord> usersessiondata;

  // Entry script.
  EntryState appState;
  static constexpr int dataVersion = 2;
  engine::LaunchArgs launchArgs;  // url and notification that started the app

  // Navigation and the back key.
  std::optional<LaunchLevels> gotoLevelArr = LaunchLevels{};
  std::string backButtonStatus = "rate";
  bool isWebViewOpen = false;

  // Sound: channel 1 is kept for the music.
  bool isSoundOn = false;
  engine::SoundPtr bgSound;
  engine::SoundPtr clapping;

  // The app database, open from the launch menu's build until exit.
  std::optional<engine::Database> globalDb;

  // Choices the section menus hand to the activities ("" is nothing).
  std::string drawType, magicType, paintType, puzzleType, writeType;
  std::string wordType = "a1";
  std::string spellType = "learn";
  std::string appType = "wild";
  int pageNumber = 1;
};

}  // namespace shell
