#pragma once
// What the paint activities keep for the whole run (one per App): the chosen lists, the
// flattening counter and magic paint's last stamp point.

#include <optional>

#include "activities/paint/picture_lists.h"
#include "engine/display/types.h"

namespace shell {
class App;
}

namespace activities::paint {

struct RunState {
  explicit RunState(shell::App&) {}
  PictureTheme paintList = kOutlineThemes[5];  // pets
  PictureTheme magicList = kColourThemes[1];   // farm
  PictureTheme puzzleList = kColourThemes[5];  // fairyland
  int flattenings = 0;                         // N of the newest work file
  std::optional<engine::Point> lastStamp;      // relative to the scratch canvas centre
};

}  // namespace activities::paint
