/*
 * Turns random draws into the full motion of one star: image, start, end, scale, spin and timing.
 * planStar() picks what both bursts share, then hands the half-filled StarMotion to one of three
 * helpers, which read its start values and fill in the rest. With a seeded generator the order of
 * draws is part of the result, so adding or swapping a draw changes what follows.
 */
#include "activities/paint/star_bursts.h"

#include <cmath>

namespace activities::paint {

namespace {

// A whole number in [lo, hi]; fractional ends are cut first.
double draw(engine::Random& r, double lo, double hi) {
  return static_cast<double>(r.range(lo, hi));
}

void burstOne(engine::Random& r, StarMotion& m, double f) {
  m.endX = r.range(1, 2) == 1 ? draw(r, m.startX, m.startX + 80) : draw(r, m.startX - 80, m.startX);
  const double dy = draw(r, 2, 100);
  m.endY = r.range(1, 2) == 1 ? m.startY + dy : m.startY - dy;
  m.endScale = f;
  m.rotation = draw(r, 0, 460);
  m.time = draw(r, 700, 2000);
  m.delay = draw(r, 0, 100);
}

// Big stars of burst two: they pull back, then fly off to one of six corners.
void burstTwoBig(engine::Random& r, StarMotion& m, double f) {
  struct Branch {
    int weight;  // in eighths
    int sx, sy, turn;
    bool keepsScale;
  };
  static constexpr Branch kBranches[] = {
      {2, +1, +1, +1, false}, {2, -1, +1, -1, false}, {1, -1, -1, +1, false},
      {1, +1, -1, -1, false}, {1, +1, +1, +1, true},  {1, -1, +1, -1, true},
  };
  const double dx = draw(r, 100, 500), dy = draw(r, 2, 400), a = draw(r, 0, 960);
  int pick = static_cast<int>(r.range(1, 8));
  const Branch* b = &kBranches[0];
  // Walks the weights, which add up to 8: a pick of 6 loses 2 and 2, then 1 for the third branch,
  // and the remaining 1 takes the fourth.
  for (const Branch& candidate : kBranches) {
    b = &candidate;
    if (pick <= candidate.weight) break;
    pick -= candidate.weight;
  }
  m.endX = m.startX + b->sx * dx;
  m.endY = m.startY + b->sy * dy;
  m.rotation = b->turn * a;
  m.keepsScale = b->keepsScale;
  m.endScale = b->keepsScale ? m.startScale : f;
  m.time = b->keepsScale ? draw(r, 900, 1800) : draw(r, 700, 1800);
  m.delay = draw(r, 600, 1000);
  m.easing = engine::Easing::InBack;
}

// Small stars of burst two drift right.
void burstTwoSmall(engine::Random& r, StarMotion& m, double f) {
  m.endX = draw(r, m.startX, 924);
  const double a = draw(r, 0, 960);
  m.rotation = r.range(1, 2) == 1 ? a : -a;
  m.time = draw(r, 500, 1800);
  m.delay = draw(r, 300, 800);
  const int pick = static_cast<int>(r.range(1, 4));
  if (pick <= 2) {
    m.endY = m.startY + draw(r, 2, 100);
    m.endScale = f;
  } else if (pick == 3) {
    m.endY = m.startY - draw(r, 2, 100);
    m.endScale = f;
  } else {
    m.endY = m.startY + draw(r, 2, 60);
    m.keepsScale = true;
    m.endScale = m.startScale;
  }
}

}  // namespace

StarMotion planStar(engine::Random& r, Burst burst, const engine::Bounds& picture) {
  StarMotion m;
  m.image = static_cast<int>(r.range(1, 4));
  // Rounding inwards keeps the start inside the picture: an xMin of 10.4 gives 11, where plain
  // cutting would give 10.
  m.startX = draw(r, std::ceil(picture.xMin), std::floor(picture.xMax));
  m.startY = draw(r, std::ceil(picture.yMin), std::floor(picture.yMax));
  m.startScale = r.range(1, 2) == 1 ? 0.5 : 0.2;
  // An end scale from 0.1 to 2.0 in steps of a tenth; a draw of 13 gives 1.3.
  const double f = draw(r, 1, 20) / 10;
  if (burst == Burst::One)
    burstOne(r, m, f);
  else if (m.startScale == 0.5)
    burstTwoBig(r, m, f);
  else
    burstTwoSmall(r, m, f);
  return m;
}

}  // namespace activities::paint
