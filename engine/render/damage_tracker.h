#pragma once
// Which parts of the screen a frame must repaint. Each frame it walks the stage as the
// renderer will draw it and keeps, per drawn object, the device rectangle it covers and a
// hash of everything that decides its pixels (transform, alpha, blend, content, place in
// the drawing order). An object whose hash or rectangle changed damages both its old and
// its new rectangle; one no longer drawn (removed, hidden, transparent) damages its old one.
//
// Units: a masked group, a rotated clipping container and a canvas are tracked whole; a
// group that only grows damages just the children appended since the last frame. A turned
// object damages a few bands along its outline instead of the box around it, whose corners
// it does not cover.
//
// Rectangles overlap where joining them would repaint many pixels nobody changed: each is
// repainted whole, so pixels they share are just painted twice.
// Internal to the renderer.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/render/geometry.h"

namespace engine {

class Group;
class Image;

class DamageTracker {
 public:
  // Rectangles are merged while there are more than this many.
  static constexpr std::size_t kMaxRects = 6;
  // Two rectangles are joined when that repaints at most this many pixels neither holds
  // (a repaint of its own costs about as much).
  static constexpr long long kJoinSlack = 64 * 64;
  // Bands a turned object is cut into.
  static constexpr int kBands = 4;

  // The damaged rectangles of this frame inside `screen`, merged where they overlap; the
  // whole screen after reset(). `toDevice` maps the root's parent space to device pixels.
  std::vector<IRect> collect(const DisplayObject& root, const Matrix& toDevice, IRect screen);
  // Forgets every rectangle: the next frame repaints the whole screen.
  void reset();
  // The object was drawn from a texture of another scale; the next frame redraws it.
  void markUnsettled(const DisplayObject& o) { unsettled_.insert(&o); }

  // The part of a picture's box that is drawn (without it, the whole box).
  using PictureBox = std::function<Bounds(const Image&)>;
  void setPictureBox(PictureBox box) { pictureBox_ = std::move(box); }

  // Whether everything the last collect() found changed is marked as decor.
  bool decorOnly() const { return decorOnly_; }

  // Adds a rectangle to a list, joining it with those it overlaps or touches where that
  // wastes little, at most kMaxRects.
  static void addRect(std::vector<IRect>& rects, IRect r);
  // The pixels a quad (corners in order) covers, as up to `bands` horizontal bands, each
  // grown by `margin` and cut to `clip`.
  static std::vector<IRect> bandsOf(const Point (&quad)[4], int bands, int margin, IRect clip);

 private:
  struct Record {
    IRect rect;
    std::vector<IRect> bands;  // a turned object's outline: damaged instead of `rect`
    std::uint64_t hash = 0;
    std::uint64_t seen = 0;
    bool decor = false;
    std::vector<const DisplayObject*> kids;  // groups that only grow
  };

  void walk(const DisplayObject& o, const Matrix& parent, double parentAlpha, const IRect& clip,
            std::uint64_t stack, bool decor);
  void walkLayer(const Group& g, const Matrix& m, const IRect& clip, std::uint64_t hash,
                 bool decor);
  void note(const DisplayObject& o, IRect rect, std::uint64_t hash, bool decor,
            std::vector<IRect> bands = {});
  void damageRecord(const Record& r, bool decor);
  void damage(const IRect& r, bool decor);

  PictureBox pictureBox_;
  std::unordered_map<const DisplayObject*, Record> records_;
  std::unordered_set<const DisplayObject*> unsettled_;
  std::vector<IRect> damage_;
  IRect screen_;
  std::uint64_t frame_ = 0;
  bool full_ = true;
  bool decorOnly_ = true;
};

}  // namespace engine
