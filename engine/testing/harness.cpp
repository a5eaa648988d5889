/*
 * Turns taps, drags, keys and wheel turns into SDL events and runs engine frames so that they take
 * effect. Pointer calls work in content units, and pushMouse maps them to window pixels and queues
 * the event. The public calls then step the engine, because a queued event does nothing until a
 * frame runs. Calls that take an object name first look it up among the visible objects and then
 * act on its centre point. lastPointer_ carries the pointer position from one event to the next.
 */
#include "engine/testing/harness.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/input/hit_test.h"

namespace engine {

namespace {

void collectNamed(const DisplayObject& o, const std::string& name, std::vector<DisplayPtr>& out) {
  // A hidden object ends the search for its whole subtree, so a visible child of a hidden group is
  // not found.
  if (!o.isVisible) return;
  if (o.kind() == Kind::Group || o.kind() == Kind::Container) {
    const auto& kids = static_cast<const Group&>(o).children();
    // Children are visited last to first and before their parent, which puts the topmost match at
    // the front of the list that find reads.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) collectNamed(**it, name, out);
  }
  if (o.name == name) out.push_back(std::const_pointer_cast<DisplayObject>(o.shared_from_this()));
}

}  // namespace

Result<std::unique_ptr<Harness>> Harness::create(const HarnessOptions& options) {
  EngineOptions e;
  e.headless = true;
  e.virtualClock = true;
  e.render = options.render;
  e.width = options.width;
  e.height = options.height;
  e.deviceScale = options.deviceScale;
  e.simulator = options.simulator;
  auto made = Engine::create(e);
  if (!made) return Error{made.error()};
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<Harness>(new Harness(std::move(*made)));
}

// The delegated constructor uses the engine while the parameter still owns it; ownership moves
// into the member only afterwards.
Harness::Harness(std::unique_ptr<Engine> owned) : Harness(*owned) {
  owned_ = std::move(owned);
}

Harness::Harness(Engine& engine) : engine_(&engine) {
  urlOpener_ = std::make_shared<RecordingUrlOpener>();
  // This replaces the opener for an engine made elsewhere too, so links the app opens are recorded
  // while it is driven by a script.
  engine_->setUrlOpener(urlOpener_);
}

Harness::~Harness() = default;

void Harness::step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->runFrame();
}

void Harness::waitMs(double ms) {
  // The end time is fixed once, so frame rounding does not add up. Zero or less runs no frame.
  const double until = nowMs() + ms;
  // A frame of slack for rounding: 100 ms is 6 frames, not 7.
  while (nowMs() + 1e-6 < until) step();
}

std::vector<DisplayPtr> Harness::findAll(const std::string& name) const {
  std::vector<DisplayPtr> out;
  collectNamed(engine_->stage().root(), name, out);
  return out;
}

DisplayPtr Harness::find(const std::string& name) const {
  auto all = findAll(name);
  return all.empty() ? nullptr : all.front();
}

Point Harness::centreOf(const DisplayObject& object) {
  const Bounds b = visibleContentBounds(object);
  // An object that shows nothing has no centre, so its own origin stands in.
  if (b.empty()) return object.localToContent({0, 0});
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

void Harness::pushMouse(Uint32 type, Point content) {
  const Point w = engine_->input().viewport().contentToWindow(content);
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = 0;
    // Motion is always sent with the left button held, so moveTo acts as part of a drag and not as
    // hovering.
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = static_cast<Sint32>(std::lround(w.x));
    e.motion.y = static_cast<Sint32>(std::lround(w.y));
    const Point last = engine_->input().viewport().contentToWindow(lastPointer_);
    // Subtracts rounded positions, so the steps add up to the full distance: from 10.4 to 10.6 is
    // 11 - 10 = 1 pixel.
    e.motion.xrel = e.motion.x - static_cast<Sint32>(std::lround(last.x));
    e.motion.yrel = e.motion.y - static_cast<Sint32>(std::lround(last.y));
  } else {
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(std::lround(w.x));
    e.button.y = static_cast<Sint32>(std::lround(w.y));
  }
  // Updated for button events too, and only after the deltas above have read the old value. The
  // first move of a drag is thus measured from its press.
  lastPointer_ = content;
  SDL_PushEvent(&e);
}

void Harness::press(Point p) {
  pushMouse(SDL_MOUSEBUTTONDOWN, p);
  step();
}

void Harness::moveTo(Point p) {
  pushMouse(SDL_MOUSEMOTION, p);
  step();
}

void Harness::release(Point p) {
  pushMouse(SDL_MOUSEBUTTONUP, p);
  step();
}

void Harness::tap(Point p) {
  press(p);
  release(p);
}

Status Harness::tap(const std::string& name) {
  DisplayPtr o = find(name);
  if (!o) return Error{"no visible object named \"" + name + "\""};
  // The name only picks the point. Whatever input finds at that point receives the tap, even if
  // something else covers the object.
  tap(centreOf(*o));
  return {};
}

void Harness::drag(Point from, Point to, double ms) {
  press(from);
  // The small subtraction keeps a rounding error from adding a frame, and at least one move is
  // made even for 0 ms.
  const int frames = std::max(1, static_cast<int>(std::ceil(ms / Engine::kFrameMs - 1e-6)));
  // Starts at 1 because the press already stands at `from`. With 4 frames f runs 0.25, 0.5, 0.75,
  // 1, so the last move lands on `to` before the release.
  for (int i = 1; i <= frames; ++i) {
    const double f = static_cast<double>(i) / frames;
    moveTo({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
  }
  release(to);
}

Status Harness::dragObject(const std::string& name, Point to, double ms) {
  DisplayPtr o = find(name);
  if (!o) return Error{"no visible object named \"" + name + "\""};
  drag(centreOf(*o), to, ms);
  return {};
}

Status Harness::key(const std::string& name) {
  const SDL_Keycode code = name == "back" ? SDLK_ESCAPE : SDL_GetKeyFromName(name.c_str());
  if (code == SDLK_UNKNOWN) return Error{"no key named \"" + name + "\""};
  // Down and up each get their own frame, so the app can see the key held in between.
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    SDL_PushEvent(&e);
    step();
  }
  return {};
}

void Harness::type(const std::string& text) {
  // Goes straight to input, past the SDL queue, so unlike pushText it does not depend on SDL text
  // input being on.
  engine_->input().deliverText(text);
  step();
}

void Harness::pushText(const std::string& text) {
  // Keys typed while text input is off make no text.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_EventState(SDL_TEXTINPUT, SDL_QUERY) != SDL_ENABLE)
    return;
  std::size_t at = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx, so "é" (C3 A9) stays one event: A9 & C0 is
  // 80.
  while (at < text.size()) {
    // One key a code point.
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event's text field has 32 bytes; copying at most 31 leaves the zero from e{} as
    // terminator.
    const std::string key = text.substr(at, std::min<std::size_t>(end - at, 31));
    std::copy(key.begin(), key.end(), e.text.text);
    SDL_PushEvent(&e);
    at = end;
  }
}

void Harness::tapAndType(Point p, const std::string& text) {
  press(p);
  // Queued without a step, unlike release(), so the keys arrive in the same frame as the button
  // going up.
  pushMouse(SDL_MOUSEBUTTONUP, p);
  pushText(text);
  step();
}

void Harness::wheel(Point p, double clicks) {
  const Point w = engine_->input().viewport().contentToWindow(p);
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.which = 0;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  // Carries the fraction that the whole-number field loses: 0.4 clicks gives 0.4 here and 0 in y.
  e.wheel.preciseY = static_cast<float>(clicks);
  e.wheel.y = static_cast<Sint32>(std::lround(clicks));
  e.wheel.mouseX = static_cast<Sint32>(std::lround(w.x));
  e.wheel.mouseY = static_cast<Sint32>(std::lround(w.y));
  SDL_PushEvent(&e);
  step();
}

Status Harness::screenshot(const std::string& path) {
  Renderer* r = engine_->renderer();
  if (!r) return Error{"no renderer: the engine was made without drawing"};
  const std::filesystem::path p(path);
  std::error_code ec;
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  // ec is still clear when the path has no parent folder, so a bare file name passes.
  if (ec) return Error{"cannot make the folder of " + path + ": " + ec.message()};
  return r->saveScreenPng(path);
}

}  // namespace engine
