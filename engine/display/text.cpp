/*
 * Measures a label on demand and reuses the size until its text or style changes.
 */
#include "engine/display/text.h"

namespace engine {

Size Text::measured() const {
  if (!measuredOnce_ || cachedText_ != text.get() || !(cachedStyle_ == style.get())) {
    cachedText_ = text;
    cachedStyle_ = style;
    // Without a measurer the size is zero by zero.
    cachedSize_ = measurer_ ? measurer_(cachedText_, cachedStyle_) : Size{};
    measuredOnce_ = true;
  }
  return cachedSize_;
}

}  // namespace engine
