/*
 * Runs a colouring page: strokes on the board add circles and lines under an outline picture, and
 * long paintings are flattened into an image to limit the number of objects. onBoardTouch feeds
 * addDab, which draws into the last group of ink_ inside layer_. Past a limit, a release calls
 * flattenPainting, which saves the page to a file and after a delay swaps that image in for the
 * dabs. colour_ is what the pen draws with; buttonColour_ is what the colour button shows and what
 * the pen returns to after erasing.
 */
#include "activities/paint/paint.h"

#include "activities/color/color_pick.h"
#include "activities/paint/run_state.h"
#include "engine/core/log.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/platform/engine.h"

namespace activities::paint {

namespace {
constexpr engine::Point kPageCentre{512, 372};
// The line is as wide as the circle's diameter, so the circles round off the ends and joints of a
// stroke.
constexpr double kDabRadius = 9, kDabWidth = 18;
const engine::Color kMarkerTint = engine::Color::rgb255(123, 1, 100);

// The palette swatches a page starts with, one chosen at each build.
const engine::Color kStartColours[] = {
    engine::Color::rgb255(154, 0, 220),  // voilet
    engine::Color::rgb255(255, 0, 250),  // pink
    engine::Color::rgb255(0, 199, 255),  // blue
    engine::Color::rgb255(0, 255, 34),   // lightgreen
    engine::Color::rgb255(255, 229, 0),  // yellow
    engine::Color::rgb255(255, 34, 0),   // red
};

std::string workFile(int n) {
  return "paintWork" + std::to_string(n) + ".png";
}
}  // namespace

void Paint::onCreate(const engine::SceneParams&) {
  buildPaintScene();
}

void Paint::onEnter(const engine::SceneParams&) {
  const std::string& previous = manager().previousName();
  if (!previous.empty() && previous != name()) manager().purge(previous);
}

void Paint::onExit() {
  clearPaintScene();
}

// True from a successful save until the swap timer has run or been cancelled.
bool Paint::flatteningPending() const {
  return timers().isPending(swapTimer_);
}

// Each dab counts as two, a circle and a line. Dabs set aside for a flattening are left out.
std::size_t Paint::inkObjects() const {
  std::size_t n = 0;
  for (const auto& group : ink_) n += group->numChildren();
  return n;
}

// Searches backwards, newest group first, because the current group may be empty right after a
// flattening. With no line at all it returns a default pair.
std::pair<engine::Point, engine::Point> Paint::lastLine() const {
  for (auto g = ink_.rbegin(); g != ink_.rend(); ++g) {
    const auto& children = (*g)->children();
    for (auto c = children.rbegin(); c != children.rend(); ++c) {
      if ((*c)->kind() != engine::Kind::Line) continue;
      const auto& line = static_cast<const engine::Line&>(**c);
      const engine::Point from{line.x, line.y};
      return {from, {from.x + line.points().back().x, from.y + line.points().back().y}};
    }
  }
  return {};
}

engine::ImagePtr Paint::newImage(const std::string& path, double x, double y, double scale) {
  auto img = stage().newImage(&view(), path);
  if (!img) return nullptr;
  img->x = x;
  img->y = y;
  img->xScale = img->yScale = scale;
  return img;
}

std::shared_ptr<engine::Rect> Paint::newBlackRect(double w, double h) {
  auto r = stage().newRect(&view(), kPageCentre.x, kPageCentre.y, w, h);
  r->fill = engine::Paint::solid({0, 0, 0, 1});
  return r;
}

void Paint::buildPaintScene() {
  RunState& run = app().module<RunState>();
  index_ = 1;
  layer_ = stage().newGroup(&view());
  // Needs layer_. From here on ink_ holds at least one group, which addDab relies on.
  startInkGroup();
  penTouch_.reset();
  // An unknown type keeps the list last used in the run.
  if (auto t = findTheme(kOutlineThemes, state().paintType)) run.paintList = *t;
  theme_ = run.paintList;
  // The range must match the six entries of kStartColours.
  colour_ = buttonColour_ = kStartColours[app().random().range(0, 5)];

  // The board is 20 smaller than the frame on each side, so a dab of radius 9 at its edge stays
  // inside the frame. Background and frame are made after it but carry no handlers.
  board_ = newBlackRect(710, 390);
  board_->name = "board";
  board_->onTouch = [this](engine::TouchEvent& e) { return onBoardTouch(e); };
  background_ = newImage("bg_paint.jpg", 512, 342);
  frame_ = newBlackRect(750, 430);
  marker_ = stage().newImageRect(&view(), "brush.png", 250, 250);
  if (marker_) marker_->tint = kMarkerTint;

  auto tool = [this](engine::TouchEvent& e) { return onToolTouch(e); };
  clear_ = newImage("clear_button.png", 200, 100, 0.65);
  eraser_ = newImage("eraser.png", 350, 100, 0.65);
  colourButton_ = newImage("color.png", 500, 100, 0.65);
  for (auto [image, name] :
       {std::pair{&clear_, "clear"}, {&eraser_, "eraser"}, {&colourButton_, "color"}}) {
    if (!*image) continue;
    (*image)->name = name;
    (*image)->onTouch = tool;
  }
  if (colourButton_) colourButton_->tint = buttonColour_;
  markTool(colourButton_);

  auto control = [this](engine::TouchEvent& e) { return onPaintControlTouch(e); };
  menu_ = newImage("menu_sw.png", 924, 100, 0.9);
  if (menu_) {
    menu_->name = "menu";
    if (state().gotoLevelArr && state().gotoLevelArr->has(2))
      menu_->alpha = 0.001;  // came in by a link: stay here
    else
      menu_->onTouch = control;
  }
  next_ = newImage("next.png", 929, 372, 0.6);
  prev_ = newImage("prev.png", 95, 372, 0.6);
  for (auto [image, name] : {std::pair{&next_, "next"}, {&prev_, "prev"}}) {
    if (!*image) continue;
    (*image)->name = name;
    (*image)->onTouch = control;
  }

  loadOutline();
  updatePictureArrows();
  // Puts the ink above the page and the controls; the outline returns to the top with the first
  // dab.
  layer_->toFront();
  state().backButtonStatus = "paint";
}

void Paint::loadOutline() {
  outline_ =
      newImage("paintImg/" + pictureName(theme_, index_) + ".png", kPageCentre.x, kPageCentre.y);
  if (outline_) outline_->name = "outline";
}

void Paint::startInkGroup() {
  auto group = stage().newGroup(layer_.get());
  group->growOnly = true;
  ink_.push_back(std::move(group));
}

void Paint::markTool(const engine::ImagePtr& tool) {
  if (!marker_ || !tool) return;
  marker_->x = tool->x;
  marker_->y = tool->y;
}

// The touch that began last holds the pen, and moves of other fingers are ignored. Began only
// notes the starting point, so a tap without a move leaves no ink.
bool Paint::onBoardTouch(engine::TouchEvent& touch) {
  const engine::Point p{touch.x, touch.y};
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      last_ = p;
      penTouch_ = touch.id;
      break;
    case engine::TouchPhase::Moved:
      if (penTouch_ == touch.id) {
        addDab(p);
        last_ = p;
        if (outline_) outline_->toFront();
      }
      break;
    case engine::TouchPhase::Ended:
      penTouch_.reset();
      // Flattening waits for a finger to lift and runs one at a time: a new one cannot start while
      // a swap is pending.
      if (circles_ > kFlattenAfterDabs && !flatteningPending()) flattenPainting();
      break;
    case engine::TouchPhase::Cancelled:
      penTouch_.reset();
      break;
  }
  return true;
}

// With last_ at (500, 300) and to at (520, 300) this draws a line between them and a circle at the
// new end. The caller moves last_ afterwards.
void Paint::addDab(engine::Point to) {
  engine::Group* ink = ink_.back().get();
  auto circle = stage().newCircle(ink, to.x, to.y, kDabRadius);
  circle->fill = engine::Paint::solid(colour_);
  auto line = stage().newLine(ink, last_, to);
  line->color = colour_;
  line->strokeWidth = kDabWidth;
  ++circles_;
}

// Saves the page so far as a PNG, sets the current ink groups aside and schedules the swap. The
// dabs stay on the stage until the image has loaded, so no stroke vanishes in between.
void Paint::flattenPainting() {
  engine::logLine("#line1 = " + std::to_string(circles_));
  // Built once and kept: a black backing plus the ink layer. The outline stays outside, so it is
  // never baked into the file.
  if (!flattenGroup_) {
    flattenGroup_ = stage().newGroup(&view());
    auto backing = stage().newRect(flattenGroup_.get(), kPageCentre.x, kPageCentre.y, 750, 430);
    backing->fill = engine::Paint::solid({0, 0, 0, 1});
    flattenGroup_->insert(layer_);
    if (outline_) outline_->toFront();
  }
  RunState& run = app().module<RunState>();
  // Stored in run.flattenings only after a successful save, so a failed attempt reuses its number.
  // The count lives in RunState and is not reset when the page is built again.
  const int n = run.flattenings + 1;
  engine::Renderer* renderer = app().engine().renderer();
  auto path = app().folders().resolve(workFile(n), engine::BaseDir::Temporary);
  engine::Status saved = !path       ? engine::Status{engine::Error{path.error()}}
                         : !renderer ? engine::Status{engine::Error{"nothing draws here"}}
                                     : renderer->saveObjectPng(*flattenGroup_, kWorkArea, *path);
  if (!saved) {
    // Keep painting on the dabs as they are; the next release tries again.
    engine::logLine("paint: cannot write " + workFile(n) + ": " + saved.error());
    return;
  }
  run.flattenings = n;
  // Everything painted so far is in the file; later dabs go into a fresh group.
  std::vector<engine::GroupPtr> captured = ink_;
  const int capturedCircles = circles_;
  ink_.clear();
  startInkGroup();
  circles_ = 0;
  // The lambda keeps its own list of the groups because ink_ has already moved on to a fresh one.
  swapTimer_ = performWithDelay(kFlattenSwapMs, [this, n, captured, capturedCircles] {
    auto image =
        stage().newImageRect(layer_.get(), workFile(n), 750, 430, engine::BaseDir::Temporary);
    if (!image) {
      // Unreadable: the dabs stay, and with them their count, so nothing is lost.
      engine::logLine("paint: cannot read " + workFile(n) + "; keeping the dabs");
      // Inserted at the front because the group now being painted into must stay last for addDab.
      ink_.insert(ink_.begin(), captured.begin(), captured.end());
      circles_ += capturedCircles;
      return;
    }
    showWorkFile(n, image, captured);
  });
}

void Paint::showWorkFile(int n, const engine::ImagePtr& image,
                         const std::vector<engine::GroupPtr>& captured) {
  for (const auto& group : captured) group->removeSelf();
  // The new file already contains the older image, which lay in layer_ when it was saved.
  if (flattened_) flattened_->removeSelf();
  flattened_ = image;
  flattened_->x = kPageCentre.x;
  flattened_->y = kPageCentre.y;
  // At the bottom, so ink added during the delay stays on top.
  layer_->insert(0, flattened_);
  if (outline_) outline_->toFront();
  // Spares the file just shown and the one before it: n = 5 deletes paintWork3.png. A failed
  // delete is ignored.
  if (n > 2) (void)app().folders().remove(workFile(n - 2), engine::BaseDir::Temporary);
}

void Paint::openColourChooser() {
  // Opening the chooser ends erasing even before a colour is picked.
  colour_ = buttonColour_;
  app().module<activities::ColorPick>().show(
      [this](double r, double g, double b, double) {
        // The chooser outlives a scene change only in theory; the veil takes every touch.
        if (!colourButton_) return;
        buttonColour_ =
            colour_ = {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1};
        colourButton_->tint = buttonColour_;
        markTool(colourButton_);
      },
      buttonColour_.r, buttonColour_.g, buttonColour_.b, 1.0);
}

bool Paint::onToolTouch(engine::TouchEvent& touch) {
  engine::DisplayObject* tool = touch.target;
  if (touch.phase == engine::TouchPhase::Began) {
    app().input().setFocus(tool);
    if (tool->name == "color") {
      openColourChooser();
    } else if (tool->name == "eraser") {
      // Erasing draws ordinary dabs in this colour, and they count towards flattening like the
      // rest.
      colour_ = {0, 0, 0, 1};  // the board's own black
      markTool(eraser_);
    } else {
      clearPainting();
      colour_ = buttonColour_;
      markTool(colourButton_);
    }
  } else if (touch.phase == engine::TouchPhase::Ended ||
             touch.phase == engine::TouchPhase::Cancelled) {
    app().input().setFocus(nullptr);
  }
  return true;
}

// A step swaps the outline on the press and puts the pen back on the button's colour, ending any
// erasing. The arrows are updated on the release.
bool Paint::onPaintControlTouch(engine::TouchEvent& touch) {
  engine::DisplayObject* control = touch.target;
  if (touch.phase == engine::TouchPhase::Began) {
    app().input().setFocus(control);
    if (control->name == "menu") {
      state().backButtonStatus = "rate";
      manager().gotoScene("menu_paint");
      return true;
    }
    index_ = stepIndex(index_, control->name == "next" ? 1 : -1, theme_.count);
    if (outline_) outline_->removeSelf();
    outline_.reset();
    clearPainting();
    loadOutline();
    colour_ = buttonColour_;
    markTool(colourButton_);
  } else if (touch.phase == engine::TouchPhase::Ended ||
             touch.phase == engine::TouchPhase::Cancelled) {
    app().input().setFocus(nullptr);
    updatePictureArrows();
  }
  return true;
}

void Paint::updatePictureArrows() {
  activities::paint::updatePictureArrows(prev_.get(), next_.get(), index_, theme_.count);
}

// The flattened image and every dab go; a flattening still waiting to be shown is dropped
// with them, so an old painting never comes back on a cleared page.
void Paint::clearPainting() {
  timers().cancel(swapTimer_);
  if (flattened_) flattened_->removeSelf();
  flattened_.reset();
  for (const auto& group : ink_) group->removeSelf();
  ink_.clear();
  // Restores the rule that ink_ has a current group to draw into.
  if (layer_) startInkGroup();
  circles_ = 0;
}

// Unlike clearPainting this leaves ink_ empty, so nothing may be drawn until buildPaintScene runs
// again. The timer is cancelled first because its callback uses layer_, which is dropped below.
void Paint::clearPaintScene() {
  timers().cancel(swapTimer_);
  if (flattened_) flattened_->removeSelf();
  flattened_.reset();
  for (const auto& group : ink_) group->removeSelf();
  ink_.clear();
  for (auto* image : {&background_, &marker_, &clear_, &eraser_, &colourButton_, &menu_, &next_,
                      &prev_, &outline_}) {
    if (*image) (*image)->removeSelf();
    image->reset();
  }
  for (auto* rect : {&board_, &frame_}) {
    if (*rect) (*rect)->removeSelf();
    rect->reset();
  }
  for (auto* group : {&layer_, &flattenGroup_}) {
    if (*group) (*group)->removeSelf();
    group->reset();
  }
  penTouch_.reset();
  circles_ = 0;
}

}  // namespace activities::paint
