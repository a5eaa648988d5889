/*
 * Holds the table of play modes and turns a mode and a word length into a list of filled
 * positions. Most modes fill a range and then open the gaps the child must close. Randomness comes
 * in through the draw callback, so the other modes give the same result each time.
 */
#include "games/spell/play_modes.h"

namespace games::spell {

const std::array<PlayModeInfo, kPlayModes>& playModes() {
  // Rows must stay in the order of the enum, since playModeInfo looks a mode up by its value minus
  // 1.
  static const std::array<PlayModeInfo, kPlayModes> modes = {{
      {PlayMode::Random1, "random1", 2},
      {PlayMode::Random2, "random2", 3},
      {PlayMode::First, "first", 2},
      {PlayMode::First2, "first2", 3},
      {PlayMode::Last, "last", 2},
      {PlayMode::Last2, "last2", 3},
      {PlayMode::FirstAndLastInvisible, "firstnlastinvisible", 3},
      {PlayMode::FirstAndLastVisible, "firstnlastvisible", 3},
      {PlayMode::Center1, "center1", 3},
      {PlayMode::Center2, "center2", 4},
      {PlayMode::Alternate, "alternate", 2},
      {PlayMode::Alternate2, "alternate2", 2},
      {PlayMode::All, "all", 0},
  }};
  return modes;
}

const PlayModeInfo& playModeInfo(PlayMode mode) {
  return playModes()[static_cast<std::size_t>(mode) - 1];
}

std::vector<bool> prefilledPositions(PlayMode mode, int n, const PositionDraw& draw) {
  std::vector<bool> filled(static_cast<std::size_t>(n), false);
  // The least length also protects the code below: Random2 needs two different positions to finish
  // its loop, and Center2 needs m + 1 to exist.
  if (n < playModeInfo(mode).leastLength || mode == PlayMode::All) return filled;
  auto fill = [&](int from, int to) {  // 1-based, inclusive
    for (int p = from; p <= to; ++p) filled[static_cast<std::size_t>(p - 1)] = true;
  };
  auto open = [&](int p) { filled[static_cast<std::size_t>(p - 1)] = false; };
  // 5 letters give 3, the middle one; 4 letters give 2, so Center2 opens 2 and 3.
  const int m = (n + 1) / 2;  // n / 2 rounded up
  switch (mode) {
    case PlayMode::Random1:
      fill(1, n);
      open(draw(n));
      break;
    case PlayMode::Random2: {
      fill(1, n);
      const int a = draw(n);
      int b = draw(n);
      while (b == a) b = draw(n);
      open(a);
      open(b);
      break;
    }
    case PlayMode::First:
      fill(2, n);
      break;
    case PlayMode::First2:
      // For 3 letters this fills position 3 alone.
      fill(3, n);
      break;
    case PlayMode::Last:
      fill(1, n - 1);
      break;
    case PlayMode::Last2:
      fill(1, n - 2);
      break;
    case PlayMode::FirstAndLastInvisible:
      fill(2, n - 1);
      break;
    case PlayMode::FirstAndLastVisible:
      fill(1, 1);
      fill(n, n);
      break;
    case PlayMode::Center1:
      fill(1, n);
      open(m);
      break;
    case PlayMode::Center2:
      fill(1, n);
      open(m);
      open(m + 1);
      break;
    case PlayMode::Alternate:
      // With 5 letters this fills 1, 3 and 5, and Alternate2 fills 2 and 4.
      for (int p = 1; p <= n; p += 2) fill(p, p);
      break;
    case PlayMode::Alternate2:
      for (int p = 2; p <= n; p += 2) fill(p, p);
      break;
    case PlayMode::All:
      break;
  }
  return filled;
}

}  // namespace games::spell
