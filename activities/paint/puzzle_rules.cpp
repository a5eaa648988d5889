/*
 * Works out where the quarters belong, start and rest, how far a piece may be dragged and when it
 * counts as placed.
 */
#include "activities/paint/puzzle_rules.h"

#include <algorithm>

namespace activities::paint {

engine::Point quarterCentre(int i, double fw, double fh) {
  const double dx = (i == 2 || i == 4) ? fw / 4 : -fw / 4;
  const double dy = (i == 3 || i == 4) ? fh / 4 : -fh / 4;
  return {kPlayCentre.x + dx, kPlayCentre.y + dy};
}

namespace {
bool spansMeet(double aLow, double aHigh, double bLow, double bHigh) {
  // Only the middle halves count: two spans of length 100 meet while at most 50 apart.
  const double aLen = aHigh - aLow, bLen = bHigh - bLow;
  const double aIn0 = aLow + aLen / 4, aIn1 = aHigh - aLen / 4;
  const double bIn0 = bLow + bLen / 4, bIn1 = bHigh - bLen / 4;
  return (bIn0 >= aIn0 && bIn0 <= aIn1) || (aIn0 >= bIn0 && aIn0 <= bIn1);
}
}  // namespace

bool isInnerOverlap(const engine::Bounds& a, const engine::Bounds& b) {
  if (a.empty() || b.empty()) return false;
  return spansMeet(a.xMin, a.xMax, b.xMin, b.xMax) && spansMeet(a.yMin, a.yMax, b.yMin, b.yMax);
}

engine::Point clampPieceCentre(engine::Point c, double hw, double hh) {
  // With hw = 187.5, x stays between -87.5 and 1111.5, so a piece can leave the area until only
  // its edge touches it.
  return {std::clamp(c.x, 100 - hw, 924 + hw), std::clamp(c.y, 100 - hh, 584 + hh)};
}

engine::Point pieceStart(int i) {
  return {1024.0 - 300.0 * (i - 1), -300};
}
engine::Point pieceRest(int i) {
  return {412.0 + 50.0 * i, 272.0 + 40.0 * i};
}

}  // namespace activities::paint
