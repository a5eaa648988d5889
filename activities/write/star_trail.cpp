/*
 * Decides what a stroke sample does to the stars. It keeps two separate records: alpha, where
 * exactly 1 means lit in order, and isTouched, which coverage and the per-letter counts read.
 * Stars must be added in tracing order, since a star's place in the list decides when it can
 * light, and clear() must come before a new shape.
 */
#include "activities/write/star_trail.h"

#include <algorithm>
#include <cmath>

namespace activities {

namespace {

// One step gives 0.35, and from seven steps on it stays at 0.05.
double dimmed(int steps) {
  return std::max(0.05, 0.4 - 0.05 * steps);
}

}  // namespace

double StarTrail::startingAlpha(int n) {
  return n == 1 ? 0.5 : dimmed(n);
}

void StarTrail::clear() {
  stars_.clear();
  lastLit_ = 0;
}

void StarTrail::add(double x, double y, int number, int letter) {
  stars_.push_back(
      {.x = x, .y = y, .alpha = startingAlpha(number), .isTouched = false, .letter = letter});
}

bool StarTrail::hits(const TrailStar& star, double x, double y) {
  return std::abs(x - star.x) <= kHitBox && std::abs(y - star.y) <= kHitBox;
}

bool StarTrail::allTouched() const {
  return std::all_of(stars_.begin(), stars_.end(), [](const auto& s) { return s.isTouched; });
}

std::size_t StarTrail::countOf(int letter) const {
  return static_cast<std::size_t>(std::count_if(stars_.begin(), stars_.end(),
                                                [&](const auto& s) { return s.letter == letter; }));
}

std::size_t StarTrail::touchedOf(int letter) const {
  return static_cast<std::size_t>(std::count_if(stars_.begin(), stars_.end(), [&](const auto& s) {
    return s.letter == letter && s.isTouched;
  }));
}

TrailOutcome StarTrail::check(double x, double y) {
  // allTouched() is true for an empty list, so without this an empty trail would count as done.
  if (stars_.empty()) return TrailOutcome::None;
  // With 3 stars and all lit, `next` stays 3 rather than running past the end.
  const std::size_t next = std::min(lastLit_ + 1, stars_.size());  // 1-based
  TrailStar& candidate = stars_[next - 1];
  TrailOutcome outcome = TrailOutcome::None;
  if (hits(candidate, x, y)) {
    const bool previousLit = next == 1 || stars_[next - 2].isLit();
    if (!candidate.isLit() && previousLit) {
      candidate.alpha = 1;
      lastLit_ = next;
      outcome = TrailOutcome::Lit;
      // Lighting the first star leaves the others at their starting alpha.
      if (next > 1)
        for (std::size_t d = 1; next - 1 + d < stars_.size(); ++d)
          stars_[next - 1 + d].alpha = dimmed(static_cast<int>(d));
      if (next == stars_.size()) {
        // The return below skips the marking loop, so the last star is marked here.
        if (policy_.lastLitCountsAsPassed) candidate.isTouched = true;
        return TrailOutcome::DoneInOrder;
      }
    }
    if (!policy_.passAfterHittingNext) return outcome;
  }
  for (auto& s : stars_)
    if (hits(s, x, y)) s.isTouched = true;
  if (allTouched()) return TrailOutcome::DoneByCoverage;
  return outcome;
}

}  // namespace activities
