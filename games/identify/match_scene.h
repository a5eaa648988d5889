#pragma once
// The match game: a question names one item, catch items move across the screen, and six
// touches of the asked item win the question. Each of the five Identify scenes is this game
// with its own MatchConfig and a few hooks for its figures, decor and celebration.
//
// Draws, in the order they happen (see game_random.h):
//   build: the scene's own draws for its figures (shapes: house, then child).
//   askQuestion: the scene's own draws before the pick (shapes: house, then child), then
//     the position in the pool.
//   each spawner tick: tick 1..5, then the item it makes.
//   making an item (only when a slot is free): for a distractor the look-alike draw (scenes
//     with a table) and the other-name draws; then the picture variant (digits); then the
//     start point.
//   the win: the star shower draws one star at a time, every 30 ms (star_shower.h); the
//     flight of the letter scenes draws its start height, then its end height, at once.

#include <array>
#include <string>
#include <vector>

#include "engine/sprite/sprite.h"
#include "games/game_scene.h"
#include "games/identify/match_config.h"
#include "games/star_shower.h"

namespace games::identify {

// What a match scene keeps from visit to visit (one per scene and App).
struct MatchMemory {
  int wrongStreak = 0;
  int sinceRight = 1;
  StarShower stars;
};

class MatchMemories {
 public:
  explicit MatchMemories(shell::App&) {}
  MatchMemory& of(const std::string& scene) { return memories_[scene]; }

 private:
  std::map<std::string, MatchMemory> memories_;
};

enum class PromptKind { Info, Wrong, Reminder };

class MatchScene : public GameScene {
 public:
  static constexpr int kSlots = 20;
  static constexpr int kWinScore = 6;
  static constexpr double kReminderMs = 10000;
  static constexpr double kCelebrationMs = 6000;
  static constexpr int kWrongLimit = 4;
  static constexpr int kForcedAfter = 5;

  enum class Phase { Prompting, Playing, Celebrating };

  // Read by tests and the harness.
  const MatchConfig& config() const { return config_; }
  Phase phase() const { return phase_; }
  const std::string& question() const { return question_; }
  const std::vector<std::string>& pool() const { return pool_; }
  int score() const { return score_; }
  const MatchMemory& memory() const { return memory_; }
  const std::array<engine::ImagePtr, kSlots>& slots() const { return slots_; }
  const engine::ImagePtr& questionImage() const { return questionImage_; }
  const engine::ImagePtr& flyingCopy() const { return copy_; }
  const std::array<engine::ImagePtr, 6>& markers() const { return markers_; }
  const engine::ImagePtr& board() const { return board_; }
  const engine::SpritePtr& burst() const { return burst_; }
  bool isReminderRunning() const;
  bool isSpawnerRunning() const;
  const engine::SoundPtr& nameSound() const { return nameSound_; }
  // The benchmark's busiest moment: a win's star shower over a running stream.
  void dropStarsForBench() { starShower(); }

 protected:
  MatchScene(shell::App& app, MatchConfig config);

  std::string imagePath(const std::string& name) const { return config_.folder() + name; }
  engine::ImagePtr newSceneImage(const std::string& name, double x = 0, double y = 0) {
    return newImage(imagePath(name), x, y);
  }
  // Places an image with its bottom edge `above` units above the screen's bottom edge
  // (negative: below it).
  static void standOnBottom(engine::Image& image, double above);
  void endCelebration();

 private:
  // Per-scene steps, in the order the build and play call them.
  virtual void buildFigures() {}      // after the background: celebration images, decor, figures
  virtual void buildLate() {}         // after the voices and the burst: sprites, decor timers
  virtual void beforePick() {}        // a new question, before its name is picked
  virtual void afterPick() {}         // after the name left the pool
  virtual void afterPromptStart() {}  // the question's prompt has started
  virtual void onInfoPromptEnd() {}   // the question's prompt ended: the stream starts
  virtual void afterSpawn() {}        // a catch item was made
  virtual void startShow() = 0;       // the win's show; may end the celebration itself
  virtual bool showEndsItself() const { return false; }
  virtual void endShow() {}      // the show is over, before the next question
  virtual void onExitScene() {}  // exit: the scene's own sprites and timers

  void onBuild() final { buildMatchScene(); }
  void onCleanUp() final { cleanUpMatchScene(); }
  void buildMatchScene();
  void cleanUpMatchScene();

  void refillPool();
  void askQuestion();
  void playPrompt(PromptKind kind);
  bool onQuestionTouch(engine::TouchEvent& e);
  void startCatchStream();
  void spawnerTick();
  void spawnRightItem();
  void spawnDistractor();
  void spawnItem(bool right);
  std::string pickLookAlike();
  std::string randomOtherName();
  std::string distractorName();
  void sweepItems();
  bool onItemTouch(engine::TouchEvent& e);
  void showBurst(double x, double y);
  void showFlyingCopy(const std::string& name, double x, double y, bool right);
  void updateScoreMarkers();
  void makeMarkers(const std::string& image);
  void starShower();
  void startCelebration();
  void removeAllItems();

  MatchConfig config_;
  MatchMemory& memory_;
  Phase phase_ = Phase::Prompting;
  std::vector<std::string> pool_;
  std::string question_;
  engine::ImagePtr background_, questionImage_, copy_, board_;
  engine::SoundPtr nameSound_, popSound_, instruction_;
  int score_ = 0;
  std::array<engine::ImagePtr, kSlots> slots_{};
  std::array<engine::ImagePtr, 6> markers_{};
  engine::SpritePtr burst_;
  engine::TimerHandle reminder_, spawner_, burstHide_, celebrationTimer_;
};

}  // namespace games::identify
