#pragma once
// An off-screen drawing surface of a fixed size in content units that keeps what is drawn
// into it. Objects drawn into it are kept, in order, as its record, so the renderer can
// draw it again from scratch when its surface is lost (for example after a resume).
// Drawn objects are placed in the canvas's own space: (0, 0) is the canvas centre.

#include <memory>
#include <vector>

#include "engine/display/display_object.h"

namespace engine {

class Canvas : public DisplayObject {
 public:
  static std::shared_ptr<Canvas> make(double w, double h) {
    auto c = std::shared_ptr<Canvas>(new Canvas());
    c->boxWidth_ = w;
    c->boxHeight_ = h;
    return c;
  }

  // Adds an object to the record; it shows after the next invalidate().
  void draw(const DisplayPtr& object);
  // Draws what was added since the last invalidate().
  void invalidate();
  // Empties the record and the surface.
  void clear();
  // Asks for the whole record to be drawn again (what a lost surface needs).
  void redrawAll();

  const std::vector<DisplayPtr>& record() const { return record_; }
  // Record entries [0, drawnCount) are on the surface; entries up to committedCount() are
  // due to be drawn. The renderer updates drawnCount.
  std::size_t committedCount() const { return committed_; }
  std::size_t drawnCount = 0;
  // Changes whenever what the canvas shows may change (drawing committed, cleared, redrawn).
  std::uint64_t version() const { return version_; }
  bool needsFullRedraw = true;

  double width() const override { return boxWidth_; }
  double height() const override { return boxHeight_; }

 private:
  Canvas() : DisplayObject(Kind::Canvas) {}
  double boxWidth_ = 0, boxHeight_ = 0;
  std::vector<DisplayPtr> record_;
  std::size_t committed_ = 0;
  std::uint64_t version_ = 1;
};

}  // namespace engine
