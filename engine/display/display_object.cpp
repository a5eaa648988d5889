/*
 * Implements the tree links, removal and geometry that display objects share. A group owns its
 * children through shared pointers, while parent_ and stage_ are plain back pointers. Transforms
 * and bounds are worked out afresh on each call by walking up the parents. Tree changes bump the
 * same global counter as property writes.
 */
#include "engine/display/display_object.h"

#include <algorithm>

#include "engine/display/group.h"
#include "engine/display/stage.h"

namespace engine {

namespace {
std::uint64_t gGeneration = 1;
}

std::uint64_t displayGeneration() {
  return gGeneration;
}
void markDisplayChanged() {
  ++gGeneration;
}

DisplayObject::~DisplayObject() = default;

// The caller must hold a shared pointer, because eraseChild() may drop the last other one. stage_
// keeps its value until the next setStage().
void DisplayObject::detach() {
  if (!parent_) return;
  Group* p = parent_;
  parent_ = nullptr;
  p->eraseChild(this);
  markDisplayChanged();
}

void DisplayObject::setStage(Stage* stage) {
  stage_ = stage;
  // The cast relies on these two kinds being built as Group.
  if (kind_ == Kind::Group || kind_ == Kind::Container) {
    for (const auto& c : static_cast<Group*>(this)->children()) c->setStage(stage);
  }
}

void DisplayObject::removeSelf() {
  if (removed_) return;
  // Keep ourselves alive while the parent lets go of its reference.
  auto self = shared_from_this();
  // Set before onRemove(), so a nested removeSelf() returns at once and Group::insert() refuses
  // the object from here on.
  removed_ = true;
  onRemove();
  if (stage_) stage_->notifyRemoved(*this);
  onTouch = nullptr;
  onTap = nullptr;
  onWheel = nullptr;
  detach();
  renderCache.reset();
}

void DisplayObject::toFront() {
  if (!parent_) return;
  auto self = shared_from_this();
  // insert() detaches before it appends, so this is a move within the same parent, and it gives a
  // new stack stamp.
  parent_->insert(self);
}

void DisplayObject::toBack() {
  if (!parent_) return;
  auto self = shared_from_this();
  parent_->insert(0, self);
}

Bounds DisplayObject::localBox() const {
  const double w = width(), h = height();
  // A width of 100 with anchorX 0.5 spans -50 to 50; with anchorX 0 it spans 0 to 100.
  const double x0 = -anchorX.get() * w, y0 = -anchorY.get() * h;
  return {x0, y0, x0 + w, y0 + h};
}

Matrix DisplayObject::localTransform() const {
  return Matrix::translate(x, y) * Matrix::rotateDegrees(rotation) * Matrix::scale(xScale, yScale);
}

Matrix DisplayObject::contentTransform() const {
  Matrix m = localTransform();
  // Each parent multiplies on the left, so a point passes through this object's transform first
  // and the root's last.
  for (const Group* p = parent_; p; p = p->parent()) m = p->localTransform() * m;
  return m;
}

Bounds DisplayObject::contentBounds() const {
  return contentTransform().applyToBox(localBox());
}

bool DisplayObject::isVisibleOnScreen() const {
  for (const DisplayObject* o = this; o; o = o->parent())
    if (!o->isVisible) return false;
  return true;
}

double DisplayObject::get(Property p) const {
  switch (p) {
    case Property::X:
      return x;
    case Property::Y:
      return y;
    case Property::XScale:
      return xScale;
    case Property::YScale:
      return yScale;
    case Property::Alpha:
      return alpha;
    case Property::Rotation:
      return rotation;
    default:
      // Properties this class does not hold read as 0, and set() ignores them.
      return 0;
  }
}

void DisplayObject::set(Property p, double v) {
  switch (p) {
    case Property::X:
      x = v;
      break;
    case Property::Y:
      y = v;
      break;
    case Property::XScale:
      xScale = v;
      break;
    case Property::YScale:
      yScale = v;
      break;
    case Property::Alpha:
      alpha = v;
      break;
    case Property::Rotation:
      rotation = v;
      break;
    default:
      break;
  }
}

}  // namespace engine
