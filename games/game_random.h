#pragma once
// The games' random draws, each named by what it decides, so a test can script the ones it
// cares about and leave the rest to the app's seeded generator.
//
// Every draw is one call to app.random().range(lo, hi) unless a script answers it. The order
// of draws is fixed (see the list in game_random.cpp's header comment and the report of each
// game), so the same seed always plays the same game.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace shell {
class App;
}

namespace games {

enum class Draw {
  Question,     // position in the question pool, 1..pool size
  Tick,         // spawner tick, 1..5 (1 makes a right item)
  LookAlike,    // distractor kind, 1..3 (2 takes the look-alike)
  OtherName,    // position in the item list, drawn until it differs from the question
  ItemVariant,  // picture variant of one catch item (balloon colour 1..3)
  StartX,       // start point of a rising catch item
  StartY,       // start point of a catch item that flies right
  StarImage,    // 1..4
  StarX,        // 100..highest x
  StarTime,     // 1800..2300 ms
  StarTurn,     // 360..800 degrees (spinning showers only)
  FlightStart,  // celebration frames' start height, 200..400
  FlightEnd,    // and end height, 50..300
  House,        // shapes scene: house picture 1..2
  Child,        // shapes scene: child picture 1..2
  // The bouncing field and the games that use it.
  LaunchX,       // start x of a body, 200..900
  LaunchA,       // horizontal speed, 50..100
  LaunchB,       // vertical speed, 50..100
  LaunchSign,    // 1..2 (2 launches left and up)
  Number,        // counting: position in the number pool
  Balloon,       // counting: balloon picture 1..10
  Word,          // spelling: position in the word pool (theme lists)
  PlayMode,      // spelling practice: play mode 1..13
  OpenSlot,      // spelling practice: a position left open by random1/random2
  Distractor,    // spelling: a distractor letter, 1..26, drawn until not in the word
};

const char* drawName(Draw what);

class GameRandom {
 public:
  // Answers a draw, or nothing to leave it to the seeded generator. An answer outside
  // [lo, hi] is a fault of the script: it is logged and brought into the range.
  using Script =
      std::function<std::optional<std::int64_t>(Draw what, std::int64_t lo, std::int64_t hi)>;
  struct Record {
    Draw what;
    std::int64_t lo, hi, value;
  };

  explicit GameRandom(shell::App& app) : app_(app) {}

  int draw(Draw what, std::int64_t lo, std::int64_t hi);

  void setScript(Script script) { script_ = std::move(script); }
  // Every draw since recording was switched on (tests read the order from it).
  void record(bool on) {
    recording_ = on;
    records_.clear();
  }
  const std::vector<Record>& records() const { return records_; }

 private:
  shell::App& app_;
  Script script_;
  bool recording_ = false;
  std::vector<Record> records_;
};

}  // namespace games
