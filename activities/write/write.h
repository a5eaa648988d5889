#pragma once
// Letter tracing, the scene "write": one capital letter, small letter or digit at a time
// from the star-path file `writeType` names. Yellow ink follows the finger inside the
// letter's mask; stars light only in order; the letter finishes in order (applause, the
// stars fly away) or by covering every star (the "right" voice, the stars vanish), and
// either way fills and swells once. The picture beside it says the letter's sound a
// second after it shows, and again when pressed. Arrows step without wrapping; clear
// starts the letter afresh; the menu button goes back to the Write menu.
//
// The letter group (image, ink and fill, clipped by the mask) is made once and kept for
// the run; its image takes the strokes, so a touch counts where it falls on the letter.

#include <vector>

#include "activities/write/star_path_files.h"
#include "activities/write/star_trail.h"
#include "activities/write/trace_ink.h"
#include "games/game_scene.h"

namespace activities {

class WriteScene : public games::GameScene {
 public:
  static constexpr double kLetterX = 412, kLetterY = 342;

  explicit WriteScene(shell::App& app);

  // For tests and the harness.
  std::size_t index() const { return index_; }
  const std::vector<LetterEntry>& entries() const { return entries_; }
  const StarTrail& trail() const { return trail_; }
  const std::vector<engine::ImagePtr>& starImages() const { return stars_; }
  const engine::GroupPtr& letterGroup() const { return group_; }
  const engine::ImagePtr& letterImage() const { return image_; }
  const engine::GroupPtr& ink() const { return ink_; }
  const engine::DisplayPtr& fill() const { return fill_; }
  const engine::ImagePtr& picture() const { return picture_; }
  bool takesStrokes() const { return takesStrokes_; }

 private:
  void onBuild() override;
  void onCleanUp() override;

  void showLetter();
  void createStars();
  void checkStar(double x, double y);
  void finishLetter();
  void clearLetter();
  void updateLetterArrows();
  void step(int by);

  bool onStroke(engine::TouchEvent& e);
  engine::ImagePtr makeButton(const char* image, const char* name, double x, double y, double scale,
                              std::function<void()> onPress);
  void track(engine::TransitionHandle t) { pending_.push_back(t); }

  std::vector<LetterEntry> entries_;
  std::size_t index_ = 1;
  StarTrail trail_{kLetterTrail};
  TraceStroke stroke_;
  bool takesStrokes_ = false;

  engine::GroupPtr group_;  // kept for the run
  engine::ImagePtr image_, picture_, prev_, next_;
  engine::GroupPtr ink_;
  engine::DisplayPtr fill_;
  std::vector<engine::ImagePtr> stars_;
  engine::SoundPtr letterSound_, clapping_, right_;
  engine::TimerHandle soundTimer_, flyTimer_;
  std::vector<engine::TransitionHandle> pending_;
};

}  // namespace activities
