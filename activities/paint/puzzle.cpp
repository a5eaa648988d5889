/*
 * Runs one round after another of a four-piece picture puzzle. Loading puts the fitted picture
 * behind a quarter-sized window; after a delay a timer saves its four views as files, builds the
 * pieces and starts their flight. Each drag ends in a placement check, and the fourth correct
 * piece brings up the whole picture with applause and stars. An arrow tears the round down and
 * loads another picture, and leaving the scene removes everything. Pieces, quarter files and
 * targets share the numbers 1 to 4, stored at array index i - 1, and take their size from fw_ and
 * fh_.
 */
#include "activities/paint/puzzle.h"

#include <cmath>
#include <sstream>

#include "activities/paint/puzzle_rules.h"
#include "activities/paint/run_state.h"
#include "activities/paint/star_bursts.h"
#include "engine/core/log.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/platform/engine.h"

namespace activities::paint {

namespace {
constexpr double kPieceFlightMs = 500;
constexpr double kDragOthersAlpha = 0.6;

std::string quarterFile(int i) {
  return "part" + std::to_string(i) + ".png";
}
}  // namespace

void Puzzle::onCreate(const engine::SceneParams&) {
  buildPuzzleScene();
}

void Puzzle::onEnter(const engine::SceneParams&) {
  const std::string& previous = manager().previousName();
  // When the puzzle follows itself the names are equal and the purge is skipped, as it would hit
  // this very scene.
  if (!previous.empty() && previous != name()) manager().purge(previous);
}

void Puzzle::onExit() {
  clearPuzzleScene();
}

engine::ImagePtr Puzzle::newImage(const std::string& path, double x, double y, double scale) {
  auto img = stage().newImage(&view(), path);
  if (!img) return nullptr;
  img->x = x;
  img->y = y;
  img->xScale = img->yScale = scale;
  return img;
}

void Puzzle::play(const engine::SoundPtr& sound) {
  // A sound that failed to load stays null and is skipped here, so the puzzle goes on without it.
  if (sound) (void)app().audio().play(sound);
}

void Puzzle::buildPuzzleScene() {
  RunState& run = app().module<RunState>();
  // The list lives in RunState, so a puzzleType that names no theme falls back on whatever list is
  // stored there.
  if (auto t = findTheme(kColourThemes, state().puzzleType)) run.puzzleList = *t;
  theme_ = run.puzzleList;
  index_ = 1;

  background_ = newImage("bg.jpg", 512, 342);
  next_ = newImage("next.png", 929, 342, 0.6);
  prev_ = newImage("prev.png", 95, 342, 0.6);
  menu_ = newImage("menu_sw.png", 924, 100, 0.9);
  auto control = [this](engine::TouchEvent& e) { return onPuzzleControlTouch(e); };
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

  if (auto s = app().audio().loadSound("sounds/image_placed2.mp3")) placedSound_ = *s;
  if (auto s = app().audio().loadSound("sounds/image_down2.mp3")) downSound_ = *s;

  loadPuzzlePicture();
  updatePictureArrows();
  state().backButtonStatus = "puzzle";
}

void Puzzle::loadPuzzlePicture() {
  // Stays set until buildPuzzlePieces is done, so no arrow or menu touch can disturb the picture
  // while the cut is pending.
  inert_ = true;
  pictureFile_ = "magicImg/" + pictureName(theme_, index_) + ".jpg";
  cutPicture_ = stage().newImage(nullptr, pictureFile_);
  if (!cutPicture_) {
    // Nothing to cut: the arrows stay usable so the child can move on.
    inert_ = false;
    return;
  }
  const engine::Size natural = cutPicture_->naturalSize();
  // A 1000 × 600 picture gets scale 0.75, so fw_ is 750, fh_ is 450 and a quarter measures 375 ×
  // 225.
  scale_ = fitScale(natural.width, natural.height);
  fw_ = natural.width * scale_;
  fh_ = natural.height * scale_;

  const engine::Point first = quarterCentre(1, fw_, fh_);
  // The container clips what it holds, so only a quarter of the picture shows; its content is
  // placed relative to its centre.
  cutWindow_ = stage().newContainer(&view(), fw_ / 2, fh_ / 2);
  cutWindow_->x = first.x;
  cutWindow_->y = first.y;
  cutWindow_->insert(cutPicture_);
  cutPicture_->xScale = cutPicture_->yScale = scale_;
  // The picture's top-left corner at the window's top-left corner.
  cutPicture_->x = fw_ / 4;
  cutPicture_->y = fh_ / 4;
  // Hides the window during the cut. It covers the arrows and the menu too, which
  // buildPuzzlePieces brings back to the front.
  if (background_) background_->toFront();

  // The callback needs cutPicture_ and cutWindow_ alive, so removePictureObjects cancels this
  // timer before it drops them.
  cutTimer_ = performWithDelay(kCutDelayMs, [this] {
    cutQuarters();
    buildPuzzlePieces();
  });
}

void Puzzle::cutQuarters() {
  // part1 as it stands, then the picture slides under the window: left, right and up, left.
  const engine::Point moves[4] = {{0, 0}, {-fw_ / 2, 0}, {fw_ / 2, -fh_ / 2}, {-fw_ / 2, 0}};
  engine::Renderer* renderer = app().engine().renderer();
  for (int i = 1; i <= 4; ++i) {
    // Each move adds to the one before. With fw_ = 750 and fh_ = 450 the picture's centre goes
    // through (187.5, 112.5), (-187.5, 112.5), (187.5, -112.5) and (-187.5, -112.5), showing the
    // top left, top right, bottom left and bottom right quarters.
    cutPicture_->x = cutPicture_->x + moves[i - 1].x;
    cutPicture_->y = cutPicture_->y + moves[i - 1].y;
    // Failure is assumed until the save succeeds. Every picture uses the same four file names, so
    // the flag also keeps makePiece from loading a quarter left by an earlier picture.
    cutFailed_[i - 1] = true;
    if (!renderer) continue;
    auto path = app().folders().resolve(quarterFile(i), engine::BaseDir::Temporary);
    engine::Status saved = path ? renderer->saveObjectPng(*cutWindow_, *path)
                                : engine::Status{engine::Error{path.error()}};
    if (saved)
      cutFailed_[i - 1] = false;
    else
      engine::logLine("puzzle: cannot write " + quarterFile(i) + ": " + saved.error());
  }
  cutPicture_->removeSelf();
  cutPicture_.reset();
  cutWindow_->removeSelf();
  cutWindow_.reset();
}

engine::DisplayPtr Puzzle::makePiece(int i) {
  if (!cutFailed_[i - 1]) {
    if (auto img = stage().newImageRect(&view(), quarterFile(i), fw_ / 2, fh_ / 2,
                                        engine::BaseDir::Temporary))
      return img;
    engine::logLine("puzzle: cannot read " + quarterFile(i) + "; using the picture itself");
  }
  // In memory: the fitted picture seen through a window of the quarter's size.
  auto window = stage().newContainer(&view(), fw_ / 2, fh_ / 2);
  if (auto img = stage().newImage(window.get(), pictureFile_)) {
    img->xScale = img->yScale = scale_;
    // These are the positions the cut steps through, reached directly: for i = 2 the picture sits
    // at (-fw_ / 4, fh_ / 4), which puts its top right quarter in the window.
    img->x = (i == 2 || i == 4) ? -fw_ / 4 : fw_ / 4;
    img->y = (i == 3 || i == 4) ? -fh_ / 4 : fh_ / 4;
  }
  return window;
}

void Puzzle::buildPuzzlePieces() {
  // Both copies have the place and scale of the solved puzzle. They must be lifted above the
  // background, which was raised for the cut; the pieces are created afterwards and so lie above
  // them.
  full_ = newImage(pictureFile_, kPlayCentre.x, kPlayCentre.y, scale_);
  copy_ = newImage(pictureFile_, kPlayCentre.x, kPlayCentre.y, scale_);
  if (full_) {
    full_->isVisible = false;
    full_->toFront();
  }
  if (copy_) {
    copy_->filter =
        app().random().range(1, 2) == 1 ? engine::Filter::sobel() : engine::Filter::emboss(0.2);
    copy_->alpha = kFilteredCopyAlpha;
    copy_->toFront();
  }

  for (int i = 1; i <= 4; ++i) {
    Piece& piece = pieces_[i - 1];
    piece = Piece{};
    piece.object = makePiece(i);
    const engine::Point start = pieceStart(i);
    piece.object->x = start.x;
    piece.object->y = start.y;
    piece.object->name = "part" + std::to_string(i);
    piece.object->onTouch = [this, i](engine::TouchEvent& e) { return onPieceTouch(i, e); };
  }
  for (int i = 1; i <= 4; ++i) {
    const engine::Point c = quarterCentre(i, fw_, fh_);
    // The targets go to the back of the view; placePiece uses just their names, bounds and
    // centres.
    targets_[i - 1] = stage().newRect(&view(), c.x, c.y, fw_ / 2, fh_ / 2);
    targets_[i - 1]->name = "part" + std::to_string(i);
    targets_[i - 1]->toBack();
  }
  for (auto* control : {&next_, &prev_, &menu_})
    if (*control) (*control)->toFront();

  // With the delay of 400 × i, the pieces set off 1400, 1800, 2200 and 2600 ms from now. The sound
  // timer below fires at 1400 ms and then three more times 400 ms apart, giving one sound for each
  // piece.
  flyInTimer_ = performWithDelay(kFlyInDelayMs, [this] {
    for (int i = 1; i <= 4; ++i) {
      const engine::Point rest = pieceRest(i);
      pieces_[i - 1].flight = to(pieces_[i - 1].object, {.time = kPieceFlightMs,
                                                         .delay = 400.0 * i,
                                                         .easing = engine::Easing::OutBack,
                                                         .x = rest.x,
                                                         .y = rest.y});
    }
  });
  flyInSoundTimer_ = performWithDelay(kFlyInSoundMs, [this] {
    play(downSound_);
    // The repeating timer takes over the handle of the one that has just fired, so a single cancel
    // stops whichever is pending.
    flyInSoundTimer_ = performWithDelay(
        kFlyInSoundStepMs, [this] { play(downSound_); }, 3);
  });
  inert_ = false;
}

bool Puzzle::onPieceTouch(int i, engine::TouchEvent& touch) {
  Piece& piece = pieces_[i - 1];
  engine::DisplayObject& object = *piece.object;
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      // Focus keeps the later events of this touch coming to the piece even when the finger runs
      // ahead of it.
      app().input().setFocus(touch.target);
      // The finger wins over a piece still flying in.
      transitions().cancel(piece.flight);
      // Keeping the offset from the centre stops the piece from jumping to the finger: a touch at
      // (430, 300) on a piece centred at (412, 280) stores (18, 20).
      piece.grab = engine::Point{touch.x - object.x, touch.y - object.y};
      // A lifted piece counts as unplaced until placePiece checks it again, even if it was in its
      // place before.
      piece.correctPosition = false;
      for (Piece& other : pieces_) {
        if (&other == &piece) continue;
        if (other.correctPosition)
          other.object->alpha = kDragOthersAlpha;
        else
          other.object->isVisible = false;
      }
      break;
    case engine::TouchPhase::Moved:
      if (piece.grab) {
        const engine::Bounds b = object.contentBounds();
        const engine::Point c = clampPieceCentre({touch.x - piece.grab->x, touch.y - piece.grab->y},
                                                 b.width() / 2, b.height() / 2);
        object.x = c.x;
        object.y = c.y;
      }
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      // This has to come before placePiece, which hides all the pieces when the puzzle is
      // complete; afterwards it would bring them back over the full picture.
      for (Piece& p : pieces_) {
        p.object->alpha = 1;
        p.object->isVisible = true;
      }
      piece.grab.reset();
      placePiece(i);
      app().input().setFocus(nullptr);
      break;
  }
  return true;
}

void Puzzle::placePiece(int i) {
  Piece& piece = pieces_[i - 1];
  for (const auto& target : targets_) {
    // Only the target with the piece's own name can accept it, so a piece dropped on another
    // quarter stays where it was let go.
    if (target->name != piece.object->name) continue;
    if (!isInnerOverlap(piece.object->contentBounds(), target->contentBounds())) continue;
    piece.object->x = target->x;
    piece.object->y = target->y;
    piece.correctPosition = true;
    play(placedSound_);
  }
  int placed = 0;
  for (Piece& p : pieces_) {
    if (p.correctPosition)
      ++placed;
    else
      p.object->toFront();
  }
  if (placed < 4) return;
  for (Piece& p : pieces_) p.object->isVisible = false;
  if (copy_) copy_->isVisible = false;
  if (full_) full_->isVisible = true;
  play(state().clapping);
  playStarBursts();
}

void Puzzle::playStarBursts() {
  for (auto* list : {&burstOne_, &burstTwo_}) {
    for (auto& star : *list) star->removeSelf();
    list->clear();
  }
  // A timer still pending from an earlier completion would otherwise show the new second burst too
  // soon.
  timers().cancel(burstTimer_);
  const engine::Bounds picture{kPlayCentre.x - fw_ / 2, kPlayCentre.y - fh_ / 2,
                               kPlayCentre.x + fw_ / 2, kPlayCentre.y + fh_ / 2};
  auto makeStars = [&](Burst burst, std::vector<engine::ImagePtr>& into) {
    for (int k = 0; k < kStarsPerBurst; ++k) {
      const StarMotion m = planStar(app().random(), burst, picture);
      auto star =
          newImage("star" + std::to_string(m.image) + ".png", m.startX, m.startY, m.startScale);
      if (!star) continue;
      star->name = "star";
      // Only the visibility waits for the timer; the star's transition is started at once with its
      // own delay.
      if (burst == Burst::Two) star->isVisible = false;
      to(star, {.time = m.time,
                .delay = m.delay,
                .easing = m.easing,
                .x = m.endX,
                .y = m.endY,
                .xScale = m.endScale,
                .yScale = m.endScale,
                .alpha = 0.0,
                .rotation = m.rotation});
      into.push_back(std::move(star));
    }
  };
  // Burst two first, so burst one lies in front of it.
  makeStars(Burst::Two, burstTwo_);
  makeStars(Burst::One, burstOne_);
  burstTimer_ = performWithDelay(kBurstTwoShowMs, [this] {
    for (auto& star : burstTwo_) star->isVisible = true;
  });
}

bool Puzzle::onPuzzleControlTouch(engine::TouchEvent& touch) {
  if (inert_) return true;  // the cut is under way
  engine::DisplayObject* control = touch.target;
  if (touch.phase == engine::TouchPhase::Began) {
    app().input().setFocus(control);
    if (control->name == "menu") {
      state().backButtonStatus = "rate";
      manager().gotoScene("menu_puzzle");
      return true;
    }
    // The step is held within the list: in a list of five, "next" at 5 gives 5 again and the same
    // picture is loaded anew.
    const int wanted = stepIndex(index_, control->name == "next" ? 1 : -1, theme_.count);
    index_ = wanted;
    // The old objects go first, because loading overwrites the handles needed to remove them.
    removePictureObjects();
    loadPuzzlePicture();
  } else if (touch.phase == engine::TouchPhase::Ended ||
             touch.phase == engine::TouchPhase::Cancelled) {
    app().input().setFocus(nullptr);
    updatePictureArrows();
  }
  return true;
}

void Puzzle::updatePictureArrows() {
  // The qualified name reaches the free function; unqualified, the call would find this member
  // instead.
  activities::paint::updatePictureArrows(prev_.get(), next_.get(), index_, theme_.count);
}

// The picture of one round: its timers, the copies, the pieces and their targets. The
// stars of a finished round stay until the next completion or the exit.
void Puzzle::removePictureObjects() {
  // Timers stop before the objects go, since their callbacks work on the pieces and the cut
  // picture.
  timers().cancel(flyInTimer_);
  timers().cancel(flyInSoundTimer_);
  timers().cancel(cutTimer_);
  for (auto* image : {&full_, &copy_, &cutPicture_}) {
    if (*image) (*image)->removeSelf();
    image->reset();
  }
  if (cutWindow_) cutWindow_->removeSelf();
  cutWindow_.reset();
  for (Piece& piece : pieces_) {
    if (piece.object) piece.object->removeSelf();
    piece = Piece{};
  }
  for (auto& target : targets_) {
    if (target) target->removeSelf();
    target.reset();
  }
}

void Puzzle::clearPuzzleScene() {
  removePictureObjects();
  timers().cancel(burstTimer_);
  for (auto* list : {&burstOne_, &burstTwo_}) {
    for (auto& star : *list) star->removeSelf();
    list->clear();
  }
  for (auto* image : {&background_, &next_, &prev_, &menu_}) {
    if (*image) (*image)->removeSelf();
    image->reset();
  }
  for (auto* sound : {&placedSound_, &downSound_}) {
    if (*sound) app().audio().dispose(*sound);
    sound->reset();
  }
  // A cut cancelled above never reaches the end of buildPuzzlePieces, where the flag is normally
  // lowered.
  inert_ = false;
}

}  // namespace activities::paint
