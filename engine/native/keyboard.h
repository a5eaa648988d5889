#pragma once
// Which text field typed text goes to, and the on-screen keyboard that goes with it.
//
// At most one field has the keyboard focus. Typed text (SDL text input, or
// Input::deliverText from the harness) goes to that field through its keyboard kind's
// filter; backspace deletes the last code point; return submits. A field only takes text
// while it is visible on screen. Focus ends when the field is hidden, submitted or removed.
//
// Key listeners are asked newest first, and the app's own handler answers every key. So
// the keyboard listens to keys only while a field has the focus, under a listener made anew
// each time a field takes it: backspace and return reach the field before the app. (A key
// listener added while a field already has the focus is asked first.)
//
// The engine makes one Keyboard after its Stage and Input and keeps it until after the
// app's text fields are gone.

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Input;
class Stage;
class TextField;
struct KeyEvent;
struct TextInputEvent;

class Keyboard {
 public:
  // Shows (true) or hides (false) the platform's text input. Once SDL's video is up, the
  // default turns SDL text input (and the on-screen keyboard) on and off on devices that have
  // one; elsewhere it keeps text input on, so no key typed as a field takes the focus is lost.
  using ShowHook = std::function<void(bool shown)>;

  Keyboard(Stage& stage, Input& input);
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  void setShowHook(ShowHook hook) { showHook_ = std::move(hook); }

  // Gives the focus to `field` (nullptr: to none, which hides the keyboard). The field that
  // loses it gets its "ended" event, the one that gains it "began". A hidden or removed
  // field cannot take the focus.
  void setFocus(TextField* field);
  TextField* focused() const;
  bool isShown() const { return shown_; }

  Stage& stage() const { return stage_; }
  Input& input() const { return input_; }

 private:
  friend class TextField;
  void fieldGone(const TextField* field);  // removed or destroyed: no events
  void show(bool shown);
  bool onText(const TextInputEvent& event);
  bool onKey(const KeyEvent& event);
  void listenToKeys();

  Stage& stage_;
  Input& input_;
  ShowHook showHook_;
  std::weak_ptr<TextField> focused_;
  const TextField* focusedRaw_ = nullptr;
  bool shown_ = false;
  std::uint64_t textListener_ = 0;
  std::uint64_t keyListener_ = 0;
  std::uint64_t removalObserver_ = 0;
};

}  // namespace engine
