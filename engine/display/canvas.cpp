/*
 * Tracks how much of the record is due for drawing, and bumps version_ together with the display
 * generation.
 */
#include "engine/display/canvas.h"

namespace engine {

void Canvas::draw(const DisplayPtr& object) {
  if (object) record_.push_back(object);
}

void Canvas::invalidate() {
  // With 3 entries recorded and 3 committed, nothing is bumped.
  if (committed_ != record_.size()) {
    committed_ = record_.size();
    ++version_;
    markDisplayChanged();
  }
}

void Canvas::clear() {
  record_.clear();
  committed_ = 0;
  drawnCount = 0;
  needsFullRedraw = true;
  ++version_;
  markDisplayChanged();
}

void Canvas::redrawAll() {
  needsFullRedraw = true;
  ++version_;
  markDisplayChanged();
}

}  // namespace engine
