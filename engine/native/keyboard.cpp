#include "engine/native/keyboard.h"

#include <SDL2/SDL.h>

#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/native/text_field.h"

namespace engine {

Keyboard::Keyboard(Stage& stage, Input& input) : stage_(stage), input_(input) {
  showHook_ = [](bool shown) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    // Keys become text (or not) when the platform's events are pumped, before the app sees
    // the click that moves the focus. Without an on-screen keyboard, turning text input off
    // and on again would drop what is typed right after that click, so it stays on; text
    // with no field focused goes nowhere anyway.
    if (!SDL_HasScreenKeyboardSupport()) {
      if (!SDL_IsTextInputActive()) SDL_StartTextInput();
      return;
    }
    if (shown)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  };
  textListener_ = input_.addTextListener([this](const TextInputEvent& e) { return onText(e); });
  removalObserver_ = stage_.addRemovalObserver([this](DisplayObject& o) {
    if (!focusedRaw_) return;
    if (auto f = focused_.lock(); f && f->view().get() == &o) fieldGone(f.get());
  });
}

Keyboard::~Keyboard() {
  input_.removeListener(textListener_);
  if (keyListener_) input_.removeListener(keyListener_);
  stage_.removeRemovalObserver(removalObserver_);
  if (auto f = focused_.lock()) f->focused_ = false;
}

TextField* Keyboard::focused() const {
  auto f = focused_.lock();
  return f ? f.get() : nullptr;
}

void Keyboard::show(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  if (showHook_) showHook_(shown);
}

void Keyboard::listenToKeys() {
  // Key listeners are asked newest first and the app answers every key as handled, so the
  // focused field's listener is made the newest each time a field takes the focus.
  if (keyListener_) input_.removeListener(keyListener_);
  keyListener_ = input_.addKeyListener([this](const KeyEvent& e) { return onKey(e); });
}

void Keyboard::setFocus(TextField* field) {
  std::shared_ptr<TextField> next = field ? field->shared_from_this() : nullptr;
  // A removed or hidden field is refused and the current focus stays as it is.
  if (next && (next->view()->isRemoved() || !next->isVisible())) return;
  std::shared_ptr<TextField> previous = focused_.lock();
  if (previous == next) return;

  focused_ = next;
  focusedRaw_ = next.get();
  if (next) {
    listenToKeys();
    show(true);
  } else {
    if (keyListener_) input_.removeListener(keyListener_);
    keyListener_ = 0;
    show(false);
  }
  // Events last: listeners may move the focus again.
  if (previous && previous->focused_) previous->focusChanged(false);
  // The previous field's listener may have moved the focus, in which case next is not told it
  // gained it.
  if (next && focused_.lock() == next) next->focusChanged(true);
}

// Compares raw pointers, which still match when focused_ has expired. Unlike setFocus, it sends no
// focus event.
void Keyboard::fieldGone(const TextField* field) {
  if (field != focusedRaw_) return;
  if (auto f = focused_.lock()) {
    f->focused_ = false;
    f->layout();
  }
  focused_.reset();
  focusedRaw_ = nullptr;
  if (keyListener_) input_.removeListener(keyListener_);
  keyListener_ = 0;
  show(false);
}

bool Keyboard::onText(const TextInputEvent& event) {
  auto f = focused_.lock();
  if (!f || !f->view()->isVisibleOnScreen()) return false;
  f->typed(event.text);
  return true;
}

bool Keyboard::onKey(const KeyEvent& event) {
  auto f = focused_.lock();
  if (!f || !f->view()->isVisibleOnScreen()) return false;
  const bool submitKey = event.keyName == "return" || event.keyName == "keypad enter";
  if (event.keyName != "backspace" && !submitKey) return false;
  // The key's release is also answered as handled, but only the press edits or submits.
  if (event.phase == KeyPhase::Down) {
    if (submitKey)
      f->submit();
    else
      f->backspace();
  }
  return true;
}

}  // namespace engine
