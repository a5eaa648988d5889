#pragma once
// A colour as the choosers hand it back: red, green, blue and alpha, each 0 to 1.

namespace activities {

struct Rgba {
  double r = 1, g = 0, b = 0, a = 1;
  bool operator==(const Rgba&) const = default;
};

}  // namespace activities
