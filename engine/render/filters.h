#pragma once
// Image filters, computed on the CPU from decoded picture data. Each returns a new picture
// of the same size; edges repeat the nearest pixel.
//
//  - Blur(radius): Gaussian blur with standard deviation radius / 2, cut off at the radius
//    (three passes of box blurs of matching variance, per axis). Radius in pixels.
//  - Sobel: edge image. Per colour channel, the 3 × 3 Sobel gradients
//    gx = [-1 0 1; -2 0 2; -1 0 1] and gy its transpose, on straight colour in 0..1; the
//    channel becomes min(1, sqrt(gx² + gy²)). Flat areas turn black, edges light up in
//    their own colours. Alpha is kept.
//  - Emboss(intensity): grey relief lit from the top left. With L the mean of r, g and b,
//    the grey is 0.5 + intensity × 4 × (L(x + 1, y + 1) − L(x − 1, y − 1)), clamped to
//    0..1. Flat areas are mid grey; intensity 1 saturates at a quarter-step edge, 0.2 gives
//    a soft relief. Alpha is kept.

#include "engine/display/types.h"
#include "engine/render/pixels.h"

namespace engine {

Pixels blurPixels(const Pixels& in, double radius);
Pixels sobelPixels(const Pixels& in);
Pixels embossPixels(const Pixels& in, double intensity);
// Applies a filter; `pixelsPerUnit` converts a blur radius given in content units.
Pixels applyFilter(const Pixels& in, const Filter& filter, double pixelsPerUnit = 1);

}  // namespace engine
