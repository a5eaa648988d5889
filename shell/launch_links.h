#pragma once
// Launch links, the data version and the settings-poll trigger, all decided once per run
// while the launch menu is built.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

class App;

// The eight sections, by the word a launch link uses and by the home menus' button name.
struct Section {
  std::string_view linkWord;    // "writeword" in a link
  std::string_view buttonName;  // "writeWord" on the home menus
  std::string_view image;
  std::string_view scene;
  std::string_view screenName;  // after `analyticsTag`; empty: none recorded here
};
const std::vector<Section>& sections();
const Section* sectionByLinkWord(std::string_view word);
const Section* sectionByButton(std::string_view name);

// The launch path of an address: everything after its first "://", unchanged.
std::optional<std::string> launchPathOf(const std::string& url);
// The path cut at every ";", empty pieces kept.
std::vector<std::string> splitLaunchPath(std::string_view path);
// `gotoLevelArr` becomes the pieces of the path.
void parseLaunchPath(App& app, std::string_view launchPath);
// Reads the `url` of the launch arguments into `gotoLevelArr` (stays empty without a link).
void readLaunchLink(App& app);

// Decimal digits with white space around them, nothing else (no sign, no fraction).
std::optional<std::int64_t> parseStrictNumber(std::string_view text);
// The number on the last line of a file's text ("2\n" has one line), or nothing.
std::optional<std::int64_t> lastLineNumber(std::string_view text);
// The poll interval as stored, in hours: a plain decimal, possibly with a fraction.
std::optional<double> parsePollHours(std::string_view text);
// "Android", "Amazon", or "iOS" for "Apple"; nothing for any other platform.
std::optional<std::string> platformWord(std::string_view deviceName);

inline constexpr std::int64_t kDefaultPollPeriodSeconds = 1296000;  // 15 days

// Wall time in whole seconds since the Unix epoch: the system clock, or a source a test gives.
class WallClock {
 public:
  explicit WallClock(App&) {}
  std::int64_t nowSeconds() const;
  void setSource(std::function<std::int64_t()> source) { source_ = std::move(source); }

 private:
  std::function<std::int64_t()> source_;
};

// What the version check read this run.
struct DataVersionState {
  explicit DataVersionState(App&) {}
  std::optional<std::int64_t> versionNum;
};

// Opens the app database into `globalDb`, then asks for the per-app settings at once when
// "version.txt" does not hold the data version, else leaves it to checkGlobalsPoll.
void checkDataVersion(App& app);
// Asks for the settings when the poll period has passed since the last answered query, or
// when a notification asked for it.
void checkGlobalsPoll(App& app);

}  // namespace shell
