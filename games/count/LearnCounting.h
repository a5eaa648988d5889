#pragma once
// The counting game: a number from 1 to 10 and that many balloons bouncing in the field;
// each touch counts one balloon, which flies up into the count row; a complete count is
// praised, then the row is counted again aloud while each balloon pops.
//
// Draws, in the order they happen (see game_random.h): a new number's pool position; then
// per balloon its picture 1..10 and its launch (bouncing_field.h); the star shower's.

#include <array>
#include <memory>
#include <vector>

#include "games/game_scene.h"
#include "games/spell/bouncing_field.h"
#include "games/spell/voice_chain.h"
#include "games/star_shower.h"

namespace games::count {

// What the game keeps from visit to visit (one per App).
struct CountingMemory {
  explicit CountingMemory(shell::App&) {}
  StarShower stars;
};

class LearnCounting : public GameScene {
 public:
  static constexpr int kHighest = 10;
  static constexpr double kBalloonRadius = 50;
  static constexpr double kRowY = 120;
  static constexpr double kRowScale = 0.65;
  static constexpr double kNumberX = 852, kNumberY = 452;
  static constexpr double kGreatMs = 700, kApplauseMs = 500, kRecountMs = 5000;

  static constexpr StarShowerSettings kStars{.count = 50, .highestX = 900, .spin = false};

  enum class Phase { Prompting, Counting, Complete, Recounting, Done };

  struct Balloon {
    engine::ImagePtr image;
    bool isTouched = false;
    int snd = 0;  // the count at which it was touched
  };

  explicit LearnCounting(shell::App& app);

  // Read by tests and the benchmark.
  Phase phase() const { return phase_; }
  int number() const { return number_; }
  int count() const { return count_; }
  const std::vector<int>& pool() const { return pool_; }
  const std::vector<Balloon>& balloons() const { return balloons_; }
  const engine::ImagePtr& numberImage() const { return numberImage_; }
  const engine::ImagePtr& nextButton() const { return next_; }
  const engine::ImagePtr& wellDone() const { return wellDone_; }
  BouncingField* field() const { return field_.get(); }
  const StarShower& stars() const { return memory_.stars; }
  bool isRecountPending() const { return recountChain_.isPending(); }
  static double rowX(int count) { return 40 + 65.0 * count; }
  // The benchmark's busiest moment: the celebration's stars over ten bouncing balloons.
  void dropStarsForBench() { memory_.stars.start(*this, random(), kStars); }

 private:
  void onBuild() override;
  void onCleanUp() override;

  void newNumber();
  void promptNumber();
  void createBalloons();
  void touchBalloon(std::size_t i);
  void countBalloon(std::size_t i);
  void startCelebration();
  void recount();
  void recountStep(int k);
  void clearBalloons();
  void showButtons(bool shown);
  bool menuShown() const { return menuShown_; }

  CountingMemory& memory_;
  std::unique_ptr<BouncingField> field_;
  VoiceChain recountChain_;
  Phase phase_ = Phase::Prompting;
  std::vector<int> pool_;
  int number_ = 0, count_ = 0;
  bool menuShown_ = true;
  std::vector<Balloon> balloons_;
  engine::ImagePtr background_, strip_, next_, wellDone_, numberImage_;
  engine::SoundPtr instruction_;
  std::array<engine::SoundPtr, kHighest + 1> numberSounds_{};  // [1] .. [10]
  engine::TimerHandle celebration_, recountTimer_;
};

}  // namespace games::count
