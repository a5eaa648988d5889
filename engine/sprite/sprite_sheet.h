#pragma once
// Frames of one size cut from one image, numbered from 1 left to right, then top to
// bottom (a strip is one row).

#include <string>

#include "engine/core/base_dir.h"
#include "engine/core/result.h"
#include "engine/display/types.h"

namespace engine {

class Stage;

struct SpriteSheet {
  std::string path;  // resolved file path
  Size imageSize;    // in file pixels
  double frameWidth = 0, frameHeight = 0;
  int frameCount = 0;

  // `frameCount` 0 takes every whole frame the image holds.
  static Result<SpriteSheet> load(const Stage& stage, const std::string& path, double frameWidth,
                                  double frameHeight, int frameCount = 0,
                                  BaseDir base = BaseDir::Resource);

  int columns() const;
  // The file pixels of frame n (1-based).
  Bounds frameRect(int n) const;
};

}  // namespace engine
