/*
 * Finds which start keys the settings lack and words that for the log, the screen and the sign-in
 * page. missingStartKeys makes the list; the text builders take it as given and never look at the
 * settings, so the caller computes it once and passes it on. showFirstRunHelp draws the screen
 * wording as text on a panel, in a group of its own.
 */
#include "shell/first_run.h"

#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "shell/app.h"

namespace shell {

namespace {

// The records cannot be read or written without the file key; the sign-in cannot reach the
// table service without its key pair.
constexpr const char* kStartKeys[] = {"activationfilekey", "awsddbAccessKeyId", "awsddbSecret"};

// The separator goes in front of a key once out holds something, so the keys "a" and "b" give "a,
// b" and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& keys) {
  std::string out;
  for (const auto& k : keys) out += (out.empty() ? "" : ", ") + k;
  return out;
}

}  // namespace

std::vector<std::string> missingStartKeys(const engine::Settings& settings) {
  std::vector<std::string> missing;
  for (const char* key : kStartKeys)
    if (!settings.has(key)) missing.emplace_back(key);
  return missing;
}

std::string firstRunParagraph(const std::vector<std::string>& missing, const std::string& source) {
  return "fennick: the settings (" + source + ") lack " + joined(missing) +
         ", which the stored records and the sign-in need. Two ways on: `make run` starts the "
         "local back-end and gives the app settings of its own, or `fennick --settings FILE` "
         "with a file made from config/settings.example.json.";
}

std::string firstRunScreenText(const std::vector<std::string>& missing) {
  return "Fennick needs its settings to start.\n"
         "Missing: " +
         joined(missing) +
         "\n\n"
         "Two ways on:\n"
         "make run  (starts the local back-end with its own settings)\n"
         "fennick --settings FILE  (a file made from config/settings.example.json)";
}

std::string signInNoticeText(const std::vector<std::string>& missing) {
  return "Sign-in is off: the settings lack " + joined(missing) +
         ". Two ways on: make run, or fennick --settings FILE with a file made from "
         "config/settings.example.json.";
}

std::shared_ptr<engine::Group> showFirstRunHelp(App& app, const std::vector<std::string>& missing) {
  engine::Stage& stage = app.stage();
  // Where the critical error would stand: over the start background, under the overlays.
  auto group = stage.newGroup(nullptr);
  group->name = "settingsNeeded";
  engine::TextStyle style;
  style.fontSize = 24;
  style.wrapWidth = 860;
  auto text = stage.newText(group.get(), firstRunScreenText(missing), 512, 342, style);
  text->name = "settingsNeededText";
  text->color = engine::Color{1, 1, 1, 1};
  // The text is made first because the panel takes its size from the wrapped text: 860 by 200
  // gives 920 by 250, a margin of 30 at each side and 25 above and below.
  const engine::Size size = text->measured();
  auto panel = stage.newRoundedRect(group.get(), 512, 342, size.width + 60, size.height + 50, 16);
  panel->name = "settingsNeededPanel";
  panel->fill = engine::Paint::solid({0.08f, 0.1f, 0.16f, 0.92f});
  // The panel joined the group after the text and would cover it.
  text->toFront();
  return group;
}

}  // namespace shell
