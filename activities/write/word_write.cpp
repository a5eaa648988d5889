/*
 * Shows one word at a time as a row of masked letters with stars to trace. Building the scene
 * loads the word list; showing a word places letters, sound, picture and stars, and clearing takes
 * them down again, so a step clears before it shows. Strokes lay ink and feed the trail, whose end
 * starts a timer that stops the drawing and plays the finish. The trail and the star images run in
 * parallel by index, and `takesStrokes_` guards the ink groups, which are gone once drawing stops.
 */
#include "activities/write/word_write.h"

#include <algorithm>

#include "activities/write/hold_button.h"
#include "engine/core/log.h"
#include "engine/display/stage.h"

namespace activities {

namespace {

// The Write Words menu's lists; any other value shows an empty list.
constexpr const char* kWordTypes[] = {"a1", "a2", "e", "i", "o", "u"};
constexpr const char* kAlphabets[] = {"learn_trace/bigalphabet.xml",
                                      "learn_trace/smallalphabet.xml"};
constexpr std::size_t kMaxLetters = 4;

}  // namespace

WordWriteScene::WordWriteScene(shell::App& app)
    : GameScene(app, {.word = "", .menuScene = "menu_writeword", .linkElement = 2}) {}

double WordWriteScene::wordScale(std::size_t letters) {
  switch (letters) {
    case 3:
      return 0.78;
    case 4:
      return 0.58;
    default:
      return 1;
  }
}

void WordWriteScene::onBuild() {
  index_ = 1;
  newImage("background.png", 512, 342);
  prev_ = makeButton("prev.png", "prev", 120, 584, 0.8, [this] { step(-1); });
  next_ = makeButton("next.png", "next", 904, 584, 0.8, [this] { step(+1); });
  for (auto& arrow : {prev_, next_})
    if (arrow) arrow->isVisible = false;
  makeButton("clear_button.png", "clear", 120, 100, 0.7, [this] {
    clearWord();
    showWord();
  });
  makeMenuButton(904, 100);
  if (menuButton()) menuButton()->name = "menu";

  words_.clear();
  const std::string& type = state().wordType;
  if (std::find(std::begin(kWordTypes), std::end(kWordTypes), type) != std::end(kWordTypes))
    words_ = readWordFile(app().folders(), "learn_trace/word_" + type + ".xml");
  else
    engine::logLine("word_write: no words for wordType \"" + type + "\"");

  showWord();
  clapping_ = loadSound("clapping.mp3");
  right_ = loadSound("sounds/right.mp3");
  updateWordArrows();
}

void WordWriteScene::onCleanUp() {
  // Stops every channel, the music's too; the menu we go to is made after this exit and
  // starts its music again.
  clearWord();
  prev_ = next_ = nullptr;
  clapping_ = right_ = nullptr;
}

engine::ImagePtr WordWriteScene::makeButton(const char* image, const char* name, double x, double y,
                                            double scale, std::function<void()> onPress) {
  // Each button's lift refreshes the arrows, so after a step they change when the finger goes up,
  // not at the press.
  return holdButton(newImage(image, x, y), app().input(), name, scale, std::move(onPress),
                    [this] { updateWordArrows(); });
}

void WordWriteScene::step(int by) {
  const auto count = static_cast<long>(words_.size());
  // Signed numbers let a step back from 1 reach 0 and be clamped to 1. With an empty list the
  // index stays 1, and showWord() shows nothing because 1 is beyond 0 words.
  index_ =
      static_cast<std::size_t>(std::clamp(static_cast<long>(index_) + by, 1L, std::max(1L, count)));
  clearWord();
  showWord();
}

std::optional<LetterEntry> WordWriteScene::lookUpLetter(const std::string& name) const {
  for (const char* file : kAlphabets) {
    for (auto& entry : readLetterFile(app().folders(), file)) {
      if (entry.name != name) continue;
      // A letter without its pictures cannot be laid out: as good as missing.
      if (!entry.image || !entry.mask) return std::nullopt;
      return std::move(entry);
    }
  }
  return std::nullopt;
}

// Run clearWord() before showing another word: this only empties the letter list, while groups,
// timers and sounds are taken down there.
void WordWriteScene::showWord() {
  finished_ = false;
  letters_.clear();
  if (index_ < 1 || index_ > words_.size()) return;
  const WordEntry& word = words_[index_ - 1];
  const std::size_t n = word.letters.size();
  if (n > kMaxLetters) {
    engine::logLine("Word more than 4 alphabet is not supported.");
    return;
  }
  scale_ = wordScale(n);
  const double s = scale_;
  // Letters take ink as they are placed, even when a later one is missing.
  takesStrokes_ = true;
  strayInk_ = stage().newGroup(nullptr);
  strayInk_->growOnly = true;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& name = word.letters[i];
    auto entry = lookUpLetter(name);
    Letter letter;
    if (entry) {
      letter.group = stage().newGroup(nullptr);
      letter.image = stage().newImage(letter.group.get(), *entry->image);
    }
    // An image exists only if the entry and its group do, so the order of this test keeps both
    // dereferences valid.
    if (!letter.image || !stage().setMask(*letter.group, *entry->mask)) {
      if (letter.group) letter.group->removeSelf();
      engine::logLine("Can't find the letter \"" + name + "\" in xml.");
      return;
    }
    letter.entry = std::move(*entry);
    letter.w = letter.image->width();
    letter.h = letter.image->height();
    // Centres the row on 512. Three letters 400 wide at 0.78 are 312 apart, at 200, 512 and 824.
    letter.x = 512 + (static_cast<double>(i) - static_cast<double>(n - 1) / 2) * letter.w * s;
    letter.y = kRowY;
    letter.image->x = letter.x;
    letter.image->y = letter.y;
    letter.image->xScale = letter.image->yScale = s;
    letter.group->maskX = letter.x;
    letter.group->maskY = letter.y;
    letter.group->maskScaleX = letter.group->maskScaleY = s;
    letter.ink = stage().newGroup(letter.group.get());
    letter.ink->growOnly = true;
    letter.image->onTouch = [this](engine::TouchEvent& e) { return onStroke(e); };
    letter.group->toFront();
    if (letter.entry.alphabetSound) letter.sound = loadSound(*letter.entry.alphabetSound);
    letters_.push_back(std::move(letter));
  }

  if (nonEmpty(word.sound)) {
    wordSound_ = loadSound(*word.sound);
    playSound(wordSound_);
  }
  if (nonEmpty(word.pic)) {
    picture_ = stage().newImageRect(nullptr, *word.pic, 180, 180);
    if (picture_) {
      picture_->x = 512;
      picture_->y = 342;
      picture_->xScale = picture_->yScale = 2;
      track(tween(picture_, {.time = 1000, .y = 554, .xScale = 1, .yScale = 1}));
      if (nonEmpty(word.sound)) {
        picture_->onTouch = [this](engine::TouchEvent& e) {
          if (e.phase == engine::TouchPhase::Began) playSound(wordSound_);
          return true;
        };
      }
    }
  }
  createWordStars();
}

void WordWriteScene::createWordStars() {
  trail_.clear();
  const double s = scale_;
  int made = 0;
  for (std::size_t i = 0; i < letters_.size(); ++i) {
    const Letter& letter = letters_[i];
    for (const StarPoint& p : letter.entry.points) {
      if (!p.usable()) continue;
      ++made;
      // A point at (412, 342) falls on the letter's own position, and others are scaled around it.
      // For a letter at x 200 and scale 0.78, a point at x 512 lands at 278.
      const double x = letter.x + (*p.x - 412) * s, y = letter.y + (*p.y - 342) * s;
      trail_.add(x, y, made, static_cast<int>(i + 1));
      auto star =
          newImage("learn_trace/star" + std::to_string(made % 2 == 1 ? 1 : 2) + ".png", x, y);
      if (star) {
        star->xScale = star->yScale = s;
        star->alpha = trail_.stars().back().alpha;
        star->toFront();
      }
      // Pushed even when the image is null, so that an index means the same star here and in the
      // trail.
      stars_.push_back(star);
    }
  }
}

// Searches from the last letter, the topmost, so where two overlap the upper one gets the ink. A
// point on a border or between letters goes to the stray group. Call it only while `takesStrokes_`
// holds, since stopDrawing() clears these pointers.
engine::Group& WordWriteScene::inkFor(engine::Point at) {
  for (auto it = letters_.rbegin(); it != letters_.rend(); ++it) {
    const double hw = it->w * scale_ / 2, hh = it->h * scale_ / 2;
    if (std::abs(at.x - it->x) < hw && std::abs(at.y - it->y) < hh) return *it->ink;
  }
  return *strayInk_;
}

bool WordWriteScene::onStroke(engine::TouchEvent& e) {
  if (!takesStrokes_) return false;
  if (const auto piece = stroke_.follow(e)) {
    addInk(stage(), inkFor(piece->to), piece->from, piece->to, scale_);
    // Ink goes on until the stop timer fires, but the trail gets no more samples, so the stop is
    // scheduled once.
    if (!finished_) checkWordStar(e.x, e.y);
  }
  return true;
}

void WordWriteScene::checkWordStar(double x, double y) {
  const TrailOutcome outcome = trail_.check(x, y);
  for (std::size_t i = 0; i < stars_.size(); ++i)
    if (stars_[i]) stars_[i]->alpha = trail_.stars()[i].alpha;
  if (outcome == TrailOutcome::DoneInOrder || outcome == TrailOutcome::DoneByCoverage) {
    scheduleStop();
    finished_ = true;
  }
  // Runs after the trail is done as well, since the sample that ends it can complete a letter.
  checkLetters();
}

void WordWriteScene::scheduleStop() {
  // With several letters the last one's swell, 1000 ms with its delays, ends before the stop at
  // 1500 ms.
  stopTimer_ = after(letters_.size() == 1 ? 100 : 1500, [this] { stopDrawing(); });
}

void WordWriteScene::checkLetters() {
  for (std::size_t i = 0; i < letters_.size(); ++i) {
    Letter& letter = letters_[i];
    const int number = static_cast<int>(i + 1);
    // A letter without stars has 0 of 0 touched, so it completes at the first sample.
    if (letter.isComplete || trail_.touchedOf(number) != trail_.countOf(number)) continue;
    letter.isComplete = true;
    completeLetter(i);
  }
}

void WordWriteScene::swell(Letter& letter) {
  const double s = scale_;
  engine::GroupPtr group = letter.group;
  // The callback holds its own group pointer, so it does not depend on the Letter staying in its
  // list. At scale 0.78 the mask grows to 1.17 and returns.
  track(tween(group,
              {.time = 300, .delay = 300, .maskScale = 1.5 * s, .onComplete = [this, group, s] {
                 track(tween(group, {.time = 300, .delay = 100, .maskScale = s}));
               }}));
}

void WordWriteScene::completeLetter(std::size_t i) {
  Letter& letter = letters_[i];
  if (letter.sound) playSound(letter.sound);
  auto fill = stage().newRect(letter.group.get(), letter.x, letter.y, 1024, 684);
  fill->fill = engine::Paint::solid(kTraceInk);
  letter.fill = fill;
  if (letters_.size() > 1) swell(letter);
}

void WordWriteScene::stopDrawing() {
  takesStrokes_ = false;
  for (auto& letter : letters_)
    if (letter.image) letter.image->onTouch = nullptr;
  engine::logLine("stopDrawing");
  // The last star lights only when the trail ends in order, so this tells the two endings apart
  // without a stored outcome.
  const bool inOrder = trail_.isLastLit();
  playSound(inOrder ? clapping_ : right_);
  if (inOrder) {
    // Two letters give 50 ms between stars, so star 4 leaves 200 ms after the 1500 ms wait.
    const double d = 100.0 / static_cast<double>(letters_.size());
    flyTimer_ = after(1500, [this, d] {
      for (std::size_t i = 0; i < stars_.size(); ++i)
        track(tween(stars_[i],
                    {.time = 500, .delay = static_cast<double>(i + 1) * d, .y = -50, .alpha = 0}));
    });
  } else {
    for (auto& star : stars_)
      if (star) star->isVisible = false;
  }
  for (auto& letter : letters_) swell(letter);
  for (auto& letter : letters_) {
    if (letter.ink) letter.ink->removeSelf();
    letter.ink = nullptr;
  }
  if (strayInk_) strayInk_->removeSelf();
  strayInk_ = nullptr;
  stroke_.reset();
}

// Works at any stage of a word, also when nothing was shown or drawing has already stopped, since
// handles are checked before use and emptied after.
void WordWriteScene::clearWord() {
  for (auto& letter : letters_)
    if (letter.ink) letter.ink->removeSelf();
  if (strayInk_) strayInk_->removeSelf();
  strayInk_ = nullptr;
  // Tweens and timers are cancelled before the letters and stars they act on are removed, and
  // playing stops before the sounds are disposed of.
  for (auto& t : pending_) transitions().cancel(t);
  pending_.clear();
  if (picture_) picture_->removeSelf();
  picture_ = nullptr;
  cancel(stopTimer_);
  cancel(flyTimer_);
  app().audio().stopAll();
  disposeSound(wordSound_);
  for (auto& letter : letters_) {
    disposeSound(letter.sound);
    if (letter.group) {
      letter.group->maskPath = "";
      letter.group->removeSelf();  // image, ink and fill go with it
    }
  }
  letters_.clear();
  for (auto& star : stars_) release(star);
  stars_.clear();
  trail_.clear();
  stroke_.reset();
  finished_ = false;
  takesStrokes_ = false;
}

void WordWriteScene::updateWordArrows() {
  const std::size_t count = words_.size();
  // A list of one word hides both arrows: index 1 is neither above 1 nor different from the count.
  if (prev_) prev_->isVisible = count > 0 && index_ > 1;
  if (next_) next_->isVisible = count > 0 && index_ != count;
}

}  // namespace activities
