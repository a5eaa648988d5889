#pragma once
// The spelling game: a picture and its word; letter bubbles bouncing in the field; each tapped
// letter flies into its slot of the row at the top; a full row is praised, then spelled out
// (each letter sounds while its bubble pops, then the word). The three variants (learn,
// practice, test) are this scene with their own slots, distractors and rules.
//
// Draws, in the order they happen (see game_random.h): a new word's pool position (theme
// lists only); practice's play mode; per letter bubble its launch (bouncing_field.h); then
// per distractor its letter (until not in the word) and its launch; then practice's open
// positions (random1, random2); the star shower's.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "games/game_scene.h"
#include "games/spell/bouncing_field.h"
#include "games/spell/voice_chain.h"
#include "games/spell/word_lists.h"
#include "games/star_shower.h"

namespace games::spell {

// What the spelling game keeps while the app runs (one per App): the star list and, per
// variant, whether the child has found the picture's replay.
struct SpellMemory {
  explicit SpellMemory(shell::App&) {}
  StarShower stars;
  std::map<std::string, bool> hintUsed;
};

class SpellScene : public GameScene {
 public:
  static constexpr double kBubbleRadius = 40;
  static constexpr double kRowY = 120;
  static constexpr double kSlotScale = 0.7;
  static constexpr double kPictureX = 512, kPictureY = 442;
  static constexpr double kGreatMs = 700, kApplauseMs = 500;
  static constexpr double kPerfectSpellOutMs = 5000, kPlainSpellOutMs = 1500;
  static constexpr double kFlyMs = 500, kPopMs = 400;

  static constexpr StarShowerSettings kStars{.count = 50, .highestX = 900, .spin = false};

  enum class Phase { Prompting, Playing, Complete, SpellingOut, Done };

  struct Bubble {
    engine::ImagePtr image;
    char letter = 'a';
    int index = 0;  // position in the word (or the list) at first, the slot's number once placed
    bool isTouched = false;
    bool distractor = false;
    engine::SoundPtr snd;  // set when placed: a placed bubble tapped again says its letter
  };

  static double slotX(int k) { return 100 + 55.0 * (k - 1); }

  // Read by tests, the harness and the benchmark.
  Phase phase() const { return phase_; }
  const std::string& word() const { return word_; }
  const WordList& list() const { return *list_; }
  const std::vector<std::string>& pool() const { return pool_; }
  bool isPerfect() const { return perfect_; }
  int placedCount() const { return placed_; }
  const std::vector<engine::ImagePtr>& slots() const { return slots_; }
  const std::vector<Bubble>& bubbles() const { return bubbles_; }
  // The bubble that fills slot k (1-based), or none.
  const Bubble* bubbleInSlot(int k) const;
  const engine::ImagePtr& picture() const { return picture_; }
  bool isPictureReplayReady() const { return pictureReady_; }
  const engine::ImagePtr& hint() const { return hint_; }
  const engine::ImagePtr& nextButton() const { return next_; }
  const engine::SoundPtr& wordSound() const { return wordSound_; }
  BouncingField* field() const { return field_.get(); }
  const StarShower& stars() const { return memory_.stars; }
  bool hintUsed() const { return memory_.hintUsed[variant_]; }
  bool isSpellOutPending() const { return spellChain_.isPending(); }
  // The benchmark's busiest moment: the stars over a long word's bouncing bubbles.
  void dropStarsForBench() { memory_.stars.start(*this, random(), kStars); }

 protected:
  SpellScene(shell::App& app, std::string variantName);

  // Hooks of the variants, in the order play calls them.
  virtual std::string slotImage(char letter) const = 0;
  virtual void buildExtras() {}                   // the build, before the first word
  virtual void beforeWord() {}                    // newWord, before the picture shows
  virtual void afterBubbles() {}                  // the word's bubbles are in the field
  virtual bool takesTap() const { return true; }  // an unplaced word bubble may be placed
  // The slot (0-based) a tapped letter goes to, or none; and whether the tap keeps the
  // perfect flag.
  virtual std::optional<std::size_t> slotFor(char letter) const;
  virtual bool keepsPerfect(char letter) const = 0;
  virtual void onRowFull();  // learn and practice: great or good, then the spell-out
  virtual void beforeSpellOut() {}
  virtual void replaySpellOut() { spellOut(); }
  virtual void clearExtras() {}              // next button and exit: the variant's own objects
  virtual void showPlayButtons(bool shown);  // next and menu (test: retry too)

  // For the variants.
  // A bubble of the letter launched into the field; addBubble also puts it in the word's
  // list, where taps place it.
  engine::ImagePtr makeBubble(char letter);
  void addBubble(char letter, int index, bool distractor);
  void touchHandlerFor(const engine::ImagePtr& image, std::function<void()> act);
  void spellOut();
  struct SpellStep {
    char letter;
    engine::ImagePtr image;  // pops as its letter sounds
  };
  void runSpellOut(std::vector<SpellStep> steps);
  void celebratePerfect(const std::function<void()>& atGreat);
  void startSpellOutIn(double ms);
  std::optional<std::size_t> leftmostEmptySlot() const;
  char distractorLetter();
  const engine::SoundPtr& letterSound(char letter) const;
  void placeInSlot(Bubble& bubble, std::size_t bubbleIndex, std::size_t slot, bool fly);
  void setPhase(Phase p) { phase_ = p; }
  bool nextShown() const { return next_ && next_->isVisible; }

  std::vector<Bubble> bubbles_;
  std::vector<std::optional<std::size_t>> slotBubble_;  // slot -> its bubble in bubbles_
  std::vector<engine::ImagePtr> slots_;
  std::string word_;
  int placed_ = 0;
  bool perfect_ = true;
  std::unique_ptr<BouncingField> field_;
  VoiceChain spellChain_;
  engine::ImagePtr picture_;
  engine::TimerHandle celebration_, spellOutTimer_;
  SpellMemory& memory_;

 private:
  void onBuild() final;
  void onCleanUp() final;

  void newWord();
  void showPicture();
  void buildSlotRow();
  void promptWord();
  void createLetterBubbles();
  void tapBubble(std::size_t i);
  void placeLetter(std::size_t i, std::size_t slot);
  void finishSpellOut();
  void tapPicture();
  void clearWordBubbles();

  std::string variant_;
  const WordList* list_ = nullptr;
  std::vector<std::string> pool_;
  Phase phase_ = Phase::Prompting;
  bool pictureReady_ = false;
  engine::ImagePtr background_, strip_, next_, hint_;
  engine::SoundPtr spellVoice_, wordSound_;
  std::array<engine::SoundPtr, 26> letterSounds_{};
};

}  // namespace games::spell
