/*
 * Turns the launch address into `gotoLevelArr` and decides whether this run asks for the per-app
 * settings. checkDataVersion compares "version.txt" with the built-in data version and either
 * sends the query at once or leaves it to checkGlobalsPoll, which weighs the time since the last
 * query against the poll period. The parsers give nothing for malformed text, and their callers
 * turn that into a changed version, a last query at 0 or the default period. Both ways of asking
 * end in sendQueryGlobals, which needs an account handler and a known platform.
 */
#include "shell/launch_links.h"

#include <charconv>
#include <chrono>
#include <cmath>

#include "engine/core/log.h"
#include "engine/storage/database.h"
#include "parse/parse_handler.h"
#include "shell/app.h"

namespace shell {

namespace {

constexpr std::string_view kVersionFile = "version.txt";
constexpr std::string_view kLastQueryFile = "customAd.txt";
constexpr std::string_view kDatabaseName = "FennickDb";

std::string_view trim(std::string_view s) {
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
  };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

void sendQueryGlobals(App& app) {
  AppState& st = app.state();
  auto word = platformWord(st.deviceName);
  if (!word) return;  // a platform the settings service does not know
  if (!st.parseHandler) {
    engine::logLine("settings poll: no account handler; nothing asked");
    return;
  }
  st.parseHandler->queryGlobals(st.appName1, *word);
}

}  // namespace

// The table is built once and not changed, so pointers into it from the two lookups stay valid for
// the run. The launch menu keeps one across its one-second leave.
const std::vector<Section>& sections() {
  static const std::vector<Section> kSections = {
      {"trace", "trace", "trace_button.png", "menu_page", " Trace"},
      {"identify", "identify", "Identify_button.png", "identify_menu", " Identify"},
      {"spell", "spell", "spell_button.png", "spellTypeMenu", ""},
      {"write", "write", "write_button.png", "menu_write", " Write"},
      {"writeword", "writeWord", "word.png", "menu_writeword", " WriteWord"},
      {"magic", "magic", "magic.png", "menu_magic", " Magic Paint"},
      {"puzzle", "puzzle", "puzzle.png", "menu_puzzle", " Puzzle"},
      {"paint", "paint", "paint.png", "menu_paint", " Paint"},
  };
  return kSections;
}

// Compares exactly: "writeword" is found here, while "writeWord" is known only to sectionByButton.
const Section* sectionByLinkWord(std::string_view word) {
  for (const Section& s : sections())
    if (s.linkWord == word) return &s;
  return nullptr;
}

const Section* sectionByButton(std::string_view name) {
  for (const Section& s : sections())
    if (s.buttonName == name) return &s;
  return nullptr;
}

std::optional<std::string> launchPathOf(const std::string& url) {
  auto at = url.find("://");
  if (at == std::string::npos) return std::nullopt;
  return url.substr(at + 3);
}

// There is at least one piece: an empty path gives one empty piece, and ";trace" gives "" and
// "trace".
std::vector<std::string> splitLaunchPath(std::string_view path) {
  std::vector<std::string> pieces;
  for (;;) {
    auto cut = path.find(';');
    pieces.emplace_back(path.substr(0, cut));
    if (cut == std::string_view::npos) break;
    path.remove_prefix(cut + 1);
  }
  return pieces;
}

void parseLaunchPath(App& app, std::string_view launchPath) {
  app.state().gotoLevelArr = LaunchLevels(splitLaunchPath(launchPath));
}

void readLaunchLink(App& app) {
  const auto& url = app.state().launchArgs.url;
  if (!url) return;
  if (auto path = launchPathOf(*url)) parseLaunchPath(app, *path);
}

std::optional<std::int64_t> parseStrictNumber(std::string_view text) {
  text = trim(text);
  if (text.empty()) return std::nullopt;
  // from_chars by itself would accept "-5", so the digits are checked first.
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;  // too big
  return value;
}

// "5\n7\r\n" gives 7, since the trim in parseStrictNumber drops the "\r". "5\n\n" gives nothing,
// because its last line is empty.
std::optional<std::int64_t> lastLineNumber(std::string_view text) {
  // A line end at the very end closes the last line; it does not open an empty one.
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  auto cut = text.rfind('\n');
  if (cut != std::string_view::npos) text.remove_prefix(cut + 1);
  return parseStrictNumber(text);
}

std::optional<double> parsePollHours(std::string_view text) {
  text = trim(text);
  if (text.empty()) return std::nullopt;
  double value = 0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // from_chars also reads "inf" and "nan", which the finite test turns down. In fixed form it
  // stops at the "e" of "1e3", so the end test refuses that.
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<std::string> platformWord(std::string_view deviceName) {
  if (deviceName == "Android") return "Android";
  if (deviceName == "Amazon") return "Amazon";
  if (deviceName == "Apple") return "iOS";
  return std::nullopt;
}

std::int64_t WallClock::nowSeconds() const {
  if (source_) return source_();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A database that cannot be opened is logged and does not hold up the version check.
void checkDataVersion(App& app) {
  AppState& st = app.state();
  engine::Folders& folders = app.folders();

  if (auto path = folders.resolve(std::string(kDatabaseName), engine::BaseDir::Documents)) {
    if (auto db = engine::Database::open(*path))
      st.globalDb.emplace(std::move(*db));
    else
      engine::logLine("app database: " + db.error());
  } else {
    engine::logLine("app database: " + path.error());
  }

  auto& version = app.module<DataVersionState>();
  version.versionNum.reset();
  auto text = folders.read(std::string(kVersionFile), engine::BaseDir::Documents);
  if (text) version.versionNum = lastLineNumber(*text);

  // An empty versionNum is unequal to any number, so a missing file and an unreadable last line
  // both count as changed data.
  if (text && version.versionNum == AppState::dataVersion) {
    checkGlobalsPoll(app);
    return;
  }
  // New or changed data: ask at once, whatever the poll period says.
  sendQueryGlobals(app);
  // Once this is written, the next run finds its own version and goes by the poll period.
  if (auto written = folders.write(std::string(kVersionFile), engine::BaseDir::Documents,
                                   std::to_string(AppState::dataVersion));
      !written)
    engine::logLine("version.txt: " + written.error());
}

void checkGlobalsPoll(App& app) {
  AppState& st = app.state();
  engine::Folders& folders = app.folders();

  std::int64_t last = 0;
  // Without a file `last` stays 0, so the distance to now is the whole time since the epoch and a
  // query is due under the default period.
  if (auto text = folders.read(std::string(kLastQueryFile), engine::BaseDir::Documents)) {
    last = lastLineNumber(*text).value_or(0);
  } else if (auto made =
                 folders.write(std::string(kLastQueryFile), engine::BaseDir::Documents, "0");
             !made) {
    engine::logLine("customAd.txt: " + made.error());
  }

  double period = static_cast<double>(kDefaultPollPeriodSeconds);
  // A stored "1.5" makes the period 5400 seconds; a missing or malformed value leaves the 15 days.
  if (st.parseHandler) {
    if (auto stored = st.parseHandler->getPollFreq("usermsgPollFreq", "pollFreqTable"))
      if (auto hours = parsePollHours(*stored)) period = *hours * 3600;
  }

  // A last query time in the future (the clock was set back) counts by its distance too.
  const std::int64_t now = app.module<WallClock>().nowSeconds();
  // With the clock set back 20 days the distance is 1728000, above the default 1296000, so a query
  // goes out. A signed difference would be negative and hold it back until the clock caught up.
  const double since = std::fabs(static_cast<double>(now) - static_cast<double>(last));
  if (period <= since || st.appState.doQuerryGlobals) sendQueryGlobals(app);
}

}  // namespace shell
