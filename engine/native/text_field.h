#pragma once
// A one-line text field drawn by the engine: a rounded box with the text (or the grey
// placeholder) and a caret while it has the keyboard focus. A tap on it takes the focus;
// typed text arrives through the Keyboard, filtered by the field's keyboard kind.
//
//   auto field = TextField::make(keyboard, overlay, 602, 262, 240, 60);
//   field->setPlaceholder("Mobile Number");
//   field->setKeyboard(KeyboardKind::Phone);
//   field->setListener([](const TextFieldEvent& e) { ... });
//
// The field works while its handle is held; remove its view (removeSelf) when done.

#include <functional>
#include <memory>
#include <string>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/native/input_filter.h"

namespace engine {

class Keyboard;
class TextField;

struct TextFieldEvent {
  enum class Phase {
    Began,      // took the keyboard focus
    Editing,    // the text changed by typing or backspace
    Submitted,  // return pressed; "ended" follows, as submitting ends editing
    Ended,      // lost the keyboard focus
  };
  Phase phase = Phase::Began;
  std::string text;           // the field's text now
  std::string oldText;        // Editing: the text before the change
  std::string newCharacters;  // Editing: what was added ("" for a deletion)
  TextField* target = nullptr;
};

class TextField : public std::enable_shared_from_this<TextField> {
 public:
  using Listener = std::function<void(const TextFieldEvent&)>;

  static constexpr double kPadding = 10;  // between the box's edge and the text

  // Centred on (x, y) in `parent` (nullptr: the scene layer). The font size starts at half
  // the height.
  static std::shared_ptr<TextField> make(Keyboard& keyboard, Group* parent, double x, double y,
                                         double width, double height);
  ~TextField();
  TextField(const TextField&) = delete;
  TextField& operator=(const TextField&) = delete;

  // Place, name and remove the field through its view.
  const GroupPtr& view() const { return view_; }
  void removeSelf();

  const std::string& text() const { return text_; }
  // Replaces the text as is, without an editing event.
  void setText(std::string text);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string placeholder);
  double fontSize() const { return fontSize_; }
  void setFontSize(double size);
  KeyboardKind keyboard() const { return kind_; }
  void setKeyboard(KeyboardKind kind) { kind_ = kind; }
  // The most characters (code points) typing may leave in the field; 0: no limit. What is
  // typed beyond it is refused.
  std::size_t maxLength() const { return maxLength_; }
  void setMaxLength(std::size_t characters) { maxLength_ = characters; }
  void setListener(Listener listener) { listener_ = std::move(listener); }

  bool isVisible() const { return view_->isVisible; }
  // Hiding a focused field ends its editing first.
  void setVisible(bool visible);
  bool isFocused() const;
  double width() const { return width_; }
  double height() const { return height_; }

  // The parts drawn, for tests and for a look of the app's own.
  const std::shared_ptr<Rect>& box() const { return box_; }
  const std::shared_ptr<Text>& label() const { return label_; }  // text or placeholder
  const std::shared_ptr<Rect>& caret() const { return caret_; }

 private:
  friend class Keyboard;
  TextField(Keyboard& keyboard, double width, double height);
  void build(Group* parent, double x, double y);
  bool onTouch(TouchEvent& event);
  void typed(const std::string& text);
  void backspace();
  void submit();
  void focusChanged(bool focused);
  void edit(std::string newText, std::string added);
  void emit(TextFieldEvent::Phase phase, const std::string& oldText = {},
            const std::string& added = {});
  void layout();

  Keyboard& keyboard_;
  double width_, height_;
  double fontSize_;
  std::string text_, placeholder_;
  KeyboardKind kind_ = KeyboardKind::Default;
  std::size_t maxLength_ = 0;
  Listener listener_;
  bool focused_ = false;

  GroupPtr view_;
  std::shared_ptr<Rect> box_;
  std::shared_ptr<Container> clip_;
  std::shared_ptr<Text> label_;
  std::shared_ptr<Rect> caret_;
};

}  // namespace engine
