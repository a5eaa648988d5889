/*
 * Runs a scratch picture: a colour image lies under a canvas holding a filtered copy, and finger
 * stamps erase the copy to uncover the image. buildMagicScene picks the theme, makes the controls
 * and registers the listeners; loadMagicPicture builds one picture with its canvas, and runs again
 * after clearMagicPicture at each step to another. onScratchTouch thins out the touches and passes
 * points to stampBrush in canvas coordinates. The listeners and the hint timer hold this, so
 * clearMagicScene must undo them.
 */
#include "activities/paint/magicPaint.h"

#include <charconv>

#include "activities/paint/run_state.h"
#include "engine/core/log.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"

namespace activities::paint {

namespace {
// Stamp centres stay within this box around the canvas centre (ends count).
constexpr double kStampHalfWidth = 385, kStampHalfHeight = 220;
constexpr double kStampSpacingSquared = 100;  // stamps along a stroke are more than 10 apart
constexpr engine::Point kHintFrom{312, 492}, kHintTo{712, 242};

// Shortest form that reads back as the same number ("450", "337.5").
std::string number(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc{} ? std::string(buf, end) : std::to_string(v);
}
}  // namespace

void MagicPaint::onCreate(const engine::SceneParams&) {
  buildMagicScene();
}

void MagicPaint::onEnter(const engine::SceneParams&) {
  const std::string& previous = manager().previousName();
  // Coming back from this same scene must not purge it.
  if (!previous.empty() && previous != name()) manager().purge(previous);
}

void MagicPaint::onExit() {
  clearMagicScene();
}

engine::ImagePtr MagicPaint::newImage(const std::string& path, double x, double y, double scale) {
  auto img = stage().newImage(&view(), path);
  if (!img) return nullptr;
  img->x = x;
  img->y = y;
  img->xScale = img->yScale = scale;
  return img;
}

void MagicPaint::buildMagicScene() {
  RunState& run = app().module<RunState>();
  // An unknown type leaves the list last used in RunState.
  if (auto t = findTheme(kColourThemes, state().magicType)) run.magicList = *t;
  theme_ = run.magicList;
  index_ = 1;

  background_ = newImage("bg.jpg", 512, 342);
  next_ = newImage("next.png", 929, 342, 0.6);
  prev_ = newImage("prev.png", 95, 342, 0.6);
  menu_ = newImage("menu_sw.png", 924, 100, 0.9);
  auto control = [this](engine::TouchEvent& e) { return onMagicControlTouch(e); };
  if (next_) {
    next_->name = "next";
    next_->onTouch = control;
  }
  if (prev_) {
    prev_->name = "prev";
    prev_->onTouch = control;
  }
  if (menu_) {
    menu_->name = "menu";
    if (state().gotoLevelArr && state().gotoLevelArr->has(2))
      menu_->alpha = 0.001;  // came in by a link: stay here
    else
      menu_->onTouch = control;
  }

  // Path and size are looked up once and reused for each stamp. They are stored only if both are
  // found, so an empty brushPath_ means no brush.
  if (auto path = stage().resolvePath("brush.png")) {
    if (auto size = stage().probeImage(*path)) {
      brushPath_ = *path;
      brushSize_ = *size;
    }
  }
  if (brushPath_.empty()) engine::logLine("magicPaint: no brush; scratching draws nothing");

  loadMagicPicture();
  updatePictureArrows();
  touchListener_ =
      app().input().addTouchListener([this](engine::TouchEvent& e) { return onScratchTouch(e); });
  hintTimer_ = performWithDelay(kHintDelayMs, [this] { showHint(); });
  state().backButtonStatus = "magicPaint";
  appListener_ =
      app().input().addAppListener([this](engine::AppEvent e) { onMagicSystemEvent(e); });
}

void MagicPaint::loadMagicPicture() {
  const std::string file = "magicImg/" + pictureName(theme_, index_) + ".jpg";
  picture_ = newImage(file, kCanvasCentre.x, kCanvasCentre.y);
  canvas_ = stage().newCanvas(&view(), engine::Stage::kContentWidth, engine::Stage::kContentHeight);
  canvas_->x = kCanvasCentre.x;
  canvas_->y = kCanvasCentre.y;
  canvas_->name = "scratch";
  if (picture_) {
    const engine::Size natural = picture_->naturalSize();
    const double s = fitScale(natural.width, natural.height);
    picture_->xScale = picture_->yScale = s;
    engine::logLine("currentHeight = " + number(natural.height * s));
    engine::logLine("currentWidth = " + number(natural.width * s));
    // Not placed on the stage: it is seen only as drawn into the canvas, at the picture's own
    // scale so that the two coincide.
    copy_ = engine::Image::make(picture_->path(), natural);
    copy_->xScale = copy_->yScale = s;
    copy_->filter =
        app().random().range(1, 2) == 1 ? engine::Filter::sobel() : engine::Filter::emboss(0.2);
    canvas_->draw(copy_);
    canvas_->invalidate();
  }
  // The new picture and canvas were added last and would cover the controls.
  for (auto* control : {&next_, &prev_, &menu_})
    if (*control) (*control)->toFront();
  if (cursor_) cursor_->toFront();
}

// p is measured from the canvas centre. The checks come before the insert, so stampPoints_ holds
// only points that were drawn.
void MagicPaint::stampBrush(engine::Point p) {
  if (p.x < -kStampHalfWidth || p.x > kStampHalfWidth || p.y < -kStampHalfHeight ||
      p.y > kStampHalfHeight)
    return;
  if (!canvas_ || brushPath_.empty()) return;
  // A repeat of the very same point is dropped, as a second stamp would erase half-cleared pixels
  // further.
  if (!stampPoints_.insert({p.x, p.y}).second) return;
  auto stamp = engine::Image::make(brushPath_, brushSize_);
  stamp->x = p.x;
  stamp->y = p.y;
  // Erases: the canvas keeps (1 - brush alpha) of what it had and takes none of the brush's
  // colour. Alpha 1 clears a pixel, 0.25 leaves three quarters.
  stamp->blendMode =
      engine::BlendMode::custom(engine::BlendFactor::Zero, engine::BlendFactor::OneMinusSrcAlpha);
  stamps_.push_back(p);
  canvas_->draw(stamp);
  canvas_->invalidate();
}

// A stroke stamps at its start and then on moves far enough from the last point: 6 across and 8
// down gives exactly 100 and is skipped, 7 and 8 gives 113 and stamps.
bool MagicPaint::onScratchTouch(engine::TouchEvent& touch) {
  std::optional<engine::Point>& last = app().module<RunState>().lastStamp;
  const engine::Point p{touch.x - kCanvasCentre.x, touch.y - kCanvasCentre.y};
  if (touch.phase == engine::TouchPhase::Began) {
    last = p;
    stampBrush(p);
    cancelHint();
  } else if (touch.phase == engine::TouchPhase::Moved && last) {
    const double dx = p.x - last->x, dy = p.y - last->y;
    if (dx * dx + dy * dy > kStampSpacingSquared) {
      stampBrush(p);
      // Advances only when the spacing is passed, so short steps add up until the distance is
      // enough.
      last = p;
    }
  }
  return true;
}

void MagicPaint::showHint() {
  cursor_ = newImage("LearnWords/cursor.png", kHintFrom.x, kHintFrom.y);
  if (!cursor_) return;
  cursor_->name = "cursor";
  to(cursor_,
     {.time = kHintGlideMs, .easing = engine::Easing::InBack, .x = kHintTo.x, .y = kHintTo.y});
}

// Covers both states of the hint, still waiting or already gliding.
void MagicPaint::cancelHint() {
  timers().cancel(hintTimer_);
  // Removing the cursor ends its glide too.
  if (cursor_) cursor_->removeSelf();
  cursor_.reset();
}

void MagicPaint::clearMagicPicture() {
  if (picture_) picture_->removeSelf();
  picture_.reset();
  copy_.reset();
  stamps_.clear();
  // Left in place, old points would block stamps on the next picture.
  stampPoints_.clear();
  if (canvas_) {
    canvas_->clear();
    canvas_->removeSelf();
  }
  canvas_.reset();
}

// Pictures change on the press; the arrows are brought up to date on the release.
bool MagicPaint::onMagicControlTouch(engine::TouchEvent& touch) {
  engine::DisplayObject* control = touch.target;
  if (touch.phase == engine::TouchPhase::Began) {
    cancelHint();
    app().input().setFocus(control);
    if (control->name == "menu") {
      state().backButtonStatus = "rate";
      manager().gotoScene("menu_magic");
      return true;
    }
    index_ = stepIndex(index_, control->name == "next" ? 1 : -1, theme_.count);
    // The old picture and canvas must leave the stage before loading overwrites their pointers.
    clearMagicPicture();
    loadMagicPicture();
  } else if (touch.phase == engine::TouchPhase::Ended ||
             touch.phase == engine::TouchPhase::Cancelled) {
    app().input().setFocus(nullptr);
    updatePictureArrows();
  }
  return true;
}

void MagicPaint::onMagicSystemEvent(engine::AppEvent event) {
  // The canvas's surface may be gone after a stay in the background: draw it again from
  // its record, the filtered copy and then every stamp in order.
  if (event == engine::AppEvent::Resume && canvas_) canvas_->redrawAll();
}

void MagicPaint::updatePictureArrows() {
  // Qualified because the member of the same name hides the free function.
  activities::paint::updatePictureArrows(prev_.get(), next_.get(), index_, theme_.count);
}

void MagicPaint::clearMagicScene() {
  clearMagicPicture();
  cancelHint();
  for (auto* image : {&background_, &next_, &prev_, &menu_}) {
    if (*image) (*image)->removeSelf();
    image->reset();
  }
  // These listeners are registered with the app's input, not the view, so removing the images does
  // not end them.
  app().input().removeListener(touchListener_);
  app().input().removeListener(appListener_);
  touchListener_ = appListener_ = 0;
}

}  // namespace activities::paint
