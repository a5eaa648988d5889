/*
 * Cuts one image into equal frames: load() resolves the path, probes the image size through the
 * Stage and checks that the frames fit, and frameRect() later uses columns() to turn a frame
 * number into file-pixel bounds.
 */
#include "engine/sprite/sprite_sheet.h"

#include <algorithm>
#include <cmath>

#include "engine/display/stage.h"

namespace engine {

Result<SpriteSheet> SpriteSheet::load(const Stage& stage, const std::string& path,
                                      double frameWidth, double frameHeight, int frameCount,
                                      BaseDir base) {
  // Negated so that a NaN size fails too.
  if (!(frameWidth > 0 && frameHeight > 0)) return Error{"sprite frames need a size: " + path};
  auto resolved = stage.resolvePath(path, base);
  if (!resolved) return Error{resolved.error()};
  auto size = stage.probeImage(*resolved);
  if (!size) return Error{size.error()};

  SpriteSheet sheet{*resolved, *size, frameWidth, frameHeight, 0};
  const int cols = sheet.columns();
  // The 1e-9 keeps a quotient that rounding left just under a whole number from losing a row.
  const int rows = static_cast<int>(std::floor(size->height / frameHeight + 1e-9));
  const int fits = cols * rows;
  if (fits == 0) return Error{"sprite frames are larger than the image: " + path};
  if (frameCount > fits)
    return Error{path + " holds " + std::to_string(fits) + " frames, not " +
                 std::to_string(frameCount)};
  sheet.frameCount = frameCount > 0 ? frameCount : fits;
  return sheet;
}

int SpriteSheet::columns() const {
  return frameWidth > 0 ? static_cast<int>(std::floor(imageSize.width / frameWidth + 1e-9)) : 0;
}

Bounds SpriteSheet::frameRect(int n) const {
  const int cols = std::max(1, columns());
  const int i = n - 1;
  // With 4 columns, n = 6 gives i = 5: column 1, row 1.
  const double x = (i % cols) * frameWidth, y = (i / cols) * frameHeight;
  return {x, y, x + frameWidth, y + frameHeight};
}

}  // namespace engine
