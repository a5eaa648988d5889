/*
 * Scales pictures to fit the play area and hides the arrows at the list ends.
 */
#include "activities/paint/picture_lists.h"

#include <algorithm>

namespace activities::paint {

double fitScale(double w, double h) {
  // A picture without a size keeps scale 1, avoiding division by zero.
  if (w <= 0 || h <= 0) return 1;
  return std::min(750.0 / w, 450.0 / h);
}

void updatePictureArrows(engine::DisplayObject* prev, engine::DisplayObject* next, int index,
                         int n) {
  if (prev) prev->isVisible = n > 1 && index > 1;
  if (next) next->isVisible = n > 1 && index < n;
}

}  // namespace activities::paint
