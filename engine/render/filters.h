#pragma once
// Image filters, computed on the CPU from decoded picture data. Each returns a new picture
// of the same size; edges repeat the nearest pixel.
//
//  - Blur(radius): Gaussian blur of standard deviation radius / 2, made of three box
//    blurs per axis whose variances add up to it, on premultiplied colour. Radius in pixels
//    here; a Filter on an image gives it in content units of the image's natural size.
//  - Sobel: edge image. Per colour channel, the 3 × 3 Sobel gradients
//    gx = [-1 0 1; -2 0 2; -1 0 1] and gy its transpose, on straight colour in 0..1; the
//    channel becomes min(1, sqrt(gx² + gy²)). Flat areas turn black, edges light up in
//    their own colours. Alpha is kept.
//  - Emboss(intensity): grey relief. With L the mean of r, g and b, the grey is
//    0.5 + 4 × intensity × (L(x + 1, y + 1) − L(x − 1, y − 1)), clamped to 0..1: flat areas
//    are mid grey, edges facing down-right light up, those facing up-left darken. At
//    intensity 0.2 a full black-to-white step reaches 0.5 ± 0.8 (clamped), a soft edge of
//    0.1 gives 0.5 ± 0.08. Alpha is kept.

#include "engine/display/types.h"
#include "engine/render/pixels.h"

namespace engine {

Pixels blurPixels(const Pixels& in, double radius);
Pixels sobelPixels(const Pixels& in);
Pixels embossPixels(const Pixels& in, double intensity);
// Applies a filter; `pixelsPerUnit` converts a blur radius given in content units.
Pixels applyFilter(const Pixels& in, const Filter& filter, double pixelsPerUnit = 1);

}  // namespace engine
