/*
 * Draws the home menu with its animated decor and runs the two help pages over it. build makes the
 * objects and starts two endless timers; the section and help buttons get no touch handler here,
 * so the scene must set one. Help runs from scheduleHelpPages through showHelpPages to
 * showHelpButtons once the zoom ends, then helpPageTouch turns the pages or starts the closing
 * that closeHelpPages finishes. A set veil_ means help is open. Timers and transitions carry
 * owner_, which lets remove stop them before the objects go.
 */
#include "shell/home_screen.h"

#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "shell/app.h"
#include "shell/launch_links.h"
#include "shell/release_button.h"

namespace shell {

namespace {

constexpr double kCentreX = 512, kCentreY = 342;

// Null and already removed objects are skipped, so remove can run from the scene's exit and again
// from the destructor.
void removeObject(engine::DisplayPtr object) {
  if (object && !object->isRemoved()) object->removeSelf();
}

}  // namespace

HomeScreen::HomeScreen(App& app, engine::Group* parent, std::uint64_t owner)
    : app_(app), parent_(parent), owner_(owner) {}

HomeScreen::~HomeScreen() {
  remove();
}

// Gives null when the stage returns no image, so callers check before use. The name matters:
// BackScene picks the section by the touched button's name.
engine::ImagePtr HomeScreen::image(engine::Group* parent, const std::string& path, double x,
                                   double y, const std::string& name) {
  auto img = app_.stage().newImage(parent, path);
  if (!img) return nullptr;
  img->x = x;
  img->y = y;
  img->name = name.empty() ? path : name;
  return img;
}

void HomeScreen::build(bool logoInCorner) {
  engine::Stage& stage = app_.stage();
  background_ = image(parent_, "start_bg.png", kCentreX, kCentreY, "background");

  bird1_ = image(parent_, "bird_1.png", 250, 322, "bird1");
  bird2_ = image(parent_, "bird_2.png", 250, 322, "bird2");
  for (auto& bird : {bird1_, bird2_}) {
    if (!bird) continue;
    bird->xScale = -0.8;  // they fly the other way
    bird->yScale = 0.8;
  }
  if (bird2_) bird2_->isVisible = false;

  girl_ = image(parent_, "girl_swing.png", 854, 292, "girl");
  if (girl_) {
    // The pivot is the top of the ropes.
    girl_->anchorX = 0.31;
    girl_->anchorY = 0.01;
    girl_->rotation = 20;
  }
  leaf_ = image(parent_, "leaf.png", 854, 282, "leaf");

  menuGroup_ = stage.newGroup(parent_);
  menuGroup_->name = "menuGroup";
  for (const Section& s : sections()) {
    auto button = image(menuGroup_.get(), std::string(s.image), 0, 0, std::string(s.buttonName));
    if (button) buttons_[std::string(s.buttonName)] = button;
  }
  auto place = [&](const char* name, double x, double y) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) return;
    it->second->x = x;
    it->second->y = y;
  };
  // Trace and Identify sit side by side, 10 units apart, around the centre line.
  if (auto it = buttons_.find("trace"); it != buttons_.end())
    place("trace", kCentreX - 5 - it->second->width() / 2, 342);
  // With a button 200 wide, x is 512 + 5 + 100 = 617, which puts its left edge at 517; trace
  // mirrors this and ends at 507.
  if (auto it = buttons_.find("identify"); it != buttons_.end())
    place("identify", kCentreX + 5 + it->second->width() / 2, 342);
  place("write", 332, 422);
  place("writeWord", 512, 422);
  place("spell", 692, 422);
  place("magic", 332, 502);
  place("puzzle", 512, 502);
  place("paint", 692, 502);
  help_ = image(menuGroup_.get(), "help_button.png", 512, 582, "help");
  logo_ = image(menuGroup_.get(), "logo.png", 0, 0, "logo");
  if (logo_) {
    logo_->x = logoInCorner ? kLogoCornerX : kLogoLaunchX;
    logo_->y = logoInCorner ? kLogoCornerY : kLogoLaunchY;
    logo_->xScale = logo_->yScale = logoInCorner ? kLogoCornerScale : kLogoLaunchScale;
  }
  menuGroup_->toFront();

  page1_ = image(parent_, "help_page.png", kCentreX, kCentreY, "helpPage1");
  page2_ = image(parent_, "help_page2.png", kCentreX, kCentreY, "helpPage2");
  for (auto& page : {page1_, page2_})
    if (page) page->isVisible = false;

  // Decor: the birds flap every second, the girl swings every two.
  birdTimer_ = app_.timers().performWithDelay(
      1000,
      [this] {
        if (!bird1_ || !bird2_) return;
        const bool first = bird1_->isVisible;
        bird1_->isVisible = !first;
        bird2_->isVisible = first;
      },
      engine::Timers::kForever, owner_);
  // Their motion alone may be shown at a lower frame rate.
  for (auto* decor : {&bird1_, &bird2_, &girl_, &leaf_})
    if (*decor) (*decor)->isDecor = true;
  // The first swing starts now, as the timer first fires after 2000 ms. A swing takes 1990 ms, so
  // it is due to end before the next step reads the rotation.
  swingStep();
  swingTimer_ = app_.timers().performWithDelay(
      2000, [this] { swingStep(); }, engine::Timers::kForever, owner_);
}

// The sign of the current rotation picks the direction: from the starting 20 the girl goes to -3
// and scale 1.1, from -3 back to 20 and scale 1. The two end angles must keep opposite signs, or
// the swing would stick at one end.
void HomeScreen::swingStep() {
  if (!girl_ || girl_->isRemoved()) return;
  const bool back = girl_->rotation < 0;
  app_.transitions().to(girl_, {.time = 1990,
                                .easing = engine::Easing::InOutQuad,
                                .xScale = back ? 1.0 : 1.1,
                                .yScale = back ? 1.0 : 1.1,
                                .rotation = back ? 20.0 : -3.0,
                                .owner = owner_});
}

// Timers and transitions stop first, because their callbacks hold this and touch the objects.
// Cancelling by owner also stops whatever else the scene started under the same owner.
void HomeScreen::remove() {
  app_.timers().cancel(birdTimer_);
  app_.timers().cancel(swingTimer_);
  app_.timers().cancel(helpTimer_);
  app_.timers().cancelOwned(owner_);
  app_.transitions().cancelOwned(owner_);
  // Addresses rather than copies, so that reset clears the members themselves.
  for (auto* object : {&background_, &bird1_, &bird2_, &girl_, &leaf_, &logo_, &help_, &page1_,
                       &page2_, &next_, &prev_, &close_}) {
    removeObject(*object);
    object->reset();
  }
  for (auto& [name, button] : buttons_) removeObject(button);
  buttons_.clear();
  removeObject(veil_);
  veil_.reset();
  removeObject(menuGroup_);
  menuGroup_.reset();
}

// A repeated press drops the waiting opening and starts the delay afresh, so at most one is
// pending.
void HomeScreen::scheduleHelpPages() {
  cancelHelpOpening();
  helpTimer_ = app_.timers().performWithDelay(
      kHelpDelayMs, [this] { showHelpPages(); }, 1, owner_);
}

void HomeScreen::cancelHelpOpening() {
  app_.timers().cancel(helpTimer_);
}

bool HomeScreen::helpOpeningPending() const {
  return app_.timers().isPending(helpTimer_);
}

void HomeScreen::showHelpPages() {
  // veil_ stays set until closeHelpPages, so a call during the zoom or the closing does nothing
  // either. Without both page images help never opens.
  if (!page1_ || !page2_ || veil_) return;  // open already
  engine::Stage& stage = app_.stage();
  veil_ = stage.newRect(parent_, kCentreX, kCentreY, engine::Stage::kContentWidth,
                        engine::Stage::kContentHeight);
  veil_->name = "helpVeil";
  veil_->fill = engine::Paint::solid({0, 0, 0, 1});
  veil_->alpha = 0.8;
  veil_->onTouch = [this](engine::TouchEvent& t) { return helpPageTouch(t); };
  page1_->toFront();
  page2_->toFront();
  if (menuGroup_) menuGroup_->isVisible = false;
  // Closing leaves the pages shrunk to 0.0001 and with alpha 0; without this reset a second
  // opening would stay transparent.
  for (auto& page : {page1_, page2_}) {
    page->alpha = 1;
    page->rotation = 0;
    page->xScale = page->yScale = 0.1;
  }
  page1_->isVisible = true;
  page2_->isVisible = false;
  app_.transitions().to(page1_, {.time = 500, .xScale = 1.0, .yScale = 1.0, .owner = owner_});
  // The hidden second page grows too, so it has its full size when turned to. Its end brings the
  // buttons, so no page can be turned or closed during the zoom.
  app_.transitions().to(
      page2_, {.time = 500, .xScale = 1.0, .yScale = 1.0, .owner = owner_, .onComplete = [this] {
                 showHelpButtons();
               }});
}

void HomeScreen::showHelpButtons() {
  auto touch = [this](engine::TouchEvent& t) { return helpPageTouch(t); };
  next_ = image(parent_, "next.png", 929, 342, "next");
  prev_ = image(parent_, "prev.png", 95, 342, "prev");
  close_ = image(parent_, "close.png", 864, 110, "close");
  for (auto& control : {next_, prev_}) {
    if (!control) continue;
    control->xScale = control->yScale = 0.6;
  }
  for (auto& control : {next_, prev_, close_})
    if (control) control->onTouch = touch;
  if (prev_) prev_->isVisible = false;
}

bool HomeScreen::helpPageTouch(engine::TouchEvent& touch) {
  if (!releasedWithFocus(app_.input(), touch)) return true;
  auto show = [](const engine::DisplayPtr& o, bool on) {
    if (o) o->isVisible = on;
  };
  const engine::DisplayObject* target = touch.target;
  if (next_ && target == next_.get()) {
    show(next_, false);
    show(prev_, true);
    show(page1_, false);
    show(page2_, true);
  } else if (prev_ && target == prev_.get()) {
    show(next_, true);
    show(prev_, false);
    show(page1_, true);
    show(page2_, false);
  } else if (close_ && target == close_.get()) {
    show(next_, false);
    show(prev_, false);
    show(close_, false);
    // The veil is hidden but not yet removed, which keeps showHelpPages from starting again until
    // the shrinking ends.
    show(veil_, false);
    app_.transitions().to(
        page1_, {.time = 400, .xScale = 0.0001, .yScale = 0.0001, .alpha = 0.0, .owner = owner_});
    app_.transitions().to(page2_, {.time = 400,
                                   .xScale = 0.0001,
                                   .yScale = 0.0001,
                                   .alpha = 0.0,
                                   .owner = owner_,
                                   .onComplete = [this] { closeHelpPages(); }});
  }
  return true;
}

// The pages are kept for the next opening, just hidden; the buttons and the veil are made anew
// each time. Dropping veil_ lets showHelpPages run again.
void HomeScreen::closeHelpPages() {
  if (page1_) page1_->isVisible = false;
  if (page2_) page2_->isVisible = false;
  if (menuGroup_) menuGroup_->isVisible = true;
  for (auto* object : {&next_, &prev_, &close_}) {
    removeObject(*object);
    object->reset();
  }
  removeObject(veil_);
  veil_.reset();
}

}  // namespace shell
