/*
 * Turns a content-space point into the list of listening objects under it. A recursive walk tests
 * single objects and clipping containers in their own space, but plain groups by the content-space
 * bounds of their visible children. Children are listed before their parent, so an event is
 * offered to a group only after its contents.
 */
#include "engine/input/hit_test.h"

namespace engine {

namespace {

bool isGroupKind(const DisplayObject& o) {
  return o.kind() == Kind::Group || o.kind() == Kind::Container;
}

bool listens(const DisplayObject& o, HitKind kind) {
  switch (kind) {
    case HitKind::Touch:
      return static_cast<bool>(o.onTouch);
    case HitKind::Tap:
      return static_cast<bool>(o.onTap);
    case HitKind::Wheel:
      return o.onWheel || o.onTouch;
  }
  return false;
}

// The point is carried back through the object's transform, so a rotated or scaled object is
// tested in its own space.
bool hitsOwnBox(const DisplayObject& o, Point content) {
  const Matrix m = o.contentTransform();
  if (!m.invertible()) return false;  // scaled to nothing
  return o.hitsLocalPoint(m.inverse().apply(content));
}

bool boxContains(const DisplayObject& o, Point content) {
  const Matrix m = o.contentTransform();
  if (!m.invertible()) return false;
  const Point local = m.inverse().apply(content);
  return o.localBox().contains(local.x, local.y);
}

void collect(const DisplayObject& o, Point p, HitKind kind, std::vector<DisplayPtr>& out) {
  // Returning here skips the whole subtree, which is how a hidden parent hides its children.
  if (!o.isVisible || o.isRemoved()) return;
  if (!isGroupKind(o)) {
    if (listens(o, kind) && hitsOwnBox(o, p))
      out.push_back(std::const_pointer_cast<DisplayObject>(o.shared_from_this()));
    return;
  }
  const bool clips = o.kind() == Kind::Container;
  if (clips && !boxContains(o, p)) return;
  const auto& kids = static_cast<const Group&>(o).children();
  // Later children are visited first, as they count as lying on top.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) collect(**it, p, kind, out);
  if (!listens(o, kind)) return;
  // Gaps between children count: boxes spanning x 0 to 10 and 90 to 100 make x 50 a hit when y
  // fits too. A container has already passed boxContains.
  const bool hit = clips ? true : visibleContentBounds(o).contains(p.x, p.y);
  if (hit) out.push_back(std::const_pointer_cast<DisplayObject>(o.shared_from_this()));
}

}  // namespace

Bounds visibleContentBounds(const DisplayObject& object) {
  if (!object.isVisible) return {};
  if (object.kind() == Kind::Container) return object.contentBounds();
  if (object.kind() != Kind::Group) return object.contentBounds();
  // Starts empty (max below min), so a group without visible children contains no point.
  Bounds b;
  for (const auto& c : static_cast<const Group&>(object).children())
    b.add(visibleContentBounds(*c));
  return b;
}

std::vector<DisplayPtr> hitTest(const Group& root, Point content, HitKind kind) {
  std::vector<DisplayPtr> out;
  collect(root, content, kind, out);
  return out;
}

}  // namespace engine
