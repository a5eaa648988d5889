/*
 * Runs one editable line of text: its parts, its content and the events it sends. The Keyboard
 * decides who has the focus and calls typed, backspace, submit and focusChanged; a touch lifted
 * over the box asks it for that focus. Changes go through layout, which redraws from text_,
 * placeholder_, fontSize_ and focused_, and only then to emit, so a listener sees the field as it
 * now is. A listener may drop the last handle to the field, so the callers of emit hold a
 * reference meanwhile.
 */
#include "engine/native/text_field.h"

#include <algorithm>

#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/input/release_button.h"
#include "engine/native/keyboard.h"

namespace engine {

namespace {

const Color kBoxFill{1, 1, 1, 1};
const Color kBorder = Color::rgb255(150, 150, 160);
const Color kFocusBorder = Color::rgb255(40, 120, 220);
const Color kTextColor = Color::rgb255(20, 20, 20);
const Color kPlaceholderColor = Color::rgb255(160, 160, 165);
constexpr double kCaretWidth = 2;

}  // namespace

TextField::TextField(Keyboard& keyboard, double width, double height)
    : keyboard_(keyboard), width_(width), height_(height), fontSize_(height / 2) {}

std::shared_ptr<TextField> TextField::make(Keyboard& keyboard, Group* parent, double x, double y,
                                           double width, double height) {
  // build needs weak_from_this, which is empty until a shared_ptr owns the object, so it cannot
  // run in the constructor.
  auto field = std::shared_ptr<TextField>(new TextField(keyboard, width, height));
  field->build(parent, x, y);
  return field;
}

TextField::~TextField() {
  // The weak pointer to this field has expired by now, so fieldGone matches it by raw address. The
  // view may outlive the field, so its handlers are cleared.
  keyboard_.fieldGone(this);
  if (view_) {
    view_->onTouch = nullptr;
    view_->onTap = nullptr;
  }
}

void TextField::build(Group* parent, double x, double y) {
  Stage& stage = keyboard_.stage();
  view_ = stage.newGroup(parent);
  view_->x = x;
  view_->y = y;

  box_ = stage.newRoundedRect(view_.get(), 0, 0, width_, height_, std::min(10.0, height_ / 4));
  box_->fill = Paint::solid(kBoxFill);
  box_->strokeColor = kBorder;
  box_->strokeWidth = 2;

  // The text is clipped to the inside of the box; a long text keeps its end in view.
  clip_ = stage.newContainer(view_.get(), std::max(1.0, width_ - 2 * kPadding), height_);
  TextStyle style;
  style.fontSize = fontSize_;
  style.align = TextStyle::Align::Left;
  label_ = stage.newText(clip_.get(), "", 0, 0, style);
  label_->anchorX = 0;
  caret_ = stage.newRect(clip_.get(), 0, 0, kCaretWidth, fontSize_ * 1.15);
  caret_->anchorX = 0;
  caret_->fill = Paint::solid(kFocusBorder);

  // A shared pointer here would make a cycle, field to view to handler to field, and the field
  // would never be destroyed.
  std::weak_ptr<TextField> weak = weak_from_this();
  view_->onTouch = [weak](TouchEvent& e) {
    auto self = weak.lock();
    return self ? self->onTouch(e) : false;
  };
  // Taps on the field stop here, like its touches.
  view_->onTap = [weak](TapEvent&) { return !weak.expired(); };
  layout();
}

void TextField::removeSelf() {
  keyboard_.fieldGone(this);
  view_->removeSelf();
}

bool TextField::onTouch(TouchEvent& e) {
  // The field takes the keyboard on the lift of a touch that began on it, over its box.
  if (releasedOnButton(keyboard_.input(), e)) {
    // The default lift area accepts a lift anywhere, so where the finger left is checked here,
    // against the box alone.
    const Point local = box_->contentToLocal({e.x, e.y});
    if (box_->localBox().contains(local.x, local.y)) keyboard_.setFocus(this);
  }
  return true;
}

void TextField::setText(std::string text) {
  text_ = std::move(text);
  layout();
}

void TextField::setPlaceholder(std::string placeholder) {
  placeholder_ = std::move(placeholder);
  layout();
}

void TextField::setFontSize(double size) {
  fontSize_ = std::max(1.0, size);
  layout();
}

void TextField::setVisible(bool visible) {
  if (!visible && isFocused()) keyboard_.setFocus(nullptr);
  view_->isVisible = visible;
}

bool TextField::isFocused() const {
  // Can differ from focused_: the Keyboard moves its focus first and focusChanged sets the flag
  // afterwards.
  return keyboard_.focused() == this;
}

void TextField::typed(const std::string& text) {
  std::string added = filterTyped(kind_, text);
  if (maxLength_ > 0) {
    // Characters, not bytes: count the bytes that start a code point.
    auto characters = [](const std::string& s) {
      return static_cast<std::size_t>(
          std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    };
    // With a limit of 5, "abc" in the field and "wxyz" typed, 3 + 4 and 3 + 3 are too many, so
    // "wx" is added. A text set longer than the limit takes nothing more.
    while (!added.empty() && characters(text_) + characters(added) > maxLength_)
      added = dropLastCodePoint(added);
  }
  if (added.empty()) return;
  edit(text_ + added, added);
}

void TextField::backspace() {
  if (text_.empty()) return;
  edit(dropLastCodePoint(text_), "");
}

void TextField::edit(std::string newText, std::string added) {
  auto keep = shared_from_this();  // the listener may drop the app's handle
  std::string old = std::move(text_);
  text_ = std::move(newText);
  layout();
  emit(TextFieldEvent::Phase::Editing, old, added);
}

void TextField::submit() {
  auto keep = shared_from_this();
  emit(TextFieldEvent::Phase::Submitted);
  // Submitting ends editing (and hides the keyboard), unless the listener moved on.
  if (isFocused()) keyboard_.setFocus(nullptr);
}

void TextField::focusChanged(bool focused) {
  auto keep = shared_from_this();
  focused_ = focused;
  layout();
  emit(focused ? TextFieldEvent::Phase::Began : TextFieldEvent::Phase::Ended);
}

void TextField::emit(TextFieldEvent::Phase phase, const std::string& oldText,
                     const std::string& added) {
  if (!listener_) return;
  TextFieldEvent e{phase, text_, oldText, added, this};
  auto listener = listener_;  // the call may replace it
  listener(e);
}

void TextField::layout() {
  const bool empty = text_.empty();
  label_->text = empty ? placeholder_ : text_;
  label_->color = empty ? kPlaceholderColor : kTextColor;
  TextStyle style = label_->style;
  style.fontSize = fontSize_;
  label_->style = style;

  const double inner = clip_->boxWidth;
  // The placeholder does not count as text, so the caret stays at the start.
  const double textWidth = empty ? 0 : label_->width();
  // With 220 inside and a text 300 wide, left becomes 110 - 2 - 300 = -192 and the caret stands at
  // 108, its far edge on the clip's. Without focus the start of the text shows.
  double left = -inner / 2;
  // Keep the caret in view once the text is longer than the box.
  if (focused_ && textWidth + kCaretWidth > inner) left = inner / 2 - kCaretWidth - textWidth;
  label_->x = left;
  caret_->x = left + textWidth;
  caret_->boxHeight = fontSize_ * 1.15;
  caret_->isVisible = focused_;
  box_->strokeColor = focused_ ? kFocusBorder : kBorder;
  box_->strokeWidth = focused_ ? 3 : 2;
}

}  // namespace engine
