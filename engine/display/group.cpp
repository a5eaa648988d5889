/*
 * Keeps the child list in drawing order, along with the links that belong to it. insert() first
 * detaches the child from any parent it has, which comes back through eraseChild(), and then sets
 * its parent, stack stamp and stage. Removing a group removes its whole subtree, and name searches
 * and bounds recurse through it.
 */
#include "engine/display/group.h"

#include <algorithm>

namespace engine {

Group::~Group() {
  // Children the app still holds outlive us: they must not point back at a freed group.
  for (const auto& c : children_) c->parent_ = nullptr;
}

void Group::insert(const DisplayPtr& child) {
  // One past the end is fine, as the index is clamped after the child has been detached.
  insert(children_.size() + 1, child);
}

void Group::insert(std::size_t index, const DisplayPtr& child) {
  if (!child || child.get() == this || child->isRemoved()) return;
  auto keep = child;
  child->detach();
  // The index counts places after the child has left its old one: in A, B, C, insert(1, A) gives
  // B, A, C, and insert(3, A) is clamped to 2 and gives B, C, A.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
  child->parent_ = this;
  // One counter serves all groups, so a later insert carries a higher stamp, whichever group it is
  // in.
  static std::uint64_t stamps = 0;
  child->stackStamp_ = ++stamps;
  // Passes down to the child's own children too; the stage is null while this group is off the
  // display.
  child->setStage(stage());
  markDisplayChanged();
}

std::size_t Group::indexOf(const DisplayObject* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return i;
  return children_.size();
}

void Group::eraseChild(const DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const DisplayPtr& c) { return c.get() == child; });
  if (it != children_.end()) children_.erase(it);
}

DisplayPtr Group::findByName(const std::string& n) const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    // A child's own name is checked before its descendants, and both before any sibling below it.
    if ((*it)->name == n) return *it;
    if ((*it)->kind() == Kind::Group || (*it)->kind() == Kind::Container)
      if (auto found = static_cast<const Group&>(**it).findByName(n)) return found;
  }
  return nullptr;
}

Bounds Group::contentBounds() const {
  Bounds b;
  // Children report bounds in content space already, so the group's transform must not be applied
  // again.
  for (const auto& c : children_) b.add(c->contentBounds());
  return b;
}

void Group::onRemove() {
  // Children leave with the group; copy first, as removal edits the list.
  auto kids = children_;
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) (*it)->removeSelf();
}

double Group::get(Property p) const {
  switch (p) {
    case Property::MaskX:
      return maskX;
    case Property::MaskY:
      return maskY;
    case Property::MaskScaleX:
      return maskScaleX;
    case Property::MaskScaleY:
      return maskScaleY;
    default:
      return DisplayObject::get(p);
  }
}

void Group::set(Property p, double v) {
  switch (p) {
    case Property::MaskX:
      maskX = v;
      break;
    case Property::MaskY:
      maskY = v;
      break;
    case Property::MaskScaleX:
      maskScaleX = v;
      break;
    case Property::MaskScaleY:
      maskScaleY = v;
      break;
    default:
      DisplayObject::set(p, v);
  }
}

Bounds Container::contentBounds() const {
  // What a container shows never reaches past its own box.
  return contentTransform().applyToBox(localBox());
}

}  // namespace engine
