/*
 * Runs the tracing scene, in which finger moves become ink over a guide picture. build() lays out
 * the view and loadLetter() fills in the current item; next and previous wipe the ink, choose a
 * new colour, change itemNumber_ and load again. cleanUp() undoes a visit on exit but keeps the
 * drawing group, so build() must cope with both a first and a later entry. Objects cover one
 * another in the order they are added, which is why the drawing group is raised again after items
 * are loaded.
 */
#include "activities/trace/fennick.h"

#include "activities/color/color_picker.h"
#include "activities/trace/voice_recording.h"
#include "engine/core/log.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "shell/release_button.h"

namespace activities {

namespace {

constexpr engine::Point kPadCentre{370, 342};
constexpr double kPadWidth = 580, kPadHeight = 500;
constexpr engine::Point kGuidePlace{362, 342};
constexpr engine::Point kPicturePlace{819, 347};
constexpr double kPictureScale = 0.65;
constexpr engine::Point kLabelPlace{819, 472};
constexpr double kLabelSize = 29;
constexpr double kButtonScale = 0.8;

engine::Color colorOf(const Rgba& c) {
  return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), 1};
}

}  // namespace

Fennick::Fennick(shell::App& app) : AppScene(app) {}

// Defined here, where VoiceRecording is complete, because the header only declares it and the
// unique_ptr needs the full type to delete it.
Fennick::~Fennick() = default;

void Fennick::onCreate(const engine::SceneParams&) {
  build();
}

void Fennick::onEnter(const engine::SceneParams&) {
  manager().purge(manager().previousName());
  // onCreate() has already built the first visit; a later one finds built_ cleared by cleanUp()
  // and builds here.
  if (!built_) build();
}

void Fennick::onExit() {
  cleanUp();
}

// Gives null when the stage makes no image, so callers that use the result test it first.
engine::ImagePtr Fennick::image(const std::string& path, double x, double y, double scale) {
  auto made = stage().newImage(&view(), path);
  if (!made) return nullptr;
  made->x = x;
  made->y = y;
  made->xScale = made->yScale = scale;
  return made;
}

void Fennick::build() {
  auto& audio = app().audio();
  if (audio.isChannelPlaying(engine::Audio::kMusicChannel)) {
    audio.stop(engine::Audio::kMusicChannel);
    state().isSoundOn = false;
  }
  built_ = true;
  // Every build gets its own flag, so a colour callback left from an earlier visit cannot pass for
  // one of this visit.
  alive_ = std::make_shared<bool>(true);

  set_ = traceItemSet(state().drawType);
  if (!set_) engine::logLine("fennick: no items for drawType \"" + state().drawType + "\"");
  blocked_ = false;
  randomColour();
  itemNumber_ = 1;
  // Made once and kept across visits. As it may therefore be older than the rest of the screen, it
  // is raised at the end of build().
  if (!drawing_) {
    drawing_ = stage().newGroup(&view());
    drawing_->name = "drawing";
    drawing_->growOnly = true;
  }

  // First, so everything else covers it; it still takes the finger, as nothing above it
  // listens.
  pad_ = stage().newRect(&view(), kPadCentre.x, kPadCentre.y, kPadWidth, kPadHeight);
  pad_->name = "pad";
  pad_->alpha = 0.5;
  pad_->onTouch = [this](engine::TouchEvent& t) { return onPadTouch(t); };

  image("background.png", 512, 342);
  image(app().random().range(0, 1) == 0 ? "robo.png" : "robo2.png", 734, 300, 0.8);
  image("slate.png", 370, 342);
  if (set_ && set_->drawType == "small") {
    if (auto lines = image("small/4lines.png", 380, 340)) {
      lines->xScale = 0.6;
      lines->alpha = 0.5;
    }
  }
  engine::TextStyle style;
  style.fontSize = kLabelSize;
  label_ = stage().newText(&view(), "", kLabelPlace.x, kLabelPlace.y, style);
  label_->name = "label";

  colourButton_ = image("color.png", 100, 574, kButtonScale);
  if (colourButton_) {
    colourButton_->name = "color";
    colourButton_->onTouch = [this](engine::TouchEvent& t) {
      return onBlockingButton(t, &Fennick::onColourPress);
    };
  }
  // Needs label_ and colourButton_ to exist already, since it sets the text and tints both.
  // recording_ is still null here, so the controls get their first item from setupRecording()
  // below.
  loadLetter();

  if (auto next = image("next.png", 902, 577, kButtonScale)) {
    next->name = "next";
    next->onTouch = [this](engine::TouchEvent& t) {
      return onBlockingButton(t, &Fennick::onNextPress);
    };
  }
  if (auto prev = image("prev.png", 752, 577, kButtonScale)) {
    prev->name = "prev";
    prev->onTouch = [this](engine::TouchEvent& t) {
      return onBlockingButton(t, &Fennick::onPrevPress);
    };
  }
  if (auto clear = image("clear_button.png", 100, 110, kButtonScale)) {
    clear->name = "clear";
    clear->onTouch = [this](engine::TouchEvent& t) {
      return onBlockingButton(t, &Fennick::onClearPress);
    };
  }
  // A launch link that chose the item set leaves no way back to the menu.
  const auto& levels = state().gotoLevelArr;
  if (!(levels && levels->has(2))) {
    menuButton_ = image("menu.png", 635, 110, kButtonScale);
    if (menuButton_) {
      menuButton_->name = "menu";
      menuButton_->onTouch = [this](engine::TouchEvent& t) {
        if (shell::releasedWithFocus(app().input(), t)) {
          state().backButtonStatus = "rate";
          manager().gotoScene("menu_page");
        }
        return true;
      };
    }
  }
  if (state().deviceName != "Amazon" && set_) {
    recording_ = std::make_unique<VoiceRecording>(app(), *this, set_->drawType);
    recording_->setupRecording(itemNumber_);
  }
  // Raised last so that ink lies over the guide, the label and the buttons made above.
  drawing_->toFront();
  state().backButtonStatus = "trace";
}

void Fennick::cleanUp() {
  clearDrawing();
  timers().cancel(soundTimer_);
  // Goes before the view is emptied, because the controls remove their own buttons and cancel
  // timers that belong to this scene.
  if (recording_) recording_->cleanUp();
  recording_.reset();
  // Everything but the drawing group, which stays for the next visit.
  std::vector<engine::DisplayPtr> screen;
  // Gathered into a separate list first, so removeSelf() does not run while the child list is
  // being walked.
  for (const auto& child : view().children())
    if (child != drawing_) screen.push_back(child);
  for (auto& object : screen) object->removeSelf();
  pad_.reset();
  guide_.reset();
  picture_.reset();
  colourButton_.reset();
  menuButton_.reset();
  label_.reset();
  if (itemSound_) app().audio().dispose(itemSound_);
  itemSound_.reset();
  itemSoundPlayed_ = false;
  if (alive_) *alive_ = false;
  alive_.reset();
  endStroke();
  blocked_ = false;
  built_ = false;
}

// Green and blue stop at 200, about 0.78 of full, while red may reach 1, so the ink is never pure
// white.
void Fennick::randomColour() {
  auto& random = app().random();
  colour_.r = static_cast<double>(random.range(0, 255)) / 255;
  colour_.g = static_cast<double>(random.range(0, 200)) / 255;
  colour_.b = static_cast<double>(random.range(0, 200)) / 255;
  colour_.a = 1;
}

void Fennick::tintWithColour(bool label) {
  if (label && label_) {
    label_->toFront();
    label_->color = colorOf(colour_);
  }
  if (colourButton_) colourButton_->tint = colorOf(colour_);
}

void Fennick::loadLetter() {
  if (guide_) guide_->removeSelf();
  if (picture_) picture_->removeSelf();
  guide_.reset();
  picture_.reset();
  // playItemSound() reads itemNumber_ when it fires, so a timer left from the previous item would
  // name the new one too early.
  timers().cancel(soundTimer_);
  itemSoundPlayed_ = false;
  if (label_) label_->xScale = 1;
  if (!set_) return;  // nothing to show for an unknown drawType

  // itemNumber_ counts from 1, the items from 0.
  const std::size_t index = itemNumber_ - 1;
  soundTimer_ = performWithDelay(kItemSoundDelayMs, [this] { playItemSound(); });
  guide_ = image(set_->guidePath(index), kGuidePlace.x, kGuidePlace.y);
  if (guide_) guide_->name = "guide";
  picture_ = image(set_->picturePath(index), kPicturePlace.x, kPicturePlace.y, kPictureScale);
  if (picture_) {
    picture_->name = "picture";
    picture_->onTouch = [this](engine::TouchEvent& t) {
      // Until the delayed sound has played, itemSound_ may still hold the previous item's sound;
      // the flag keeps a tap from playing it.
      if (t.phase == engine::TouchPhase::Began && itemSoundPlayed_ && itemSound_)
        app().audio().play(itemSound_);
      return true;
    };
    // Item 1 of the number set is the digit 0, and its picture stays hidden.
    if (set_->drawType == "number" && itemNumber_ == 1) picture_->isVisible = false;
  }
  if (label_) {
    label_->text = set_->items[index].label;
    label_->xScale = set_->labelXScale;
  }
  tintWithColour(true);
  if (recording_) recording_->reset(itemNumber_);
}

void Fennick::nextQuestion() {
  if (!set_) return;
  // Wraps at the end: with 26 items, 26 is followed by 1, and prevQuestion() goes from 1 to 26.
  itemNumber_ = itemNumber_ >= set_->items.size() ? 1 : itemNumber_ + 1;
  loadLetter();
  // loadLetter() has just added a new guide and raised the label, which would otherwise cover the
  // ink drawn next.
  drawing_->toFront();
}

void Fennick::prevQuestion() {
  if (!set_) return;
  itemNumber_ = itemNumber_ <= 1 ? set_->items.size() : itemNumber_ - 1;
  loadLetter();
  drawing_->toFront();
}

void Fennick::playItemSound() {
  soundTimer_ = {};
  auto& audio = app().audio();
  // The old sound is released before the new one loads. If loading fails, itemSound_ stays null
  // and itemSoundPlayed_ false, so taps on the picture remain silent.
  if (itemSound_) audio.dispose(itemSound_);
  itemSound_.reset();
  auto loaded = audio.loadSound(set_->items[itemNumber_ - 1].sound);
  if (!loaded) {
    engine::logLine("fennick: " + loaded.error());
    return;
  }
  itemSound_ = *loaded;
  audio.play(itemSound_);
  itemSoundPlayed_ = true;
}

void Fennick::clearDrawing() {
  if (!drawing_) return;
  // A copy of the child list, because each removeSelf() takes a stroke out of the group's own
  // list.
  const auto ink = drawing_->children();
  for (const auto& stroke : ink) stroke->removeSelf();
}

// A press only notes the start point, and each later move adds a dot and a line from the last
// point, so a tap without movement leaves no ink. A second finger pressing the pad takes the
// stroke over, after which moves of the first are ignored.
bool Fennick::onPadTouch(engine::TouchEvent& touch) {
  const engine::Point at{touch.x, touch.y};
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      isBegan_ = true;
      strokeTouch_ = touch.id;
      last_ = at;
      break;
    case engine::TouchPhase::Moved: {
      // Only the touch that pressed on the pad draws: one that ended where the pad did not
      // see it must not lend its last point to the next.
      if (blocked_ || !isBegan_ || touch.id != strokeTouch_ || !set_) break;
      const auto colour = colorOf(colour_);
      // The radius is half the line's width in the sets (15 to 30, 7 to 14), so the dots round off
      // the joints between segments.
      auto dot = stage().newCircle(drawing_.get(), at.x, at.y, set_->inkRadius);
      dot->fill = engine::Paint::solid(colour);
      auto line = stage().newLine(drawing_.get(), last_, at);
      line->color = colour;
      line->strokeWidth = set_->inkWidth;
      last_ = at;
      break;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      // Another finger lifting from the pad must not cut off the stroke in progress.
      if (touch.id == strokeTouch_) endStroke();
      break;
  }
  return true;
}

void Fennick::endStroke() {
  isBegan_ = false;
  strokeTouch_ = 0;
}

bool Fennick::onBlockingButton(engine::TouchEvent& touch, void (Fennick::*onPress)()) {
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      // With the focus held, the button still gets the end of the touch after the finger slides
      // off it; without that, blocked_ would stay set and the pad would draw nothing.
      app().input().setFocus(touch.target);
      blocked_ = true;
      (this->*onPress)();
      break;
    case engine::TouchPhase::Moved:
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      app().input().setFocus(nullptr);
      blocked_ = false;
      break;
  }
  return true;
}

void Fennick::onClearPress() {
  clearDrawing();
  randomColour();
  tintWithColour(true);
}

void Fennick::onNextPress() {
  clearDrawing();
  randomColour();
  nextQuestion();
}

void Fennick::onPrevPress() {
  clearDrawing();
  randomColour();
  prevQuestion();
}

void Fennick::onColourPress() {
  // The picker may answer after the scene was left or destroyed. The weak pointer covers both:
  // cleanUp() clears and drops the flag, and destruction frees it, so `this` is not touched in
  // either case.
  std::weak_ptr<bool> alive = alive_;
  app().module<ColorPicker>().show(
      [this, alive](double r, double g, double b, double) {
        if (auto live = alive.lock(); live && *live) onPickedColour(r, g, b);
      },
      colour_.r, colour_.g, colour_.b, 1);
}

void Fennick::onPickedColour(double r, double g, double b) {
  colour_ = {r, g, b, 1};
  tintWithColour(false);  // the label keeps its tint until the next item or clear
}

}  // namespace activities
