#pragma once
// Word tracing, the scene "word_write": a word of up to four letters from the word file
// `wordType` names, laid out from the alphabet files and shrunk to fit three or four. One
// row of stars runs through all its letters; each letter fills and says its sound when
// all its own stars have been passed, in any order; the word finishes like a letter (in
// order: applause and the stars rise away; by covering: the "right" voice, the stars
// vanish). The word says itself when it shows and its picture drops in below it.
//
// Each letter has its own masked group, made for the word and dropped when it is cleared;
// the letter images take the strokes. Ink goes into the group of the letter whose box
// holds the sample (the last such letter), or stays unclipped on the screen.

#include <vector>

#include "activities/write/star_path_files.h"
#include "activities/write/star_trail.h"
#include "activities/write/trace_ink.h"
#include "games/game_scene.h"

namespace activities {

class WordWriteScene : public games::GameScene {
 public:
  static constexpr double kRowY = 312;

  struct Letter {
    LetterEntry entry;  // name, image, mask, alphabetSound and points
    engine::GroupPtr group, ink;
    engine::ImagePtr image;
    engine::DisplayPtr fill;
    engine::SoundPtr sound;
    double x = 0, y = 0, w = 0, h = 0;  // centre and natural size
    bool isComplete = false;
  };

  explicit WordWriteScene(shell::App& app);

  // The word scale for a number of letters (1 for a word without letters).
  static double wordScale(std::size_t letters);

  // For tests and the harness.
  std::size_t index() const { return index_; }
  const std::vector<WordEntry>& words() const { return words_; }
  double scale() const { return scale_; }
  const std::vector<Letter>& letters() const { return letters_; }
  const StarTrail& trail() const { return trail_; }
  const std::vector<engine::ImagePtr>& starImages() const { return stars_; }
  const engine::ImagePtr& picture() const { return picture_; }
  const engine::GroupPtr& strayInk() const { return strayInk_; }
  bool isFinished() const { return finished_; }
  bool takesStrokes() const { return takesStrokes_; }

 private:
  void onBuild() override;
  void onCleanUp() override;

  // The letter entry of that name, capitals first; entries without image or mask count
  // as missing.
  std::optional<LetterEntry> lookUpLetter(const std::string& name) const;
  void showWord();
  void createWordStars();
  void checkWordStar(double x, double y);
  void checkLetters();
  void completeLetter(std::size_t i);
  void stopDrawing();
  void clearWord();
  void updateWordArrows();
  void step(int by);
  void scheduleStop();
  void swell(Letter& letter);

  bool onStroke(engine::TouchEvent& e);
  engine::Group& inkFor(engine::Point at);
  engine::ImagePtr makeButton(const char* image, const char* name, double x, double y, double scale,
                              std::function<void()> onPress);
  void track(engine::TransitionHandle t) { pending_.push_back(t); }

  std::vector<WordEntry> words_;
  std::size_t index_ = 1;
  double scale_ = 1;
  std::vector<Letter> letters_;
  StarTrail trail_{kWordTrail};
  TraceStroke stroke_;
  bool finished_ = false;
  bool takesStrokes_ = false;

  engine::ImagePtr prev_, next_, picture_;
  engine::GroupPtr strayInk_;
  std::vector<engine::ImagePtr> stars_;
  engine::SoundPtr wordSound_, clapping_, right_;
  engine::TimerHandle stopTimer_, flyTimer_;
  std::vector<engine::TransitionHandle> pending_;
};

}  // namespace activities
