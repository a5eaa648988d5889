#pragma once
// Touch events as display objects and listeners see them, in content units.

#include <cstdint>

namespace engine {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  double x = 0, y = 0;            // current point
  double xStart = 0, yStart = 0;  // where the finger went down
  std::int64_t id = 0;            // unique while the finger is down
  double timeMs = 0;
  DisplayObject* target = nullptr;  // the object the event is delivered to
};

// The mouse wheel turned over a point.
struct WheelEvent {
  double x = 0, y = 0;
  double dy = 0;  // clicks, positive away from the user (to see what lies above)
  DisplayObject* target = nullptr;
};

struct TapEvent {
  double x = 0, y = 0;
  int numTaps = 1;
  DisplayObject* target = nullptr;
};

}  // namespace engine
