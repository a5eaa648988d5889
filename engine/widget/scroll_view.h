#pragma once
// A vertical scroll view: a clipping box with a content group that scrolls up and down.
//
// Touches inside the box reach the content first: rows get "began" and "moved" as usual
// (and may take the touch's focus). Once the finger has moved more than kHandOver units up
// or down from where it went down, the view takes the touch: the row that had it gets
// "cancelled" (so it chooses nothing), and from then on the content follows the finger,
// kept between the top and the bottom of what it holds. A touch that no row takes belongs
// to the view from the start. The view swallows every touch and tap inside its box. The
// mouse wheel over the box scrolls it kWheelStep units a click, within the same limits.
//
//   auto list = ScrollView::make(stage, input, nullptr, 20, 80, 984, 584);
//   auto row = stage.newText(list->content().get(), "India", 10, 10);
//
// Content coordinates start at the box's top-left corner. The view works while its handle
// is held; remove it with removeSelf() when done.

#include <cstdint>
#include <memory>

#include "engine/display/group.h"
#include "engine/display/shapes.h"

namespace engine {

class Input;
class Stage;

class ScrollView {
 public:
  static constexpr double kHandOver = 10;   // content units
  static constexpr double kWheelStep = 60;  // content units a wheel click

  // The box's top-left corner at (left, top) in `parent` (nullptr: the scene layer).
  static std::shared_ptr<ScrollView> make(Stage& stage, Input& input, Group* parent, double left,
                                          double top, double width, double height);
  ~ScrollView();
  ScrollView(const ScrollView&) = delete;
  ScrollView& operator=(const ScrollView&) = delete;

  // The clipping box: name it, hide it, move it. Its anchor is its top-left corner.
  const std::shared_ptr<Container>& view() const { return view_; }
  // Where rows go.
  const GroupPtr& content() const { return content_; }
  // The box's fill (white at first; transparent shows what lies beneath).
  const std::shared_ptr<Rect>& background() const { return background_; }
  void removeSelf();

  double width() const { return view_->boxWidth; }
  double height() const { return view_->boxHeight; }
  // How far the content is scrolled: 0 at the top, negative as it moves up.
  double scrollY() const { return content_->y; }
  // The lowest scrollY: the content's bottom edge at the box's bottom (0 when it fits).
  double minScrollY() const;
  // Whether the view holds the current touch (it is scrolling with the finger).
  bool isDragging() const { return touch_.active && touch_.handedOver; }

 private:
  struct Touch {
    bool active = false;
    std::int64_t id = 0;
    bool handedOver = false;
    double startScrollY = 0;
    std::weak_ptr<DisplayObject> row;  // the content object holding the touch, if any
  };

  explicit ScrollView(Input& input) : input_(input) {}
  bool onTouch(TouchEvent& e);
  bool onTap(TapEvent& e);
  bool onWheel(const WheelEvent& e);
  // Offers the event to the content under the point, topmost first, as input does.
  void offer(TouchEvent& e);
  void deliver(const DisplayPtr& row, TouchEvent& e);
  void takeOver(TouchEvent& e);
  void follow(const TouchEvent& e);

  Input& input_;
  std::shared_ptr<Container> view_;
  std::shared_ptr<Rect> background_;
  GroupPtr content_;
  std::shared_ptr<Rect> catcher_;  // over the content, so every touch in the box comes here
  Touch touch_;
  bool lastTouchScrolled_ = false;
};

}  // namespace engine
