#include "activities/write/trace_ink.h"

namespace activities {

void addInk(engine::Stage& stage, engine::Group& into, engine::Point from, engine::Point to,
            double scale) {
  auto dot = stage.newCircle(&into, to.x, to.y, kInkRadius * scale);
  dot->fill = engine::Paint::solid(kTraceInk);
  auto line = stage.newLine(&into, from, to);
  line->color = kTraceInk;
  line->strokeWidth = kInkWidth * scale;
}

}  // namespace activities
