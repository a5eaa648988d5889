/*
 * Turns a premultiplied picture into a new one of the same size, with applyFilter choosing the
 * routine by the filter's kind. Blur works on the stored bytes, one channel at a time, through
 * repeated box passes. Sobel and emboss first split the picture into straight colour planes,
 * compute from neighbouring pixels there, and multiply by alpha again when writing. Nothing is
 * kept between calls.
 */
#include "engine/render/filters.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Straight colour and alpha of every pixel, as floats in 0..1.
struct Planes {
  int w = 0, h = 0;
  std::vector<float> r, g, b, a;
  float lum(int x, int y) const {
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    const std::size_t i = static_cast<std::size_t>(y) * w + x;
    return (r[i] + g[i] + b[i]) / 3;
  }
};

Planes straight(const Pixels& in) {
  Planes p;
  p.w = in.width;
  p.h = in.height;
  const std::size_t n = static_cast<std::size_t>(p.w) * p.h;
  p.r.resize(n), p.g.resize(n), p.b.resize(n), p.a.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* q = &in.rgba[i * 4];
    const float a = q[3] / 255.f;
    p.a[i] = a;
    // 255 × a is the alpha byte again, so a colour byte of 64 under alpha 128 becomes 0.5. Fully
    // transparent pixels become black, which avoids a division by zero.
    const float inv = a > 0 ? 1 / (255.f * a) : 0;
    p.r[i] = std::min(1.f, q[0] * inv);
    p.g[i] = std::min(1.f, q[1] * inv);
    p.b[i] = std::min(1.f, q[2] * inv);
  }
  return p;
}

std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

// One pass of a box blur of width 2 r + 1 along rows (or columns), edges repeated.
void boxPass(std::vector<float>& data, std::vector<float>& tmp, int w, int h, int r,
             bool horizontal) {
  const int len = horizontal ? w : h, lines = horizontal ? h : w;
  // Distance between neighbours in the array: 1 along a row, the picture's width down a column, so
  // one loop serves both axes.
  const std::size_t step = horizontal ? 1 : static_cast<std::size_t>(w);
  const float inv = 1.f / static_cast<float>(2 * r + 1);
  tmp.resize(static_cast<std::size_t>(len));
  for (int line = 0; line < lines; ++line) {
    const std::size_t base =
        horizontal ? static_cast<std::size_t>(line) * w : static_cast<std::size_t>(line);
    auto at = [&](int i) {
      return data[base + static_cast<std::size_t>(std::clamp(i, 0, len - 1)) * step];
    };
    // The sum covers 2 r + 1 samples and slides by adding one and dropping one, so a step costs
    // the same whatever r is. With r = 1, the row 0 0 3 0 becomes 0 1 1 1.
    float sum = 0;
    for (int i = -r; i <= r; ++i) sum += at(i);
    for (int i = 0; i < len; ++i) {
      // Results wait in tmp because at() still has to read unblurred values up to r behind i.
      tmp[static_cast<std::size_t>(i)] = sum * inv;
      sum += at(i + r + 1) - at(i - r);
    }
    for (int i = 0; i < len; ++i)
      data[base + static_cast<std::size_t>(i) * step] = tmp[static_cast<std::size_t>(i)];
  }
}

// Radii of three box blurs whose combined variance matches a Gaussian of sigma.
std::vector<int> boxRadii(double sigma) {
  const int n = 3;
  const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
  int wl = static_cast<int>(std::floor(ideal));
  // Widths must be odd to centre on a pixel. For sigma 2 the ideal is 4.12, so wl is 3 and wu 5; m
  // is 1.5, mi rounds to 2, and the radii are 1, 1 and 2.
  if (wl % 2 == 0) --wl;
  const int wu = wl + 2;
  const double m = (12 * sigma * sigma - n * wl * wl - 4.0 * n * wl - 3.0 * n) / (-4.0 * wl - 4);
  const int mi = static_cast<int>(std::lround(m));
  std::vector<int> radii;
  for (int i = 0; i < n; ++i) radii.push_back(((i < mi) ? wl : wu) / 2);
  return radii;
}

}  // namespace

Pixels blurPixels(const Pixels& in, double radius) {
  if (in.empty() || radius <= 0) return in;
  const int w = in.width, h = in.height;
  const std::size_t n = static_cast<std::size_t>(w) * h;
  const auto radii = boxRadii(radius / 2);
  Pixels out(w, h);
  std::vector<float> plane(n), tmp;
  // Premultiplied channels blur without dark fringes at transparent edges.
  for (int ch = 0; ch < 4; ++ch) {
    for (std::size_t i = 0; i < n; ++i) plane[i] = in.rgba[i * 4 + ch] / 255.f;
    for (int r : radii) {
      // Radius 0 is a box one pixel wide, which changes nothing; a very small sigma gives three of
      // these.
      if (r <= 0) continue;
      boxPass(plane, tmp, w, h, r, true);
      boxPass(plane, tmp, w, h, r, false);
    }
    for (std::size_t i = 0; i < n; ++i) out.rgba[i * 4 + ch] = toByte(plane[i]);
  }
  return out;
}

Pixels sobelPixels(const Pixels& in) {
  if (in.empty()) return in;
  const Planes p = straight(in);
  const int w = p.w, h = p.h;
  Pixels out(w, h);
  auto sample = [&](const std::vector<float>& c, int x, int y) {
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return c[static_cast<std::size_t>(y) * w + x];
  };
  const std::vector<float>* channels[3] = {&p.r, &p.g, &p.b};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      const float a = p.a[i];
      std::uint8_t* q = out.at(x, y);
      for (int ch = 0; ch < 3; ++ch) {
        const auto& c = *channels[ch];
        // Right column minus left, the middle row counting double. A full black-to-white step
        // gives 4, which is capped to 1 below.
        const float gx = -sample(c, x - 1, y - 1) - 2 * sample(c, x - 1, y) -
                         sample(c, x - 1, y + 1) + sample(c, x + 1, y - 1) +
                         2 * sample(c, x + 1, y) + sample(c, x + 1, y + 1);
        const float gy = -sample(c, x - 1, y - 1) - 2 * sample(c, x, y - 1) -
                         sample(c, x + 1, y - 1) + sample(c, x - 1, y + 1) +
                         2 * sample(c, x, y + 1) + sample(c, x + 1, y + 1);
        q[ch] = toByte(std::min(1.f, std::sqrt(gx * gx + gy * gy)) * a);
      }
      q[3] = toByte(a);
    }
  }
  return out;
}

Pixels embossPixels(const Pixels& in, double intensity) {
  if (in.empty()) return in;
  const Planes p = straight(in);
  const int w = p.w, h = p.h;
  Pixels out(w, h);
  const float k = static_cast<float>(4 * intensity);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float a = p.a[static_cast<std::size_t>(y) * w + x];
      // lum() clamps its coordinates, so x + 1 and y - 1 may lie outside the picture. A negative
      // intensity swaps the lit and dark sides.
      const float grey =
          std::clamp(0.5f + k * (p.lum(x + 1, y + 1) - p.lum(x - 1, y - 1)), 0.f, 1.f);
      std::uint8_t* q = out.at(x, y);
      q[0] = q[1] = q[2] = toByte(grey * a);
      q[3] = toByte(a);
    }
  }
  return out;
}

Pixels applyFilter(const Pixels& in, const Filter& filter, double pixelsPerUnit) {
  switch (filter.kind) {
    case Filter::Kind::Blur:
      // Only blur depends on scale: intensity 3 at 2 pixels per unit is a radius of 6, so a sigma
      // of 3.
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
