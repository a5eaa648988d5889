#pragma once
// A group holds children drawn in order (the last one on top). It can carry an image mask:
// the mask's alpha multiplies the group's colour and alpha, the mask image is centred on
// (maskX, maskY) in the group's space and scaled by maskScaleX, maskScaleY.

#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.h"

namespace engine {

class Group : public DisplayObject {
 public:
  static std::shared_ptr<Group> make() { return std::shared_ptr<Group>(new Group(Kind::Group)); }
  ~Group() override;

  // Appends (or moves) a child to the top of this group; `index` places it instead, 0 being
  // the bottom. Moving keeps the child's transitions and listeners.
  void insert(const DisplayPtr& child);
  void insert(std::size_t index, const DisplayPtr& child);

  const std::vector<DisplayPtr>& children() const { return children_; }
  std::size_t numChildren() const { return children_.size(); }
  std::size_t indexOf(const DisplayObject* child) const;  // numChildren() when absent
  // First descendant with this name, depth first, topmost last-drawn first.
  DisplayPtr findByName(const std::string& name) const;

  Bounds contentBounds() const override;
  Bounds localBox() const override { return {}; }
  bool hitsLocalPoint(Point) const override { return false; }

  // Image mask (resource path already resolved by the stage). Empty: no mask.
  Prop<std::string> maskPath;
  Prop<double> maskX, maskY;
  Prop<double> maskScaleX{1}, maskScaleY{1};

  // A hint for the renderer: children are only ever appended (finger ink), so what was
  // drawn stays valid and only new children need drawing.
  bool growOnly = false;

  double get(Property p) const override;
  void set(Property p, double v) override;

 protected:
  explicit Group(Kind kind) : DisplayObject(kind) {}
  void onRemove() override;

 private:
  friend class DisplayObject;
  void eraseChild(const DisplayObject* child);
  std::vector<DisplayPtr> children_;
};

using GroupPtr = std::shared_ptr<Group>;

// A group that clips its children to its own box; children are placed relative to the
// box's anchor point (its centre by default).
class Container : public Group {
 public:
  static std::shared_ptr<Container> make(double w, double h) {
    auto c = std::shared_ptr<Container>(new Container());
    c->boxWidth = w;
    c->boxHeight = h;
    return c;
  }
  Prop<double> boxWidth, boxHeight;

  double width() const override { return boxWidth; }
  double height() const override { return boxHeight; }
  Bounds localBox() const override { return DisplayObject::localBox(); }
  Bounds contentBounds() const override;

 private:
  Container() : Group(Kind::Container) {}
};

}  // namespace engine
