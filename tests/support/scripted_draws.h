#pragma once
// Scripted draws for the games' random source: a fixed value, a sequence or a function per
// kind of draw; the kinds left out, and a function answering nothing, go to the seed.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "games/game_random.h"

namespace testing_support {

class ScriptedDraws {
 public:
  using Answer = std::function<std::optional<std::int64_t>(std::int64_t lo, std::int64_t hi)>;

  // Answers `random`'s draws from the script from now on, and has it record them.
  void attach(games::GameRandom& random) {
    random.setScript([this](games::Draw what, std::int64_t lo, std::int64_t hi) {
      return answer(what, lo, hi);
    });
    random.record(true);
  }

  void always(games::Draw what, std::int64_t value) {
    script[what] = [value](std::int64_t, std::int64_t) { return value; };
  }
  // The values in turn, then `then` (nothing: the seed) for every later draw.
  void sequence(games::Draw what, std::vector<std::int64_t> values,
                std::optional<std::int64_t> then = {}) {
    auto next = std::make_shared<std::size_t>(0);
    script[what] = [values, then, next](std::int64_t, std::int64_t) -> std::optional<std::int64_t> {
      if (*next < values.size()) return values[(*next)++];
      return then;
    };
  }
  std::optional<std::int64_t> answer(games::Draw what, std::int64_t lo, std::int64_t hi) {
    auto it = script.find(what);
    if (it == script.end()) return std::nullopt;
    return it->second(lo, hi);
  }

  std::map<games::Draw, Answer> script;
};

}  // namespace testing_support
