#pragma once
// The puzzle's geometry: where the quarters belong, the snap test, the drag clamp and the
// fly-in path. Pure functions, so they are tested without a screen.

#include "engine/display/types.h"

namespace activities::paint {

inline constexpr engine::Point kPlayCentre{512, 372};

// Centre of quarter i (1 top left, 2 top right, 3 bottom left, 4 bottom right) of a picture
// fitted at fw × fh on the play area.
engine::Point quarterCentre(int i, double fw, double fh);

// The snap test: on each axis a box's inner span is its middle half; two boxes overlap when
// their inner spans meet on both axes (ends count). An empty box never overlaps.
bool isInnerOverlap(const engine::Bounds& a, const engine::Bounds& b);

// Keeps part of a dragged piece of half size (hw, hh) on screen: its right edge never left
// of x = 100, its left edge never right of x = 924, its bottom edge never above y = 100 and
// its top edge never below y = 584.
engine::Point clampPieceCentre(engine::Point centre, double hw, double hh);

// Piece i starts above the top edge and flies to its place near the centre.
engine::Point pieceStart(int i);
engine::Point pieceRest(int i);

}  // namespace activities::paint
