/*
 * Turns SDL events into touches, taps, keys, text and app events and offers them to display
 * objects, then to screen-wide listeners. Platform handlers convert window positions to content
 * units and call the pointer methods, which keep the one touch in active_ and send its phases
 * through dispatchTouch; a short enough release goes on to dispatchTap. Listeners may remove
 * objects, change listeners or end the touch while being called, so the dispatch code works on
 * copies and looks at the state again after calls. A removal observer on the stage marks the touch
 * orphaned when its owner goes.
 */
#include "engine/input/input.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "engine/core/clock.h"
#include "engine/display/stage.h"
#include "engine/input/hit_test.h"

namespace engine {

namespace {

// Calls listeners newest first until one answers true.
template <class Map, class Event>
bool offerNewestFirst(const Map& listeners, Event& event) {
  // Ids only grow, so walking the map backwards gives newest first. The copy lets a listener add
  // or remove listeners while it runs; one removed during the round can still be called in it.
  std::vector<typename Map::mapped_type> copy;
  copy.reserve(listeners.size());
  for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) copy.push_back(it->second);
  for (auto& fn : copy)
    if (fn(event)) return true;
  return false;
}

double distance(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

Input::Input(Stage& stage, const Clock& clock) : stage_(stage), clock_(clock) {
  // beganOn, pressed and focusRaw are bare addresses, so they must be cleared as the object goes,
  // or a later object at the same address could match.
  removalObserver_ = stage_.addRemovalObserver([this](DisplayObject& o) {
    if (!active_) return;
    ActiveTouch& t = *active_;
    if (t.focusRaw == &o) {
      t.focus.reset();
      t.focusRaw = nullptr;
      t.orphaned = true;
    }
    if (t.beganOn == &o || t.pressed == &o) {
      t.beganOn = t.pressed = nullptr;
      t.orphaned = true;
    }
  });
}

Input::~Input() {
  // The observer captures this, so it must not outlive the Input. The stage has to be alive still
  // at this point.
  stage_.removeRemovalObserver(removalObserver_);
}

// --- touches ---

void Input::pointerDown(std::int64_t finger, Point at) {
  if (active_) return;  // one finger at a time
  active_ = ActiveTouch{};
  active_->finger = finger;
  // Finger numbers can come round again (the mouse always uses the same one), while the id is new
  // for each touch. A caller holding an old id therefore can't match a later touch in setPressed
  // or wasPressedOn.
  active_->id = nextTouchId_++;
  active_->start = active_->last = at;
  dispatchTouch(TouchPhase::Began, at);
}

void Input::pointerMove(std::int64_t finger, Point at) {
  // A move to the same point is dropped, so listeners see Moved only when the position changes.
  if (!active_ || active_->finger != finger || active_->last == at) return;
  active_->last = at;
  dispatchTouch(TouchPhase::Moved, at);
}

void Input::pointerUp(std::int64_t finger, Point at) {
  if (!active_ || active_->finger != finger) return;
  active_->last = at;
  const Point start = active_->start;
  dispatchTouch(TouchPhase::Ended, at);
  // Read before the reset, and after the Ended dispatch, since an Ended listener may itself remove
  // the touch's owner.
  const bool orphaned = active_->orphaned;
  active_.reset();
  // Only the two end points count, not the path between. Down at (100, 100) and up at (112, 109)
  // is 15 units, a tap; up at (130, 100) is 30, not one. The touch is already cleared, so tap
  // listeners see no finger down.
  if (!orphaned && distance(start, at) <= kTapSlop) dispatchTap(at);
}

void Input::pointerCancel(std::int64_t finger) {
  if (!active_ || active_->finger != finger) return;
  // The touch must still be active here, as dispatchTouch reads its start, id and focus. No tap
  // follows a cancel.
  dispatchTouch(TouchPhase::Cancelled, active_->last);
  active_.reset();
}

void Input::cancelTouch() {
  if (active_) pointerCancel(active_->finger);
}

void Input::setFocus(DisplayObject* object) {
  if (!active_) return;
  if (object && object->isRemoved()) object = nullptr;
  active_->focusRaw = object;
  // The weak pointer lets dispatch check that the object still lives without keeping it alive;
  // focusRaw serves the address comparison in the removal observer.
  active_->focus = object ? object->weak_from_this() : std::weak_ptr<DisplayObject>{};
}

void Input::setPressed(DisplayObject* object, std::int64_t touchId) {
  // A stale id, or a touch that has already lost its owner, can't gain a new press.
  if (!active_ || active_->id != touchId || active_->orphaned) return;
  active_->pressed = object && !object->isRemoved() ? object : nullptr;
}

bool Input::wasPressedOn(const DisplayObject* object, std::int64_t touchId) const {
  return object && active_ && active_->id == touchId && !active_->orphaned &&
         active_->pressed == object;
}

DisplayObject* Input::focus() const {
  if (!active_) return nullptr;
  DisplayPtr f = active_->focus.lock();
  return f && !f->isRemoved() ? f.get() : nullptr;
}

void Input::dispatchTouch(TouchPhase phase, Point at) {
  TouchEvent ev;
  ev.phase = phase;
  ev.x = at.x;
  ev.y = at.y;
  ev.xStart = active_->start.x;
  ev.yStart = active_->start.y;
  ev.id = active_->id;
  ev.timeMs = clock_.nowMs();

  // What the touch began on has gone: the rest of it belongs to nothing on screen.
  if (active_->orphaned) return;
  // A focused touch goes to its object alone, wherever the finger is.
  if (DisplayPtr f = active_->focus.lock(); f && !f->isRemoved()) {
    // With no touch listener on the focused object the phase is dropped, not passed to the objects
    // below or the screen-wide listeners. The copy keeps the function alive if the call replaces
    // onTouch.
    if (auto listener = f->onTouch) {
      ev.target = f.get();
      listener(ev);
    }
    return;
  }
  // The list holds shared pointers taken before any listener runs, so an object removed midway
  // stays valid to look at.
  for (const DisplayPtr& o : hitTest(stage_.root(), at, HitKind::Touch)) {
    // Earlier listeners may have removed objects or changed listeners.
    if (o->isRemoved() || !o->onTouch) continue;
    auto listener = o->onTouch;  // the call may drop the object's own copy
    ev.target = o.get();
    if (listener(ev)) {
      // beganOn is not set until the listener returns, so the removal observer can't have caught a
      // removal made inside the call. The listener may also have cancelled the touch, hence the
      // test of active_.
      if (phase == TouchPhase::Began && active_) {
        // A press that removed its own object has used the touch up.
        if (o->isRemoved())
          active_->orphaned = true;
        else
          active_->beganOn = o.get();
      }
      return;
    }
    // A listener may have made this touch's focus for an object; it rules from now on,
    // but this phase has been offered where it was.
    if (!active_) return;
  }
  ev.target = nullptr;
  offerNewestFirst(touchListeners_, ev);
}

void Input::dispatchTap(Point at) {
  const double now = clock_.nowMs();
  // Each tap is measured against the one before, not the first of the run. Releases on one spot at
  // 1000, 1300 and 1700 ms count 1, 2, 1: the gaps are 300 and 400 ms against a limit of 350.
  const bool follows = now - lastTapMs_ <= kMultiTapMs && distance(at, lastTapAt_) <= kTapSlop;
  lastTapCount_ = follows ? lastTapCount_ + 1 : 1;
  // Stored before any listener is called, so taps that nobody takes still count towards the run.
  lastTapMs_ = now;
  lastTapAt_ = at;

  TapEvent ev;
  ev.x = at.x;
  ev.y = at.y;
  ev.numTaps = lastTapCount_;
  for (const DisplayPtr& o : hitTest(stage_.root(), at, HitKind::Tap)) {
    if (o->isRemoved() || !o->onTap) continue;
    auto listener = o->onTap;
    ev.target = o.get();
    if (listener(ev)) return;
  }
  ev.target = nullptr;
  offerNewestFirst(tapListeners_, ev);
}

// --- keys, text, app events ---

bool Input::deliverKey(const KeyEvent& event) {
  KeyEvent ev = event;
  return offerNewestFirst(keyListeners_, ev);
}

bool Input::deliverWheel(Point at, double dy) {
  if (dy == 0) return false;
  WheelEvent ev;
  ev.x = at.x;
  ev.y = at.y;
  ev.dy = dy;
  for (const DisplayPtr& o : hitTest(stage_.root(), at, HitKind::Wheel)) {
    if (o->isRemoved()) continue;
    auto listener = o->onWheel;
    if (!listener) return false;  // covered by something that takes touches
    ev.target = o.get();
    // The search stops at the first object with a wheel listener, even when it answers false.
    return listener(ev);
  }
  return false;
}

bool Input::deliverText(const std::string& text) {
  if (text.empty()) return false;
  TextInputEvent ev{text};
  return offerNewestFirst(textListeners_, ev);
}

void Input::deliverAppEvent(AppEvent event) {
  // Exit is final: no app event is delivered after it.
  if (exited_) return;
  switch (event) {
    case AppEvent::Suspend:
      if (suspended_) return;
      // Listeners get the touch's Cancelled phase before they hear of the suspend.
      cancelTouch();
      suspended_ = true;
      break;
    case AppEvent::Resume:
      if (!suspended_) return;
      suspended_ = false;
      break;
    case AppEvent::Exit:
      cancelTouch();
      exited_ = true;
      break;
  }
  // App listeners are called oldest first, and none can stop the others.
  std::vector<AppListener> copy;
  for (const auto& [id, fn] : appListeners_) copy.push_back(fn);
  for (auto& fn : copy) fn(event);
}

// --- listeners ---

std::uint64_t Input::addTouchListener(TouchListener l) {
  // One counter serves all five maps, so an id belongs to a single listener and removeListener can
  // try every map without knowing its kind.
  touchListeners_.emplace(nextListener_, std::move(l));
  return nextListener_++;
}
std::uint64_t Input::addTapListener(TapListener l) {
  tapListeners_.emplace(nextListener_, std::move(l));
  return nextListener_++;
}
std::uint64_t Input::addKeyListener(KeyListener l) {
  keyListeners_.emplace(nextListener_, std::move(l));
  return nextListener_++;
}
std::uint64_t Input::addTextListener(TextListener l) {
  textListeners_.emplace(nextListener_, std::move(l));
  return nextListener_++;
}
std::uint64_t Input::addAppListener(AppListener l) {
  appListeners_.emplace(nextListener_, std::move(l));
  return nextListener_++;
}

void Input::removeListener(std::uint64_t id) {
  touchListeners_.erase(id);
  tapListeners_.erase(id);
  keyListeners_.erase(id);
  textListeners_.erase(id);
  appListeners_.erase(id);
}

// --- platform events ---

Point Input::windowToContent(double wx, double wy) const {
  return viewport_.windowToContent({wx, wy});
}

std::string Input::keyName(SDL_Keycode key) const {
  if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return "back";
  if (simulator_ && key == SDLK_b) return "back";
  std::string name = SDL_GetKeyName(key);
  // tolower needs a value in unsigned char range; the bytes of a non-ASCII key name could be
  // negative as plain char.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

void Input::handleSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touch screens also send made-up mouse events; the finger events carry those.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      if (e.type == SDL_MOUSEBUTTONDOWN)
        pointerDown(kMouseFinger, windowToContent(e.button.x, e.button.y));
      else
        pointerUp(kMouseFinger, windowToContent(e.button.x, e.button.y));
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return;
      pointerMove(kMouseFinger, windowToContent(e.motion.x, e.motion.y));
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // made up from the mouse
      // SDL gives finger positions as fractions of the window: 0.5 in a window 800 wide becomes
      // 400 before the content conversion.
      const Point at = windowToContent(e.tfinger.x * viewport_.windowWidth,
                                       e.tfinger.y * viewport_.windowHeight);
      const auto finger = static_cast<std::int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN)
        pointerDown(finger, at);
      else if (e.type == SDL_FINGERMOTION)
        pointerMove(finger, at);
      else
        pointerUp(finger, at);
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      // The precise value keeps fractional scrolling; the whole-step value stands in when it is
      // zero. A flipped direction is then negated, so dy has one sign convention.
      double dy = e.wheel.preciseY != 0 ? e.wheel.preciseY : e.wheel.y;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
      deliverWheel(windowToContent(e.wheel.mouseX, e.wheel.mouseY), dy);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) return;
      deliverKey(
          {keyName(e.key.keysym.sym), e.type == SDL_KEYDOWN ? KeyPhase::Down : KeyPhase::Up});
      return;
    case SDL_TEXTINPUT:
      deliverText(e.text.text);
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      deliverAppEvent(AppEvent::Suspend);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      deliverAppEvent(AppEvent::Resume);
      return;
    case SDL_WINDOWEVENT:
      // Losing focus and entering the background may both arrive; deliverAppEvent passes on only
      // the first Suspend.
      if (!windowFocusIsSuspend_) return;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        deliverAppEvent(AppEvent::Suspend);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        deliverAppEvent(AppEvent::Resume);
      return;
    default:
      return;
  }
}

}  // namespace engine
