/*
 * Runs one tracing screen at a time. onBuild lays out the buttons, reads the chosen letter file
 * and shows entry 1; each step or press of clear then goes through clearLetter and showLetter. A
 * touch on the letter image passes through onStroke, which draws ink and hands the point to
 * checkStar, and the trail's outcome decides when finishLetter runs. takesStrokes_ gates this
 * path: showLetter opens it once the letter has loaded, finishLetter and clearLetter close it.
 * clearLetter has to run before another showLetter, since it stops the timers and tweens that work
 * on the shared members.
 */
#include "activities/write/write.h"

#include <algorithm>

#include "activities/write/hold_button.h"
#include "engine/core/log.h"
#include "engine/display/stage.h"

namespace activities {

namespace {

// The Write menu's choices and their files; any other value shows an empty list.
struct LetterFile {
  const char* writeType;
  const char* path;
};
constexpr LetterFile kLetterFiles[] = {
    {"big", "learn_trace/bigalphabet.xml"},
    {"small", "learn_trace/smallalphabet.xml"},
    {"numbers", "learn_trace/numbers.xml"},
};

// The letter group outlives every visit of the scene.
struct LetterGroupKeeper {
  explicit LetterGroupKeeper(shell::App&) {}
  engine::GroupPtr group;
};

}  // namespace

WriteScene::WriteScene(shell::App& app)
    : GameScene(app, {.word = "", .menuScene = "menu_write", .linkElement = 2}) {}

void WriteScene::onBuild() {
  // index_ counts from 1, so the entry on show is entries_[index_ - 1].
  index_ = 1;
  newImage("learn_trace/learn_tracebg.png", 512, 342);
  prev_ = makeButton("prev.png", "prev", 120, 564, 0.8, [this] { step(-1); });
  next_ = makeButton("next.png", "next", 904, 564, 0.8, [this] { step(+1); });
  // The arrows stay hidden until updateLetterArrows at the end of onBuild, when the number of
  // entries is known.
  for (auto& arrow : {prev_, next_})
    if (arrow) arrow->isVisible = false;
  makeButton("clear_button.png", "clear", 120, 120, 0.7, [this] {
    clearLetter();
    showLetter();
  });
  makeMenuButton(904, 110);
  if (menuButton()) menuButton()->name = "menu";

  // With an unknown writeType entries_ stays empty, and showLetter and updateLetterArrows then
  // leave the screen without letter or arrows.
  entries_.clear();
  const std::string& type = state().writeType;
  auto file = std::find_if(std::begin(kLetterFiles), std::end(kLetterFiles),
                           [&](const LetterFile& f) { return type == f.writeType; });
  if (file != std::end(kLetterFiles))
    entries_ = readLetterFile(app().folders(), file->path);
  else
    engine::logLine("write: no letters for writeType \"" + type + "\"");

  auto& keeper = app().module<LetterGroupKeeper>();
  // A kept group is reused unless it has been removed from the display meanwhile. group_ must be
  // set before showLetter, which creates the image inside it.
  if (!keeper.group || keeper.group->isRemoved()) keeper.group = stage().newGroup(nullptr);
  group_ = keeper.group;

  showLetter();
  clapping_ = loadSound("clapping.mp3");
  right_ = loadSound("sounds/right.mp3");
  updateLetterArrows();
}

void WriteScene::onCleanUp() {
  clearLetter();
  // The group stays for the next visit, empty; the other objects go with the shell.
  takesStrokes_ = false;
  // updateLetterArrows tests both arrows for null, so a call after this point does nothing.
  prev_ = next_ = nullptr;
  clapping_ = right_ = nullptr;
}

engine::ImagePtr WriteScene::makeButton(const char* image, const char* name, double x, double y,
                                        double scale, std::function<void()> onPress) {
  return holdButton(newImage(image, x, y), app().input(), name, scale, std::move(onPress),
                    [this] { updateLetterArrows(); });
}

void WriteScene::step(int by) {
  // One finger at a time, and hidden arrows take no touches; the clamp keeps the index on
  // the list whatever happens.
  const auto count = static_cast<long>(entries_.size());
  // The inner max keeps the upper bound at 1 or more, as std::clamp needs low <= high. With 26
  // entries, 26 + 1 stays 26 and 1 - 1 stays 1; with none the result is 1, which showLetter turns
  // away.
  const long to = std::clamp(static_cast<long>(index_) + by, 1L, std::max(1L, count));
  index_ = static_cast<std::size_t>(to);
  clearLetter();
  showLetter();
}

// Expects the state clearLetter leaves behind. Each early return keeps takesStrokes_ false, so an
// entry that cannot be shown gets no stars, picture or sound timer.
void WriteScene::showLetter() {
  if (index_ < 1 || index_ > entries_.size()) return;
  const LetterEntry& entry = entries_[index_ - 1];
  if (!entry.image || !entry.mask) return;
  image_ = stage().newImage(group_.get(), *entry.image);
  if (!image_ || !stage().setMask(*group_, *entry.mask)) {
    // A letter whose pictures do not load is treated like one that names none.
    if (image_) image_->removeSelf();
    image_ = nullptr;
    return;
  }
  image_->x = kLetterX;
  image_->y = kLetterY;
  // The mask shares the image's centre; moving one without the other would clip the letter off its
  // shape.
  group_->maskX = kLetterX;
  group_->maskY = kLetterY;
  image_->onTouch = [this](engine::TouchEvent& e) { return onStroke(e); };
  ink_ = stage().newGroup(group_.get());
  ink_->growOnly = true;
  takesStrokes_ = true;
  group_->toFront();

  createStars();

  if (nonEmpty(entry.pic)) {
    picture_ = newImage(*entry.pic, 804, 327);
    if (picture_) {
      picture_->xScale = picture_->yScale = 0.85;
      picture_->onTouch = [this](engine::TouchEvent& e) {
        // letterSound_ is null until the timer below has fired, so a press during the first second
        // is taken but silent.
        if (e.phase == engine::TouchPhase::Began && letterSound_) playSound(letterSound_);
        return true;
      };
    }
  }
  // Copied out of the entry because the timer fires a second later and should not depend on a
  // reference into entries_.
  const std::optional<std::string> sound = entry.sound;
  soundTimer_ = after(1000, [this, sound] {
    if (!nonEmpty(sound)) return;
    letterSound_ = loadSound(*sound);
    playSound(letterSound_);
  });
}

// Keeps stars_ and trail_ index for index. Unusable points are skipped in both, while the number
// given to the trail stays the point's place in the file: if the second of four points is
// unusable, the numbers are 1, 3, 4 and the pictures star1, star2, star1.
void WriteScene::createStars() {
  trail_.clear();
  const LetterEntry& entry = entries_[index_ - 1];
  int made = 0;
  for (std::size_t j = 0; j < entry.points.size(); ++j) {
    const StarPoint& p = entry.points[j];
    if (!p.usable()) continue;
    const int k = made % 2 == 0 ? 1 : 2;
    trail_.add(*p.x, *p.y, static_cast<int>(j + 1));
    auto star = newImage("learn_trace/star" + std::to_string(k) + ".png", *p.x, *p.y);
    if (star) {
      star->alpha = trail_.stars().back().alpha;
      star->toFront();
    }
    // Pushed even when the picture did not load; leaving out the null would shift later stars
    // against the trail.
    stars_.push_back(star);
    ++made;
  }
  engine::logLine("#starArr = " + std::to_string(made));
}

bool WriteScene::onStroke(engine::TouchEvent& e) {
  if (!takesStrokes_) return false;
  if (const auto piece = stroke_.follow(e); piece && ink_) {
    // Ink is drawn before the check because checkStar may finish the letter, which removes ink_
    // and resets stroke_.
    addInk(stage(), *ink_, piece->from, piece->to);
    checkStar(e.x, e.y);
  }
  return true;
}

void WriteScene::checkStar(double x, double y) {
  const TrailOutcome outcome = trail_.check(x, y);
  for (std::size_t i = 0; i < stars_.size(); ++i)
    if (stars_[i]) stars_[i]->alpha = trail_.stars()[i].alpha;
  if (outcome == TrailOutcome::DoneInOrder || outcome == TrailOutcome::DoneByCoverage)
    finishLetter();
}

void WriteScene::finishLetter() {
  takesStrokes_ = false;
  if (image_) image_->onTouch = nullptr;
  // The rectangle is far larger than the letter, but it sits in the masked group, so only the
  // letter's shape is coloured. It takes the place of the ink removed below.
  if (!fill_) {
    auto fill = stage().newRect(group_.get(), kLetterX, kLetterY, 1024, 684);
    fill->fill = engine::Paint::solid(kTraceInk);
    fill_ = fill;
  }
  const bool inOrder = trail_.isLastLit();
  playSound(inOrder ? clapping_ : right_);
  if (inOrder) {
    flyTimer_ = after(1500, [this] {
      // The stars leave one after another: the first starts 1600 ms after the finish (1500 + 100),
      // the fifth at 2000 ms, each taking 500 ms. The tweens are tracked so that clearLetter can
      // stop them midway.
      for (std::size_t i = 0; i < stars_.size(); ++i)
        track(tween(stars_[i], {.time = 500,
                                .delay = static_cast<double>(i + 1) * 100,
                                .x = 512,
                                .y = -50,
                                .alpha = 0}));
    });
  } else {
    for (auto& star : stars_)
      if (star) star->isVisible = false;
  }
  // The letter swells and settles.
  track(tween(group_, {.time = 300, .delay = 300, .maskScale = 1.5, .onComplete = [this] {
                         track(tween(group_, {.time = 300, .delay = 100, .maskScale = 1}));
                       }}));
  if (ink_) ink_->removeSelf();
  ink_ = nullptr;
  stroke_.reset();
}

// Can be called with nothing on show, as showLetter may have given up early. Timers and tweens are
// cancelled before their objects go: a surviving flyTimer_ would send off the next letter's stars,
// and a surviving soundTimer_ would load the previous letter's sound over the next one.
void WriteScene::clearLetter() {
  if (ink_) ink_->removeSelf();
  ink_ = nullptr;
  for (auto& t : pending_) transitions().cancel(t);
  pending_.clear();
  cancel(flyTimer_);
  cancel(soundTimer_);
  disposeSound(letterSound_);
  if (image_) image_->removeSelf();
  image_ = nullptr;
  if (fill_) fill_->removeSelf();
  fill_ = nullptr;
  release(picture_);
  picture_ = nullptr;
  for (auto& star : stars_) release(star);
  stars_.clear();
  trail_.clear();
  stroke_.reset();
  takesStrokes_ = false;
  // The group outlives the letter, so its mask has to be reset by hand; the image, ink and fill
  // inside it were removed above.
  if (group_) {
    group_->maskPath = "";
    // A swell cut short must not leave the next letter's mask enlarged.
    group_->maskScaleX = group_->maskScaleY = 1;
  }
}

// With 26 entries, entry 1 shows only next and entry 26 only prev. A single entry or an empty list
// shows neither.
void WriteScene::updateLetterArrows() {
  const std::size_t count = entries_.size();
  if (prev_) prev_->isVisible = count > 0 && index_ > 1;
  if (next_) next_->isVisible = count > 0 && index_ != count;
}

}  // namespace activities
