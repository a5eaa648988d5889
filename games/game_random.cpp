/*
 * Answers a random choice with a number from lo..hi, both ends included: an installed script is
 * asked first, and app.random() serves when there is no script or it gives nothing. A scripted
 * answer takes no number from the generator, so the unscripted draws after it receive numbers from
 * earlier in the seed's sequence. While recording is on, the outcome of either path is kept in
 * call order.
 */
#include "games/game_random.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "shell/app.h"

namespace games {

const char* drawName(Draw what) {
  switch (what) {
    case Draw::Question:
      return "question";
    case Draw::Tick:
      return "tick";
    case Draw::LookAlike:
      return "look-alike";
    case Draw::OtherName:
      return "other name";
    case Draw::ItemVariant:
      return "item variant";
    case Draw::StartX:
      return "start x";
    case Draw::StartY:
      return "start y";
    case Draw::StarImage:
      return "star image";
    case Draw::StarX:
      return "star x";
    case Draw::StarTime:
      return "star time";
    case Draw::StarTurn:
      return "star turn";
    case Draw::FlightStart:
      return "flight start";
    case Draw::FlightEnd:
      return "flight end";
    case Draw::House:
      return "house";
    case Draw::Child:
      return "child";
    case Draw::LaunchX:
      return "launch x";
    case Draw::LaunchA:
      return "launch a";
    case Draw::LaunchB:
      return "launch b";
    case Draw::LaunchSign:
      return "launch sign";
    case Draw::Number:
      return "number";
    case Draw::Balloon:
      return "balloon";
    case Draw::Word:
      return "word";
    case Draw::PlayMode:
      return "play mode";
    case Draw::OpenSlot:
      return "open slot";
    case Draw::Distractor:
      return "distractor";
  }
  return "?";
}

int GameRandom::draw(Draw what, std::int64_t lo, std::int64_t hi) {
  // Bounds may come reversed: 360 and 322 are drawn as 322..360, and script and record see them in
  // that order.
  if (hi < lo) std::swap(lo, hi);
  std::int64_t value = 0;
  std::optional<std::int64_t> scripted;
  if (script_) scripted = script_(what, lo, hi);
  if (scripted) {
    value = *scripted;
    if (value < lo || value > hi) {
      engine::logLine(std::string("random script: ") + drawName(what) + " answered " +
                      std::to_string(value) + " outside " + std::to_string(lo) + ".." +
                      std::to_string(hi));
      // An answer of 9 to a draw from 1..5 becomes 5, so a caller that uses it as a position stays
      // in bounds.
      value = std::clamp(value, lo, hi);
    }
  } else {
    value = app_.random().range(lo, hi);
  }
  if (recording_) records_.push_back({what, lo, hi, value});
  return static_cast<int>(value);
}

}  // namespace games
