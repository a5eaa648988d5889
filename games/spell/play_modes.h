#pragma once
// The practice variant's play modes: which letters of a word are in place before the child
// starts. Positions are 1-based, as the modes are told.

#include <array>
#include <functional>
#include <string_view>
#include <vector>

namespace games::spell {

enum class PlayMode {
  Random1 = 1,
  Random2,
  First,
  First2,
  Last,
  Last2,
  FirstAndLastInvisible,
  FirstAndLastVisible,
  Center1,
  Center2,
  Alternate,
  Alternate2,
  All,
};

struct PlayModeInfo {
  PlayMode mode;
  std::string_view name;
  int leastLength;  // a shorter word gets nothing filled in advance
};

constexpr int kPlayModes = 13;
const std::array<PlayModeInfo, kPlayModes>& playModes();
const PlayModeInfo& playModeInfo(PlayMode mode);

// Draws a position 1..n for the random modes (the second draw is repeated until it differs
// from the first).
using PositionDraw = std::function<int(int n)>;

// For each position 1..n (index 0..n-1), whether the mode fills it in advance.
std::vector<bool> prefilledPositions(PlayMode mode, int n, const PositionDraw& draw);

}  // namespace games::spell
