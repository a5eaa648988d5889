#pragma once
// Finger ink of the tracing scenes: on each move sample a filled circle on the point and a
// line from the last point, in yellow. The circle is the round joint between lines.
//
// A stroke belongs to the touch that pressed it: moves of another touch never continue it,
// so a finger that slides on from elsewhere cannot draw a line from a stale point.

#include <cstdint>
#include <optional>

#include "engine/display/stage.h"

namespace activities {

inline constexpr engine::Color kTraceInk{1, 252.0f / 255.0f, 0, 1};
inline constexpr double kInkRadius = 25;
inline constexpr double kInkWidth = 50;

struct InkPiece {
  engine::Point from, to;
};

struct TraceStroke {
  bool isBegan = false;
  engine::Point last;
  std::int64_t touch = 0;

  void begin(const engine::TouchEvent& e) {
    isBegan = true;
    last = {e.x, e.y};
    touch = e.id;
  }
  bool continues(const engine::TouchEvent& e) const { return isBegan && e.id == touch; }
  void reset() { *this = {}; }

  // One phase of a touch on the letter: a press begins the stroke; a move of its touch
  // answers the piece of ink to lay and goes on from there; its end or cancel ends it.
  std::optional<InkPiece> follow(const engine::TouchEvent& e);
};

// Circle and line at `scale` (word letters are shrunk) into `into`.
void addInk(engine::Stage& stage, engine::Group& into, engine::Point from, engine::Point to,
            double scale = 1);

}  // namespace activities
