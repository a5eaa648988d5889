#pragma once
// An image that shows one frame of a sprite sheet at a time and steps through named
// sequences on the engine clock (driven by SpriteAnimator).
//
// A sequence plays `count` frames from `start` in `timeMs`, `loopCount` times (0: for
// ever), then stays on its last frame. A sprite is an ordinary display object otherwise:
// it can be hidden, moved between groups and shown again later, and keeps its place in
// its sequence meanwhile. Time keeps running while it is hidden.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/display/image.h"
#include "engine/sprite/sprite_sheet.h"

namespace engine {

class Clock;

struct SpriteSequence {
  std::string name;
  int start = 1;  // first frame, 1-based in the sheet
  int count = 1;
  double timeMs = 1000;  // one pass through the frames
  int loopCount = 0;     // passes; 0 loops for ever
};

class Sprite final : public Image {
 public:
  // Needs at least one sequence; the first one is set (paused on its first frame).
  static Result<std::shared_ptr<Sprite>> make(const SpriteSheet& sheet,
                                              std::vector<SpriteSequence> sequences,
                                              const Clock& clock);

  // Shows the sequence's first frame, paused.
  Status setSequence(const std::string& name);
  // Goes on from where it stood; a sequence that has run out starts over.
  void play();
  void pause();
  void show() { isVisible = true; }
  void hide() { isVisible = false; }

  bool isPlaying() const { return playing_; }
  const std::string& sequence() const { return seq().name; }
  int frame() const { return frame_; }  // 1-based within the sequence
  const SpriteSheet& sheet() const { return sheet_; }

  // Brings the frame up to the clock.
  void update();

 private:
  Sprite(const SpriteSheet& sheet, std::vector<SpriteSequence> sequences, const Clock& clock);
  const SpriteSequence& seq() const { return sequences_[current_]; }
  double elapsedMs() const;
  void showFrame(int frame);

  SpriteSheet sheet_;
  std::vector<SpriteSequence> sequences_;
  const Clock& clock_;
  std::size_t current_ = 0;
  bool playing_ = false;
  double startedMs_ = 0;   // clock time the current run began, less the time played before
  double pausedAtMs_ = 0;  // elapsed time when paused
  int frame_ = 1;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
