#pragma once
// What a first run without usable settings shows instead of a dead end: the keys the
// stored records and the sign-in need that the settings lack, and the two ways on.
//
//   auto missing = missingStartKeys(app.settings());
//   if (!missing.empty()) engine::logLine(firstRunParagraph(missing, app.settings().source()));
//
// Both texts name keys only, never a value.

#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/services/settings.h"

namespace shell {

class App;

// activationfilekey (the stored records), then the table-service key pair (the sign-in),
// in that order; those the settings do not hold.
std::vector<std::string> missingStartKeys(const engine::Settings& settings);

// One paragraph for standard error (a single line, so a log keeps it whole).
std::string firstRunParagraph(const std::vector<std::string>& missing, const std::string& source);

// The same for the screen, in short lines.
std::string firstRunScreenText(const std::vector<std::string>& missing);

// What the sign-in page says when the settings lack the sign-in's key pair: the keys and the
// two ways on, short enough for the space under the number field.
std::string signInNoticeText(const std::vector<std::string>& missing);

// The explanation over the start background: light text on a dark panel inside the content
// area, readable over any background. The group is named "settingsNeeded".
std::shared_ptr<engine::Group> showFirstRunHelp(App& app, const std::vector<std::string>& missing);

}  // namespace shell
