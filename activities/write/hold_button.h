#pragma once
// The buttons of the tracing scenes: a press acts at once and keeps the finger's touch
// until it lifts, wherever it lifts; `onLift` runs then.

#include <functional>

#include "engine/display/image.h"
#include "engine/input/input.h"

namespace activities {

// Names and scales `button` and makes it act so; a null button stays null.
engine::ImagePtr holdButton(engine::ImagePtr button, engine::Input& input, const char* name,
                            double scale, std::function<void()> onPress,
                            std::function<void()> onLift);

}  // namespace activities
