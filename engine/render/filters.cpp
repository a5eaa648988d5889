#include "engine/render/filters.h"

namespace engine {

Pixels blurPixels(const Pixels& in, double) {
  return in;
}
Pixels sobelPixels(const Pixels& in) {
  return in;
}
Pixels embossPixels(const Pixels& in, double) {
  return in;
}

Pixels applyFilter(const Pixels& in, const Filter& filter, double pixelsPerUnit) {
  switch (filter.kind) {
    case Filter::Kind::Blur:
      return blurPixels(in, filter.intensity * pixelsPerUnit);
    case Filter::Kind::Sobel:
      return sobelPixels(in);
    case Filter::Kind::Emboss:
      return embossPixels(in, filter.intensity);
    case Filter::Kind::None:
      break;
  }
  return in;
}

}  // namespace engine
