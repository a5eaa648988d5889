#pragma once
// What decides an object's pixels, apart from where it is drawn, and the area it paints.
// Shared by the rasteriser (which textures can be reused) and damage tracking (what
// changed). Internal to the renderer.

#include <string>
#include <vector>

#include "engine/display/display_object.h"

namespace engine {

// Everything about a shape or text that changes its pixels, apart from where it is drawn
// and (for text) its colour: numbers in `k`, strings in `s`.
void shapeKey(const DisplayObject& o, std::vector<double>& k, std::string& s);

// The area an object paints in its own space (children included for groups).
Bounds drawBounds(const DisplayObject& o);

}  // namespace engine
