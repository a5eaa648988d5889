#pragma once
// The settings of the five match scenes.

#include "games/identify/match_config.h"

namespace games::identify {

MatchConfig capitalLettersConfig();
MatchConfig smallLettersConfig();
MatchConfig coloursConfig();
MatchConfig digitsConfig();
MatchConfig shapesConfig();

}  // namespace games::identify
