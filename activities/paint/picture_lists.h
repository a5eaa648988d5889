#pragma once
// The picture lists of the paint activities: themes chosen in their menus, the file of the
// k-th picture, the fit into the play area, and the arrows that step through a list.

#include <optional>
#include <string>
#include <string_view>

#include "engine/display/display_object.h"

namespace activities::paint {

struct PictureTheme {
  std::string_view theme;   // the menu's tile name
  std::string_view prefix;  // picture k is prefix + k
  int count;
};

// The colour pictures of magic paint and the puzzle ("magicImg/" + name + ".jpg").
inline constexpr PictureTheme kColourThemes[] = {
    {"sea", "sea_image", 5}, {"farm", "farm_image", 5},         {"wild", "wild_image", 5},
    {"city", "city", 5},     {"countryside", "countryside", 5}, {"fairyland", "fairyland", 5},
};

// The colouring-page outlines ("paintImg/" + name + ".png").
inline constexpr PictureTheme kOutlineThemes[] = {
    {"landscape", "landscape", 5}, {"objects", "objects", 5},     {"plants", "plants", 5},
    {"animal", "animal", 5},       {"character", "character", 6}, {"pets", "pets", 5},
};

// The theme of that name, or none (the list then stays as it was).
template <std::size_t N>
std::optional<PictureTheme> findTheme(const PictureTheme (&themes)[N], std::string_view name) {
  for (const PictureTheme& t : themes)
    if (t.theme == name) return t;
  return std::nullopt;
}

inline std::string pictureName(const PictureTheme& theme, int k) {
  return std::string(theme.prefix) + std::to_string(k);
}

// Scale at which a w × h picture just fits the 750 × 450 play area.
double fitScale(double w, double h);

// One step through a list of n pictures, never past either end.
inline int stepIndex(int index, int delta, int n) {
  const int next = index + delta;
  return next < 1 ? 1 : (next > n ? n : next);
}

// Shows the previous arrow past the first picture and the next arrow before the last.
void updatePictureArrows(engine::DisplayObject* prev, engine::DisplayObject* next, int index,
                         int n);

}  // namespace activities::paint
