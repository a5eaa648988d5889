#pragma once
// Which parts of the screen a frame must repaint. Each frame it walks the stage as the
// renderer will draw it and keeps, per drawn object, the device rectangle it covers and a
// hash of everything that decides its pixels (transform, alpha, blend, content, place in
// the drawing order). An object whose hash or rectangle changed damages both its old and
// its new rectangle; one no longer drawn (removed, hidden, transparent) damages its old one.
//
// Units: a masked group, a rotated clipping container and a canvas are tracked whole; a
// group that only grows damages just the children appended since the last frame.
// Internal to the renderer.

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/render/geometry.h"

namespace engine {

class Group;

class DamageTracker {
 public:
  // Rectangles are merged while there are more than this many.
  static constexpr std::size_t kMaxRects = 4;

  // The damaged rectangles of this frame inside `screen`, merged where they overlap; the
  // whole screen after reset(). `toDevice` maps the root's parent space to device pixels.
  std::vector<IRect> collect(const DisplayObject& root, const Matrix& toDevice, IRect screen);
  // Forgets every rectangle: the next frame repaints the whole screen.
  void reset();
  // The object was drawn from a texture of another scale; the next frame redraws it.
  void markUnsettled(const DisplayObject& o) { unsettled_.insert(&o); }

  // Whether everything the last collect() found changed is marked as decor.
  bool decorOnly() const { return decorOnly_; }

  // Adds a rectangle to a list, merging it with those it overlaps, at most kMaxRects.
  static void addRect(std::vector<IRect>& rects, IRect r);

 private:
  struct Record {
    IRect rect;
    std::uint64_t hash = 0;
    std::uint64_t seen = 0;
    bool decor = false;
    std::vector<const DisplayObject*> kids;  // groups that only grow
  };

  void walk(const DisplayObject& o, const Matrix& parent, double parentAlpha, const IRect& clip,
            std::uint64_t stack, bool decor);
  void walkLayer(const Group& g, const Matrix& m, const IRect& clip, std::uint64_t hash,
                 bool decor);
  void note(const DisplayObject& o, IRect rect, std::uint64_t hash, bool decor);
  void damage(const IRect& r, bool decor);

  std::unordered_map<const DisplayObject*, Record> records_;
  std::unordered_set<const DisplayObject*> unsettled_;
  std::vector<IRect> damage_;
  IRect screen_;
  std::uint64_t frame_ = 0;
  bool full_ = true;
  bool decorOnly_ = true;
};

}  // namespace engine
