#pragma once
// The base of everything on screen.
//
// Geometry: an object's local box is its width × height placed so that the anchor point
// (anchorX, anchorY as fractions of the box, 0.5 each by default) sits at the local origin.
// The parent places that origin at (x, y), then rotates by `rotation` degrees clockwise and
// scales by xScale, yScale (negative mirrors). Groups have no box of their own: their
// children are placed relative to the group's origin, and their bounds are the children's.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/events.h"
#include "engine/display/prop.h"
#include "engine/display/types.h"

namespace engine {

class Group;
class Stage;

enum class Kind { Group, Container, Image, Rect, RoundedRect, Circle, Line, Text, Canvas, Widget };

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  using TouchListener = std::function<bool(TouchEvent&)>;
  using TapListener = std::function<bool(TapEvent&)>;
  using WheelListener = std::function<bool(WheelEvent&)>;

  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  Kind kind() const { return kind_; }

  std::string name;
  Prop<double> x, y;
  Prop<double> xScale{1}, yScale{1};
  Prop<double> rotation;  // degrees, clockwise on screen
  Prop<double> alpha{1};
  Prop<bool> isVisible{true};
  Prop<double> anchorX{0.5}, anchorY{0.5};
  Prop<BlendMode> blendMode;
  // Motion of this object (and its children) is only decoration: while nothing else moves
  // and no finger is down, the engine may show it at a lower frame rate.
  bool isDecor = false;

  // Listeners answer true to swallow the event. An object without one lets touches through.
  TouchListener onTouch;
  TapListener onTap;
  WheelListener onWheel;
  bool hasListener() const { return static_cast<bool>(onTouch) || static_cast<bool>(onTap); }

  // Tree.
  Group* parent() const { return parent_; }
  Stage* stage() const { return stage_; }
  bool isRemoved() const { return removed_; }
  // Takes the object (and its children) off the display for good: its transitions are
  // cancelled without callbacks and a touch focused on it is dropped.
  void removeSelf();
  void toFront();
  void toBack();

  // Size of the local box before scaling (zero for groups; see contentBounds()).
  virtual double width() const { return 0; }
  virtual double height() const { return 0; }
  // Local box with the anchor applied; empty for kinds without a box.
  virtual Bounds localBox() const;
  // Where a touch lands on this object itself, in local coordinates.
  virtual bool hitsLocalPoint(Point local) const { return localBox().contains(local.x, local.y); }

  // Parent space <- local space.
  Matrix localTransform() const;
  // Content (stage) space <- local space, through every parent.
  Matrix contentTransform() const;
  Point contentToLocal(Point content) const { return contentTransform().inverse().apply(content); }
  Point localToContent(Point local) const { return contentTransform().apply(local); }
  // Bounds in content space of what this object draws (children included).
  virtual Bounds contentBounds() const;
  double contentWidth() const { return contentBounds().width(); }
  double contentHeight() const { return contentBounds().height(); }
  // Visible here and in every parent.
  bool isVisibleOnScreen() const;

  // Animatable properties by name (used by transitions).
  virtual double get(Property p) const;
  virtual void set(Property p, double v);

  // Scratch space owned by the renderer (cached textures and the like).
  std::shared_ptr<void> renderCache;
  // Changes each time the object is put into a group (added or moved in the drawing
  // order), so the renderer can tell a restacked object from one that stayed put.
  std::uint64_t stackStamp() const { return stackStamp_; }

 protected:
  explicit DisplayObject(Kind kind) : kind_(kind) {}
  virtual void onRemove() {}

 private:
  friend class Group;
  friend class Stage;
  void detach();  // leaves the parent without being removed
  void setStage(Stage* stage);

  Kind kind_;
  Group* parent_ = nullptr;
  Stage* stage_ = nullptr;
  bool removed_ = false;
  std::uint64_t stackStamp_ = 0;
};

using DisplayPtr = std::shared_ptr<DisplayObject>;

}  // namespace engine
