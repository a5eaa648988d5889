/*
 * Shows one frame of a sheet by moving the image's source rectangle, with the frame worked out
 * from elapsed clock time and not counted up, so a late update() lands on the right one. While
 * playing, elapsed time is the clock less startedMs_; while stopped it is pausedAtMs_. play() and
 * pause() convert between the two.
 */
#include "engine/sprite/sprite.h"

#include <cmath>

#include "engine/core/clock.h"

namespace engine {

Result<std::shared_ptr<Sprite>> Sprite::make(const SpriteSheet& sheet,
                                             std::vector<SpriteSequence> sequences,
                                             const Clock& clock) {
  if (sequences.empty()) return Error{"a sprite needs a sequence: " + sheet.path};
  for (const auto& s : sequences) {
    // With 6 frames in the sheet, start 3 and count 4 end on frame 6 and pass; count 5 would end
    // on 7.
    if (s.start < 1 || s.count < 1 || s.start + s.count - 1 > sheet.frameCount)
      return Error{"sequence " + s.name + " runs past the frames of " + sheet.path};
    // Written as a negated test so that NaN is refused as well.
    if (!(s.timeMs > 0)) return Error{"sequence " + s.name + " needs a time"};
    if (s.loopCount < 0) return Error{"sequence " + s.name + " has a negative loop count"};
  }
  return std::shared_ptr<Sprite>(new Sprite(sheet, std::move(sequences), clock));
}

Sprite::Sprite(const SpriteSheet& sheet, std::vector<SpriteSequence> sequences, const Clock& clock)
    : Image(Kind::Image, sheet.path, sheet.imageSize),
      sheet_(sheet),
      sequences_(std::move(sequences)),
      clock_(clock) {
  // The box is one frame in size, while Image was given the size of the whole sheet.
  boxWidth = sheet.frameWidth;
  boxHeight = sheet.frameHeight;
  showFrame(1);
}

Status Sprite::setSequence(const std::string& name) {
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    if (sequences_[i].name == name) {
      current_ = i;
      playing_ = false;
      pausedAtMs_ = 0;
      showFrame(1);
      return Status::success();
    }
  }
  return Error{"no sprite sequence " + name};
}

void Sprite::play() {
  if (playing_) return;
  const SpriteSequence& s = seq();
  // A finished sequence stands on its last frame; playing again starts it over.
  if (s.loopCount > 0 && pausedAtMs_ >= s.timeMs * s.loopCount - 1e-6) pausedAtMs_ = 0;
  // Back-dates the start: resuming at clock 5000 after 200 ms played gives 4800, so elapsed time
  // goes on from 200.
  startedMs_ = clock_.nowMs() - pausedAtMs_;
  playing_ = true;
  update();
}

void Sprite::pause() {
  if (!playing_) return;
  // A run that ended since the last frame is finished here first, so it stops on its last frame.
  update();
  if (!playing_) return;  // it had just run out
  pausedAtMs_ = elapsedMs();
  playing_ = false;
}

double Sprite::elapsedMs() const {
  return playing_ ? clock_.nowMs() - startedMs_ : pausedAtMs_;
}

void Sprite::update() {
  if (!playing_) return;
  const SpriteSequence& s = seq();
  const double elapsed = elapsedMs();
  if (s.loopCount > 0 && elapsed >= s.timeMs * s.loopCount - 1e-6) {
    playing_ = false;
    // The full length is stored because play() compares against it to decide on starting over.
    pausedAtMs_ = s.timeMs * s.loopCount;
    showFrame(s.count);
    return;
  }
  // Frames of 1000/60 ms do not add up exactly; allow for the rounding.
  const double frameMs = s.timeMs / s.count;
  // With 6 frames in 700 ms a frame lasts about 116.67 ms: 250 ms gives index 2, so frame 3, and
  // 800 ms gives index 6, which wraps to frame 1.
  const auto index = static_cast<long long>(std::floor(elapsed / frameMs + 1e-6));
  showFrame(static_cast<int>(index % s.count) + 1);
}

void Sprite::showFrame(int frame) {
  frame_ = frame;
  // Both numbers are 1-based, hence the -1: frame 2 of a sequence starting at 3 is sheet frame 4.
  const Bounds r = sheet_.frameRect(seq().start + frame - 1);
  srcX = r.xMin;
  srcY = r.yMin;
  srcW = r.width();
  srcH = r.height();
}

}  // namespace engine
