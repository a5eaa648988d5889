/*
 * Follows one touch at a time and hands out a piece of ink for each of its moves; the caller
 * passes the piece to addInk(), which draws it.
 */
#include "activities/write/trace_ink.h"

namespace activities {

std::optional<InkPiece> TraceStroke::follow(const engine::TouchEvent& e) {
  switch (e.phase) {
    case engine::TouchPhase::Began:
      // A second finger's press takes the stroke over: the first one's moves then lay no ink.
      begin(e);
      break;
    case engine::TouchPhase::Moved:
      if (continues(e)) {
        const InkPiece piece{last, {e.x, e.y}};
        last = piece.to;
        return piece;
      }
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      if (e.id == touch) reset();
      break;
  }
  return std::nullopt;
}

void addInk(engine::Stage& stage, engine::Group& into, engine::Point from, engine::Point to,
            double scale) {
  auto dot = stage.newCircle(&into, to.x, to.y, kInkRadius * scale);
  dot->fill = engine::Paint::solid(kTraceInk);
  auto line = stage.newLine(&into, from, to);
  line->color = kTraceInk;
  line->strokeWidth = kInkWidth * scale;
}

}  // namespace activities
