/*
 * Finds what to repaint by comparing this frame's walk of the object tree with the records of the
 * last one. collect() drives it: walk() carries transform, alpha, clip, order and decor down to
 * the leaves, note() and walkLayer() compare and update the records, and damage() gathers the
 * changed rectangles. Records the walk did not reach are then damaged and dropped. Marks from
 * markUnsettled() last for one collect(), so they have to be set again after it if still needed.
 */
#include "engine/render/damage_tracker.h"

#include <algorithm>
#include <bit>
#include <string>

#include "engine/display/canvas.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/render/cairo_painter.h"
#include "engine/render/shape_key.h"

namespace engine {

namespace {

// Pixels of margin around what an object covers: anti-aliased edges, pictures moved onto
// whole pixels, shapes rasterised with a border.
constexpr int kImageMargin = 2;
constexpr int kShapeMargin = 4;

// Mixes values in order, so the same values in another order give another hash. Whatever is left
// out of it can change without causing a repaint.
class Hasher {
 public:
  void add(std::uint64_t v) {
    h_ ^= v + 0x9e3779b97f4a7c15ULL + (h_ << 6) + (h_ >> 2);
    h_ *= 0xff51afd7ed558ccdULL;
    h_ ^= h_ >> 33;
  }
  // Adding 0.0 turns −0.0 into 0.0; the two compare equal but differ in their bits.
  void add(double v) { add(std::bit_cast<std::uint64_t>(v + 0.0)); }
  void add(const std::string& s) {
    add(static_cast<std::uint64_t>(s.size()));
    add(static_cast<std::uint64_t>(std::hash<std::string>{}(s)));
  }
  void add(const Matrix& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) add(v);
  }
  void add(const Bounds& b) {
    for (double v : {b.xMin, b.yMin, b.xMax, b.yMax}) add(v);
  }
  void add(const Color& c) {
    for (float v : {c.r, c.g, c.b, c.a}) add(static_cast<double>(v));
  }
  void add(const IRect& r) {
    // The cast picks the integer overload: a plain int would be ambiguous between it and the
    // double one.
    for (int v : {r.x, r.y, r.w, r.h}) add(static_cast<std::uint64_t>(static_cast<unsigned>(v)));
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0x84222325cbf29ce4ULL;
};

void hashBlend(Hasher& h, const BlendMode& b) {
  h.add(static_cast<std::uint64_t>(b.kind));
  h.add(static_cast<std::uint64_t>(b.src));
  h.add(static_cast<std::uint64_t>(b.dst));
}

// What an object's own pixels depend on, apart from its transform, alpha and place.
void hashContent(Hasher& h, const DisplayObject& o) {
  h.add(static_cast<std::uint64_t>(o.kind()));
  h.add(o.localBox());
  if (o.kind() == Kind::Image) {
    const auto& img = static_cast<const Image&>(o);
    h.add(img.path());
    h.add(img.tint.get());
    const Filter& f = img.filter;
    h.add(static_cast<std::uint64_t>(f.kind));
    h.add(f.intensity);
    for (double v : {img.srcX.get(), img.srcY.get(), img.srcW.get(), img.srcH.get()}) h.add(v);
  } else if (CairoPainter::isShape(o.kind())) {
    thread_local std::vector<double> k;
    thread_local std::string s;
    shapeKey(o, k, s);
    for (double v : k) h.add(v);
    h.add(s);
    // Hashed on its own, so a new colour alone counts as a change.
    if (o.kind() == Kind::Text) h.add(static_cast<const Text&>(o).color.get());
  } else if (o.kind() == Kind::Canvas) {
    const auto& cv = static_cast<const Canvas&>(o);
    h.add(cv.version());
    h.add(static_cast<std::uint64_t>(cv.committedCount()));
  }
}

void hashMask(Hasher& h, const Group& g) {
  h.add(g.maskPath.get());
  for (double v : {g.maskX.get(), g.maskY.get(), g.maskScaleX.get(), g.maskScaleY.get()}) h.add(v);
  h.add(static_cast<std::uint64_t>(g.growOnly));
}

// An object and everything under it, relative to its parent.
void hashSubtree(Hasher& h, const DisplayObject& o) {
  h.add(static_cast<std::uint64_t>(o.isVisible.get()));
  // Below a hidden object nothing is hashed, so changes there cause no repaint until it is shown.
  if (!o.isVisible) return;
  h.add(o.alpha.get());
  h.add(o.localTransform());
  hashBlend(h, o.blendMode);
  h.add(o.stackStamp());
  hashContent(h, o);
  if (const auto* g = dynamic_cast<const Group*>(&o)) {
    hashMask(h, *g);
    // The count marks where a group ends: without it, a group holding A followed by a sibling B
    // would feed in the same values as a group holding both.
    h.add(static_cast<std::uint64_t>(g->numChildren()));
    for (const auto& c : g->children()) hashSubtree(h, *c);
  }
}

// Where an object is drawn: transform to device pixels, alpha, blend and order.
Hasher placed(const DisplayObject& o, const Matrix& m, double a, std::uint64_t stack) {
  Hasher h;
  // This is the whole transform to the device, so moving a group changes the hash of each leaf
  // drawn beneath it.
  h.add(m);
  h.add(a);
  hashBlend(h, o.blendMode);
  h.add(stack);
  return h;
}

IRect deviceRect(const Matrix& m, const Bounds& local, int margin) {
  return grown(outerRect(m.applyToBox(local)), margin);
}

}  // namespace

// The next collect() still walks the tree, which fills the records again for the frame after it.
void DamageTracker::reset() {
  records_.clear();
  unsettled_.clear();
  full_ = true;
}

std::vector<IRect> DamageTracker::collect(const DisplayObject& root, const Matrix& toDevice,
                                          IRect screen) {
  ++frame_;
  damage_.clear();
  screen_ = screen;
  decorOnly_ = true;
  walk(root, toDevice, 1.0, screen, 0, false);
  for (auto it = records_.begin(); it != records_.end();) {
    // Not reached this frame. The object may already be destroyed, so only the record is read,
    // never the key.
    if (it->second.seen != frame_) {
      damageRecord(it->second, it->second.decor);
      it = records_.erase(it);
    } else {
      ++it;
    }
  }
  unsettled_.clear();
  // Tested after the walk, so the records are already up to date when the gathered damage is
  // dropped in favour of the whole screen.
  if (full_) {
    full_ = false;
    decorOnly_ = false;
    return {screen};
  }
  return damage_;
}

void DamageTracker::walk(const DisplayObject& o, const Matrix& parent, double parentAlpha,
                         const IRect& clip, std::uint64_t stack, bool decor) {
  if (!o.isVisible) return;
  const double a = parentAlpha * o.alpha;
  // Returning without touching the record leaves it unseen, and collect() then damages the old
  // place.
  if (a <= 0) return;
  decor = decor || o.isDecor;
  const Matrix m = parent * o.localTransform();
  {
    // Folds in the stamp of each ancestor, so a new stamp on a group reaches everything drawn
    // beneath it.
    Hasher s;
    s.add(stack);
    s.add(o.stackStamp());
    stack = s.value();
  }
  const auto* g = dynamic_cast<const Group*>(&o);
  if (!g) {
    Hasher h = placed(o, m, a, stack);
    hashContent(h, o);
    const bool shape = CairoPainter::isShape(o.kind());
    const Bounds local = shape ? CairoPainter::shapeBounds(o)
                         : o.kind() == Kind::Image && pictureBox_
                             ? pictureBox_(static_cast<const Image&>(o))
                             : o.localBox();
    const int margin = shape ? kShapeMargin : kImageMargin;
    std::vector<IRect> bands;
    if (!axisAligned(m) && !local.empty()) {
      const Point quad[4] = {m.apply({local.xMin, local.yMin}), m.apply({local.xMax, local.yMin}),
                             m.apply({local.xMax, local.yMax}), m.apply({local.xMin, local.yMax})};
      bands = bandsOf(quad, kBands, margin, clip);
    }
    note(o, intersect(deviceRect(m, local, margin), clip), h.value(), decor, std::move(bands));
    return;
  }
  // Drawn through an off-screen target: tracked whole.
  auto unit = [&](const Bounds& local) {
    Hasher h = placed(o, m, a, stack);
    h.add(static_cast<std::uint64_t>(o.kind()));
    hashMask(h, *g);
    // The box cuts what is drawn, so a new size must count even if no child changed.
    if (g->kind() == Kind::Container) h.add(g->localBox());
    for (const auto& c : g->children()) hashSubtree(h, *c);
    note(o, intersect(deviceRect(m, local, kImageMargin), clip), h.value(), decor);
  };
  if (!g->maskPath.get().empty()) {
    unit(drawBounds(*g));
    return;
  }
  IRect inner = clip;
  if (g->kind() == Kind::Container) {
    const Bounds box = g->localBox();
    if (box.empty()) return;
    // A turned box is no device rectangle and cannot be handed down as a clip.
    if (!axisAligned(m)) {
      unit(box);
      return;
    }
    // The container has no record of its own here: a new size shows up in note() as a changed
    // rectangle of the children it cuts.
    inner = intersect(containerClip(m, box), clip);
    if (inner.empty()) return;
  }
  if (g->growOnly) {
    Hasher h = placed(o, m, a, stack);
    h.add(inner);
    walkLayer(*g, m, inner, h.value(), decor);
    return;
  }
  for (const auto& c : g->children()) walk(*c, m, a, inner, stack, decor);
}

void DamageTracker::walkLayer(const Group& g, const Matrix& m, const IRect& clip,
                              std::uint64_t hash, bool decor) {
  const auto& kids = g.children();
  auto [it, made] = records_.try_emplace(&g);
  Record& r = it->second;
  // The layer has only grown if the recorded children are still the first ones, in order: A, B to
  // A, B, C damages just C, while A, C repaints the layer. Children are compared by address alone,
  // so a change to one already recorded is not noticed here.
  bool appended = !made && r.hash == hash && r.kids.size() <= kids.size();
  for (std::size_t i = 0; appended && i < r.kids.size(); ++i) appended = kids[i].get() == r.kids[i];
  if (appended) {
    // Only new children: they paint over what the layer already shows.
    IRect added;
    for (std::size_t i = r.kids.size(); i < kids.size(); ++i) {
      const DisplayObject& c = *kids[i];
      // Recorded even when hidden, since the list must match the group's children index by index
      // next time.
      r.kids.push_back(&c);
      if (!c.isVisible || c.alpha <= 0) continue;
      added = unite(added, deviceRect(m * c.localTransform(), drawBounds(c), kShapeMargin));
    }
    added = intersect(added, clip);
    damage(added, decor);
    r.rect = unite(r.rect, added);
  } else {
    // The old area counts as decor only if the layer was decor then and still is.
    if (!made) damageRecord(r, decor && r.decor);
    r.rect = intersect(deviceRect(m, drawBounds(g), kShapeMargin), clip);
    // damageRecord() prefers bands to the rectangle, so none may linger.
    r.bands.clear();
    r.hash = hash;
    r.kids.clear();
    for (const auto& c : kids) r.kids.push_back(c.get());
    damage(r.rect, decor);
  }
  if (unsettled_.count(&g)) damage(r.rect, decor);
  r.seen = frame_;
  r.decor = decor;
}

void DamageTracker::note(const DisplayObject& o, IRect rect, std::uint64_t hash, bool decor,
                         std::vector<IRect> bands) {
  auto [it, made] = records_.try_emplace(&o);
  Record& r = it->second;
  const bool changed = made || r.hash != hash || !(r.rect == rect);
  // Must come before the record is overwritten: this damages the old place, the call below the new
  // one.
  if (changed && !made) damageRecord(r, decor && r.decor);
  r.rect = rect;
  r.bands = std::move(bands);
  // An unsettled object that did not change is repainted where it stands.
  if (changed || unsettled_.count(&o)) damageRecord(r, decor);
  r.hash = hash;
  r.seen = frame_;
  r.decor = decor;
  r.kids.clear();
}

void DamageTracker::damageRecord(const Record& r, bool decor) {
  if (r.bands.empty()) {
    damage(r.rect, decor);
    return;
  }
  for (const IRect& b : r.bands) damage(b, decor);
}

std::vector<IRect> DamageTracker::bandsOf(const Point (&quad)[4], int bands, int margin,
                                          IRect clip) {
  double top = quad[0].y, bottom = quad[0].y;
  // Worked example for the bands: a diamond with corners (50,0), (100,50), (50,100), (0,50) in 4
  // bands has a step of 25. The first band spans x 25 to 75, the second 0 to 100, and the lower
  // two mirror them: 7500 pixels before margins instead of 10000.
  for (const Point& p : quad) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  std::vector<IRect> out;
  const double step = (bottom - top) / std::max(1, bands);
  // A quad without height gives no bands, and damageRecord() then falls back to the rectangle.
  for (int k = 0; k < bands && step > 0; ++k) {
    // The last band ends at exactly `bottom`, so rounding cannot leave out the lowest corner.
    const double y0 = top + k * step, y1 = k == bands - 1 ? bottom : top + (k + 1) * step;
    // The quad's x extent within the band: its corners inside it and where its edges
    // cross the band's top and bottom.
    double x0 = 1e300, x1 = -1e300;
    auto take = [&](double x) { x0 = std::min(x0, x), x1 = std::max(x1, x); };
    for (int i = 0; i < 4; ++i) {
      const Point& p = quad[i];
      const Point& q = quad[(i + 1) % 4];
      if (p.y >= y0 && p.y <= y1) take(p.x);
      // A negative product means the edge's ends lie strictly on either side of y, so the division
      // is never by zero. Ends lying on y are taken by the corner test.
      for (double y : {y0, y1})
        if ((p.y - y) * (q.y - y) < 0) take(p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y));
    }
    if (x0 > x1) continue;
    const IRect band = outerRect(Bounds{x0, y0, x1, y1});
    const IRect cut = intersect(grown(band, margin), clip);
    if (!cut.empty()) out.push_back(cut);
  }
  return out;
}

void DamageTracker::damage(const IRect& r, bool decor) {
  const IRect c = intersect(r, screen_);
  // What lies off the screen neither adds damage nor ends decorOnly_.
  if (c.empty()) return;
  addRect(damage_, c);
  if (!decor) decorOnly_ = false;
}

void DamageTracker::addRect(std::vector<IRect>& rects, IRect r) {
  if (r.empty()) return;
  // Overlapping or touching rectangles become one where that wastes little.
  auto waste = [](const IRect& a, const IRect& b) {
    // Pixels of the joint box that neither holds: two 10 × 10 squares with a gap of 10 between
    // them side by side give 300 − 200 = 100.
    return unite(a, b).area() - a.area() - b.area() + intersect(a, b).area();
  };
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = rects.begin(); it != rects.end(); ++it) {
      // Growing by one pixel lets rectangles that merely touch count as meeting.
      if (!intersect(grown(*it, 1), r).empty() && waste(*it, r) <= kJoinSlack) {
        r = unite(*it, r);
        rects.erase(it);
        merged = true;
        // The erase ended the iterator's life, and the larger r may now meet rectangles already
        // passed, so the search starts over.
        break;
      }
    }
  }
  rects.push_back(r);
  // Too many: join the two that waste the fewest pixels when joined.
  while (rects.size() > kMaxRects) {
    std::size_t bi = 0, bj = 1;
    long long best = -1;
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const long long w = waste(rects[i], rects[j]);
        if (best < 0 || w < best) best = w, bi = i, bj = j;
      }
    const IRect joined = unite(rects[bi], rects[bj]);
    // bj is the larger index, so erasing it first keeps bi valid.
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bi));
    // The joined box may now meet others, so it goes through the same merging. Two went out and at
    // most one comes back, so the list shrinks and the loop ends.
    addRect(rects, joined);
  }
}

}  // namespace engine
