#pragma once
// Which objects a touch at a point reaches, topmost first.
//
// Rules: an object hidden with isVisible false (itself or any parent) takes no touches;
// alpha does not matter (0.001, and even 0, still take them: invisible veils rely on it).
// Only objects with a listener of the asked kind are listed; the others let touches
// through. A shape, image or text is hit inside its box. A group is hit inside the box of
// its visible children, so an empty group has no area. A clipping container is hit inside
// its own box, and its children only there.

#include <vector>

#include "engine/display/group.h"

namespace engine {

// Wheel: objects that take the wheel or touches (one that takes touches covers what lies
// beneath it from the wheel too).
enum class HitKind { Touch, Tap, Wheel };

std::vector<DisplayPtr> hitTest(const Group& root, Point content, HitKind kind);

// Content-space bounds of what a group shows: its visible children only.
Bounds visibleContentBounds(const DisplayObject& object);

}  // namespace engine
