/*
 * Scrolls a content group inside a clipping box by routing input through an invisible rectangle
 * laid over it. The catcher receives each event, and offer or deliver passes copies on to the rows
 * beneath. The catcher keeps the real input focus, while touch_.row remembers which row believes
 * it holds the touch. After a long enough vertical move takeOver cancels the row, and follow moves
 * the content until the touch ends. That end also tells onTap whether the tap belongs to a scroll.
 */
#include "engine/widget/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/display/stage.h"
#include "engine/input/hit_test.h"
#include "engine/input/input.h"

namespace engine {

std::shared_ptr<ScrollView> ScrollView::make(Stage& stage, Input& input, Group* parent, double left,
                                             double top, double width, double height) {
  auto s = std::shared_ptr<ScrollView>(new ScrollView(input));
  s->view_ = stage.newContainer(parent, width, height);
  s->view_->anchorX = 0;
  s->view_->anchorY = 0;
  s->view_->x = left;
  s->view_->y = top;

  s->background_ = stage.newRect(s->view_.get(), 0, 0, width, height);
  s->background_->anchorX = 0;
  s->background_->anchorY = 0;
  s->content_ = stage.newGroup(s->view_.get());

  s->catcher_ = stage.newRect(s->view_.get(), 0, 0, width, height);
  s->catcher_->anchorX = 0;
  s->catcher_->anchorY = 0;
  s->catcher_->fill = Paint::solid({0, 0, 0, 0});
  s->catcher_->alpha = 0;  // unseen, but it still takes touches
  // The catcher, which the view owns, stores these listeners. A strong pointer in them would form
  // a cycle and keep the view alive for good.
  std::weak_ptr<ScrollView> weak = s;
  s->catcher_->onTouch = [weak](TouchEvent& e) {
    auto self = weak.lock();  // keeps the view alive if a row's listener drops it
    return self ? self->onTouch(e) : false;
  };
  s->catcher_->onTap = [weak](TapEvent& e) {
    auto self = weak.lock();
    return self ? self->onTap(e) : false;
  };
  s->catcher_->onWheel = [weak](WheelEvent& e) {
    auto self = weak.lock();
    return self ? self->onWheel(e) : false;
  };
  return s;
}

ScrollView::~ScrollView() = default;

void ScrollView::removeSelf() {
  view_->removeSelf();
}

double ScrollView::minScrollY() const {
  const Bounds shown = visibleContentBounds(*content_);
  if (shown.empty()) return 0;
  // Mapping the bounds back through the content's own transform takes the present scroll out, so
  // the limit does not shift while scrolling.
  const Bounds local = content_->contentTransform().inverse().applyToBox(shown);
  // In a box 584 high, content ending at 1000 gives -416 and content ending at 300 gives 0. The
  // result is never above 0, which std::clamp needs for its lower bound in onWheel and follow.
  return std::min(0.0, height() - std::max(0.0, local.yMax));
}

bool ScrollView::onTouch(TouchEvent& e) {
  switch (e.phase) {
    case TouchPhase::Began:
      touch_ = Touch{true, e.id, false, scrollY(), {}};
      lastTouchScrolled_ = false;
      // Set before the offer: offer tells that a row took the focus by finding something other
      // than the catcher there.
      input_.setFocus(catcher_.get());
      offer(e);
      return true;
    case TouchPhase::Moved:
      if (!touch_.active || touch_.id != e.id) return true;
      // Pressed at y 200, a move to 210 still goes to the row, and 211 takes the touch over. Once
      // taken, it stays with the view even if the finger comes back.
      if (touch_.handedOver) {
        follow(e);
      } else if (std::fabs(e.y - e.yStart) > kHandOver) {
        takeOver(e);
      } else if (auto row = touch_.row.lock()) {
        deliver(row, e);
      } else {
        offer(e);
      }
      return true;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      if (!touch_.active || touch_.id != e.id) return true;
      // After a takeover the row has already had its "cancelled", so it must not see the end as
      // well.
      if (!touch_.handedOver) {
        if (auto row = touch_.row.lock())
          deliver(row, e);
        else
          offer(e);
      }
      lastTouchScrolled_ = touch_.handedOver;
      touch_ = {};
      return true;
  }
  return true;
}

bool ScrollView::onTap(TapEvent& e) {
  // A tap right after a short scroll is part of the scroll, not a choice.
  if (lastTouchScrolled_) return true;
  for (const DisplayPtr& o : hitTest(*content_, {e.x, e.y}, HitKind::Tap)) {
    if (o->isRemoved() || !o->onTap) continue;
    auto listener = o->onTap;
    TapEvent copy = e;
    copy.target = o.get();
    if (listener(copy)) break;
  }
  return true;
}

// With dy -1 a scroll of -100 becomes -160, or stops at the limit.
bool ScrollView::onWheel(const WheelEvent& e) {
  // The finger rules while it drags.
  if (!isDragging() && !view_->isRemoved())
    content_->y = std::clamp(scrollY() + e.dy * kWheelStep, minScrollY(), 0.0);
  return true;
}

void ScrollView::deliver(const DisplayPtr& row, TouchEvent& e) {
  if (row->isRemoved() || !row->onTouch) return;
  auto listener = row->onTouch;  // the call may drop the row's own copy
  TouchEvent copy = e;
  copy.target = row.get();
  listener(copy);
  // Rows take and give up the focus as they would anywhere; the view keeps the real one
  // and remembers which row holds the touch.
  DisplayObject* f = input_.focus();
  if (f == catcher_.get()) return;
  // No focus means the row let go, so later moves are offered to whatever lies under the finger.
  // Another object in focus becomes the new holder.
  touch_.row = f ? f->weak_from_this() : std::weak_ptr<DisplayObject>{};
  if (touch_.active && e.phase != TouchPhase::Ended && e.phase != TouchPhase::Cancelled)
    input_.setFocus(catcher_.get());
}

void ScrollView::offer(TouchEvent& e) {
  for (const DisplayPtr& o : hitTest(*content_, {e.x, e.y}, HitKind::Touch)) {
    // An earlier listener in this loop may have removed the object; the hit list still holds it.
    if (o->isRemoved() || !o->onTouch) continue;
    auto listener = o->onTouch;
    TouchEvent copy = e;
    copy.target = o.get();
    const bool took = listener(copy);
    DisplayObject* f = input_.focus();
    // A listener that takes the focus becomes the row even if it returns false, in which case the
    // objects below it are offered the event too.
    if (f && f != catcher_.get()) {
      touch_.row = f->weak_from_this();
      if (e.phase != TouchPhase::Ended && e.phase != TouchPhase::Cancelled)
        input_.setFocus(catcher_.get());
    }
    if (took) return;
  }
}

// handedOver is set first, so isDragging is already true while the row handles its "cancelled".
void ScrollView::takeOver(TouchEvent& e) {
  touch_.handedOver = true;
  TouchEvent cancel = e;
  cancel.phase = TouchPhase::Cancelled;
  if (auto row = touch_.row.lock())
    deliver(row, cancel);
  else
    offer(cancel);
  touch_.row.reset();
  // The row may have given up the focus on being cancelled; the catcher needs it back to go on
  // following the finger.
  input_.setFocus(catcher_.get());
  follow(e);
}

void ScrollView::follow(const TouchEvent& e) {
  if (view_->isRemoved()) return;
  // Measured from the start of the touch, not added up move by move: started at -100 and dragged
  // from y 300 to 250, the content stands at -150.
  content_->y = std::clamp(touch_.startScrollY + (e.y - e.yStart), minScrollY(), 0.0);
}

}  // namespace engine
