#pragma once
// Touches, taps, keys, text and app events, delivered to display objects and to screen-wide
// listeners.
//
// Touches: one finger at a time; while one is down, other fingers (and the mouse) are
// ignored. The mouse's left button acts as a finger. Each phase (began, moved, ended,
// cancelled) goes to the object that has the touch's focus, if any; otherwise to the objects
// under the finger, topmost first (see hit_test.h), until a listener answers true; a touch
// no object takes goes to the screen-wide touch listeners. Focus belongs to the touch: it
// ends with it, and when its object is removed.
//
// A touch is owned by what it began on: the object whose listener took its "began", the
// touch's focus, and a release button's press (release_button.h). When one of them is
// removed while the finger is down, the rest of that touch (moves, end, cancel and its tap)
// goes nowhere: it is never offered to what lies under the finger on the next screen.
//
// Tap: a finger that goes up (not cancelled) within kTapSlop content units of where it went
// down, however long it stayed down. Taps go to onTap listeners under the release point,
// topmost first, then to the screen-wide tap listeners; touch and tap listeners are
// independent of each other. numTaps counts taps that follow each other within
// kMultiTapMs and kTapSlop.
//
// Wheel: the mouse wheel goes to the topmost object under the pointer that takes the wheel
// or touches; only a wheel listener there acts on it.
//
// Keys go to key listeners, newest first, until one answers handled. Escape and the Android
// back key are named "back"; so is "b" when the simulator flag is on. Other keys carry
// SDL's key name in lower case ("a", "return", "backspace"). Key repeats are not delivered.
//
// App events: suspend and resume (also for window focus lost and regained, on the desktop),
// never twice in a row; a finger down at suspend is cancelled. Exit is delivered by the
// engine just before its loop ends.

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/events.h"
#include "engine/display/types.h"
#include "engine/render/viewport.h"

namespace engine {

class Clock;
class DisplayObject;
class Stage;

enum class KeyPhase { Down, Up };

struct KeyEvent {
  std::string keyName;
  KeyPhase phase = KeyPhase::Down;
  bool isBack() const { return keyName == "back"; }
};

enum class AppEvent { Suspend, Resume, Exit };

struct TextInputEvent {
  std::string text;  // UTF-8, as typed (may be several characters)
};

class Input {
 public:
  static constexpr double kTapSlop = 20;      // content units
  static constexpr double kMultiTapMs = 350;  // between one release and the next
  static constexpr std::int64_t kMouseFinger = -1;

  using TouchListener = std::function<bool(TouchEvent&)>;
  using TapListener = std::function<bool(TapEvent&)>;
  using KeyListener = std::function<bool(const KeyEvent&)>;
  using TextListener = std::function<bool(const TextInputEvent&)>;
  using AppListener = std::function<void(AppEvent)>;

  Input(Stage& stage, const Clock& clock);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Where the content area sits in the window (for mouse and finger events).
  void setViewport(const Viewport& viewport) { viewport_ = viewport; }
  const Viewport& viewport() const { return viewport_; }
  void setSimulator(bool on) { simulator_ = on; }
  // Desktop: window focus lost / regained count as suspend / resume.
  void setWindowFocusIsSuspend(bool on) { windowFocusIsSuspend_ = on; }

  // Platform events (mouse, fingers, keys, text, app and window focus). Others are ignored.
  void handleSdlEvent(const SDL_Event& event);

  // Fingers in content units; every platform path ends here. `finger` names the finger
  // while it is down (kMouseFinger for the mouse).
  void pointerDown(std::int64_t finger, Point content);
  void pointerMove(std::int64_t finger, Point content);
  void pointerUp(std::int64_t finger, Point content);
  void pointerCancel(std::int64_t finger);
  // Cancels the touch that is down, if any.
  void cancelTouch();
  bool isTouchDown() const { return active_.has_value(); }

  // Focus for the touch that is down (ignored when no finger is down). nullptr gives it up.
  void setFocus(DisplayObject* object);
  DisplayObject* focus() const;
  // A release button's press: the touch that is down (`touchId`) began on `object`.
  void setPressed(DisplayObject* object, std::int64_t touchId);
  // Whether the touch that is down is `touchId` and began on `object`.
  bool wasPressedOn(const DisplayObject* object, std::int64_t touchId) const;
  // Whether the touch that is down has lost what it began on (the rest of it goes nowhere).
  bool isTouchOrphaned() const { return active_ && active_->orphaned; }

  // Delivery by hand (the platform paths and the test harness use these). Return handled.
  bool deliverKey(const KeyEvent& event);
  bool deliverText(const std::string& text);
  bool deliverWheel(Point content, double dy);
  void deliverAppEvent(AppEvent event);
  bool isSuspended() const { return suspended_; }

  // Screen-wide listeners; every add answers an id for removeListener.
  std::uint64_t addTouchListener(TouchListener l);
  std::uint64_t addTapListener(TapListener l);
  std::uint64_t addKeyListener(KeyListener l);
  std::uint64_t addTextListener(TextListener l);
  std::uint64_t addAppListener(AppListener l);
  void removeListener(std::uint64_t id);

 private:
  struct ActiveTouch {
    std::int64_t finger = 0;
    std::int64_t id = 0;
    Point start, last;
    std::weak_ptr<DisplayObject> focus;
    const DisplayObject* focusRaw = nullptr;
    // What the touch began on: the listener that took "began", and a release button's press.
    const DisplayObject* beganOn = nullptr;
    const DisplayObject* pressed = nullptr;
    bool orphaned = false;
  };

  void dispatchTouch(TouchPhase phase, Point at);
  void dispatchTap(Point at);
  Point windowToContent(double wx, double wy) const;
  std::string keyName(SDL_Keycode key) const;

  Stage& stage_;
  const Clock& clock_;
  std::uint64_t removalObserver_ = 0;
  Viewport viewport_;
  bool simulator_ = false;
  bool windowFocusIsSuspend_ = true;
  bool suspended_ = false;
  bool exited_ = false;

  std::optional<ActiveTouch> active_;
  std::int64_t nextTouchId_ = 1;
  // The last tap, for numTaps.
  double lastTapMs_ = -1e18;
  Point lastTapAt_;
  int lastTapCount_ = 0;

  std::uint64_t nextListener_ = 1;
  std::map<std::uint64_t, TouchListener> touchListeners_;
  std::map<std::uint64_t, TapListener> tapListeners_;
  std::map<std::uint64_t, KeyListener> keyListeners_;
  std::map<std::uint64_t, TextListener> textListeners_;
  std::map<std::uint64_t, AppListener> appListeners_;
};

}  // namespace engine
