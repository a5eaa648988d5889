#pragma once
// The stars of a traced shape and the rules a stroke sample follows over them, shared by
// letter tracing and word tracing. No drawing here: the scenes copy each star's alpha to
// its image after every sample.
//
// A sample hits a star inside a box of ±kHitBox on both axes, edges included. Stars light
// only in order: the next star (the one after the last lit) lights when it is hit, and
// the stars after it are dimmed again by their distance to it. A sample that does not hit
// the next star marks every star it hits as passed. The trace is done either when the last
// star lights (in order) or when every star is passed (coverage).
//
// Letters and words differ in two places, given by the policy: whether a sample that hit
// the next star goes on to mark stars as passed (words) or ends there (letters), and
// whether lighting the last star also marks it passed (words).

#include <cstddef>
#include <vector>

namespace activities {

struct TrailPolicy {
  bool passAfterHittingNext = false;
  bool lastLitCountsAsPassed = false;
};

inline constexpr TrailPolicy kLetterTrail{false, false};
inline constexpr TrailPolicy kWordTrail{true, true};

enum class TrailOutcome { None, Lit, DoneInOrder, DoneByCoverage };

struct TrailStar {
  double x = 0, y = 0;
  double alpha = 0;
  bool isTouched = false;
  int letter = 1;  // which letter of a word the star belongs to (1 in letter tracing)
  bool isLit() const { return alpha == 1.0; }
};

class StarTrail {
 public:
  static constexpr double kHitBox = 20;

  // Starting alpha of the star numbered n (from 1): 0.5 for the first, then 0.4 − 0.05 n,
  // never below 0.05.
  static double startingAlpha(int n);

  explicit StarTrail(TrailPolicy policy = kLetterTrail) : policy_(policy) {}

  void clear();
  // Appends a star with its starting alpha for the given number.
  void add(double x, double y, int number, int letter = 1);

  // Tests one stroke sample. After DoneInOrder or DoneByCoverage the trail stays as it is;
  // the caller stops sending samples.
  TrailOutcome check(double x, double y);

  const std::vector<TrailStar>& stars() const { return stars_; }
  std::size_t size() const { return stars_.size(); }
  // Number of the last star lit in order; 0 when none is lit.
  std::size_t lastLit() const { return lastLit_; }
  bool isLastLit() const { return !stars_.empty() && stars_.back().isLit(); }
  bool allTouched() const;
  // Stars of one letter, and of those the ones passed.
  std::size_t countOf(int letter) const;
  std::size_t touchedOf(int letter) const;

  static bool hits(const TrailStar& star, double x, double y);

 private:
  TrailPolicy policy_;
  std::vector<TrailStar> stars_;
  std::size_t lastLit_ = 0;
};

}  // namespace activities
