/*
 * Runs a game of catching pictures that match a question. askQuestion() picks a name and plays the
 * prompt; the prompt's end starts the stream of right and wrong items; taps on them raise the
 * score or the count of wrong ones; the winning score starts a celebration, whose end asks the
 * next question. question_ and score_ belong to one question, slots_ holds the items in flight,
 * and the counts in memory_ are not reset by a new question or by clean-up.
 */
#include "games/identify/match_scene.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/display/stage.h"
#include "games/game_random.h"
#include "games/game_sprites.h"

namespace games::identify {

namespace {
constexpr double kCopyMs = 500;
constexpr double kScaleMs = 500;
constexpr double kWrongCopyY = 750;
constexpr double kBurstMs = 300;
constexpr double kBurstScale = 0.7;
constexpr double kBurstFrame = 200;
}  // namespace

// config_ has to be declared before memory_ in the class: members are set up in declaration order,
// and memory_ is looked up by config_.scene.
MatchScene::MatchScene(shell::App& app, MatchConfig config)
    : GameScene(app, {}),
      config_(std::move(config)),
      memory_(app.module<MatchMemories>().of(config_.scene)) {}

bool MatchScene::isReminderRunning() const {
  return timers().isPending(reminder_);
}

bool MatchScene::isSpawnerRunning() const {
  return timers().isPending(spawner_);
}

void MatchScene::standOnBottom(engine::Image& image, double above) {
  image.y = engine::Stage::kContentHeight - above - image.height() * std::abs(image.yScale) / 2;
}

void MatchScene::buildMatchScene() {
  refillPool();
  background_ =
      newSceneImage("bg.png", engine::Stage::kContentWidth / 2, engine::Stage::kContentHeight / 2);
  buildFigures();
  makeMenuButton(config_.menuPlace.x, config_.menuPlace.y);

  popSound_ = loadSound(config_.popSound);
  instruction_ = loadSound(config_.instructionVoice);
  loadPraiseVoices();

  if (!config_.burstSheet.empty()) {
    // The sprite outlives the visit: a later one gets it back older than the new pictures, so it
    // is hidden and brought to the front again.
    burst_ = app().module<GameSprites>().obtain(
        config_.scene + "/burst", imagePath(config_.burstSheet), kBurstFrame, kBurstFrame,
        config_.burstFrames,
        {.name = "bubbleBurst", .count = config_.burstFrames, .timeMs = kBurstMs, .loopCount = 1});
    if (burst_) {
      burst_->name = "burst";
      burst_->xScale = kBurstScale;
      burst_->yScale = kBurstScale;
      burst_->hide();
      burst_->toFront();
    }
  }
  buildLate();

  askQuestion();

  if (!config_.markerImage.empty()) {
    if (!config_.board.empty())
      board_ = newSceneImage(config_.board, config_.boardPlace.x, config_.boardPlace.y);
    makeMarkers(config_.markerImage);
  }
  // Started once per build, not per question: the first tap on a catch item cancels it for the
  // questions that follow too.
  reminder_ = every(kReminderMs, [this] { playPrompt(PromptKind::Reminder); });
}

void MatchScene::cleanUpMatchScene() {
  // The shell has already emptied the prompt guard; everything else goes now.
  cancel(reminder_);
  cancel(spawner_);
  cancel(burstHide_);
  cancel(celebrationTimer_);
  onExitScene();
  // GameSprites keeps the sprite for the next visit, so it is stopped and hidden, not removed.
  if (burst_) {
    burst_->pause();
    burst_->hide();
  }
  removeAllItems();
  for (auto& m : markers_) release(m);
  markers_ = {};
  memory_.stars.removeAll(*this);
  background_ = questionImage_ = copy_ = board_ = nullptr;
  nameSound_ = popSound_ = instruction_ = nullptr;
  burst_ = nullptr;
  phase_ = Phase::Prompting;
}

void MatchScene::refillPool() {
  pool_ = config_.items;
}

void MatchScene::askQuestion() {
  score_ = 0;
  phase_ = Phase::Prompting;
  beforePick();
  // Picked names leave the pool until it is empty, so with three different items the third
  // question can return as the fourth, but not sooner. config_.items must not be empty, or the
  // refill leaves nothing to pick.
  if (pool_.empty()) refillPool();
  const int at = random().draw(Draw::Question, 1, static_cast<std::int64_t>(pool_.size()));
  question_ = pool_[static_cast<std::size_t>(at - 1)];

  // The previous question's name goes with it (it may still be playing after a tap).
  disposeSound(nameSound_);
  nameSound_ = loadSound("sounds/" + question_ + ".mp3");

  release(questionImage_);
  questionImage_ = newSceneImage(config_.questionPrefix + question_ + config_.questionSuffix,
                                 config_.questionPlace.x, config_.questionPlace.y);
  if (questionImage_) {
    questionImage_->name = question_;
    questionImage_->xScale = config_.entryScale;
    questionImage_->yScale = config_.entryScale;
    if (config_.entryTo != config_.entryScale)
      tween(questionImage_,
            {.time = kScaleMs, .xScale = config_.entryTo, .yScale = config_.entryTo});
    questionImage_->onTouch = [this](engine::TouchEvent& e) { return onQuestionTouch(e); };
  }
  pool_.erase(pool_.begin() + (at - 1));
  if (config_.logQuestion) engine::logLine("question = " + question_);
  if (config_.markerImage.empty()) makeMarkers(question_ + ".png");
  afterPick();

  // A prompt still sounding from the last question must not take this one's start with it.
  stopChain();
  playPrompt(PromptKind::Info);
  afterPromptStart();
}

void MatchScene::playPrompt(PromptKind kind) {
  const engine::SoundPtr& voice = kind == PromptKind::Wrong ? correctionVoice() : instruction_;
  // The question's name follows the prompt whatever its kind, but only Info opens the catch
  // stream.
  playChained(voice, [this, kind] {
    playSound(nameSound_);
    if (kind == PromptKind::Info) {
      onInfoPromptEnd();
      startCatchStream();
    }
    if (questionImage_) {
      questionImage_->xScale = config_.pulseFrom;
      questionImage_->yScale = config_.pulseFrom;
      tween(questionImage_,
            {.time = kScaleMs, .xScale = config_.pulseTo, .yScale = config_.pulseTo});
    }
  });
}

bool MatchScene::onQuestionTouch(engine::TouchEvent& e) {
  if (e.phase == engine::TouchPhase::Began) {
    app().input().setFocus(e.target);
    playSound(nameSound_);
  } else if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) {
    app().input().setFocus(nullptr);
  }
  return true;
}

void MatchScene::startCatchStream() {
  phase_ = Phase::Playing;
  // Without this a spawner still running would go on beside the new one and double the stream.
  cancel(spawner_);
  spawner_ = every(config_.spawnMs, [this] { spawnerTick(); });
  // The first item of a question is never the asked one.
  spawnDistractor();
}

void MatchScene::spawnerTick() {
  if (random().draw(Draw::Tick, 1, 5) == 1) {
    spawnRightItem();
    memory_.sinceRight = 0;
    return;
  }
  // Counts ticks in a row that drew no right item; the tick that reaches kForcedAfter makes one
  // anyway. With a limit of 4, three distractors would be followed by a forced right item.
  memory_.sinceRight += 1;
  if (memory_.sinceRight >= kForcedAfter) {
    spawnRightItem();
    memory_.sinceRight = 0;
  } else {
    spawnDistractor();
  }
}

void MatchScene::spawnRightItem() {
  spawnItem(true);
}

void MatchScene::spawnDistractor() {
  spawnItem(false);
}

std::string MatchScene::randomOtherName() {
  // With a single item the loop below could never find another name. For the same reason a script
  // answering OtherName must sooner or later point at a different name.
  if (config_.items.size() < 2) return question_;
  for (;;) {
    const int at =
        random().draw(Draw::OtherName, 1, static_cast<std::int64_t>(config_.items.size()));
    const std::string& name = config_.items[static_cast<std::size_t>(at - 1)];
    if (name != question_) return name;
  }
}

std::string MatchScene::pickLookAlike() {
  auto it = config_.lookAlikes.find(question_);
  return it != config_.lookAlikes.end() ? it->second : randomOtherName();
}

std::string MatchScene::distractorName() {
  // One time in three the look-alike is taken, if the question has one in the table; scenes
  // without a table skip this draw altogether.
  if (config_.hasLookAlikeTable && random().draw(Draw::LookAlike, 1, 3) == 2)
    return pickLookAlike();
  return randomOtherName();
}

void MatchScene::spawnItem(bool right) {
  int slot = 0;
  while (slot < kSlots && slots_[static_cast<std::size_t>(slot)]) ++slot;
  // With every slot taken the tick passes without an item and without the draws for one.
  if (slot == kSlots) return;

  const std::string name = right ? question_ : distractorName();
  std::string file = config_.itemPrefix + name;
  if (config_.itemVariants) file += "_" + std::to_string(random().draw(Draw::ItemVariant, 1, 3));
  file += config_.itemSuffix;
  auto item = newSceneImage(file);
  if (!item) return;
  item->name = name;
  // An arrival sweeps all slots, not just its own item's; journeyEnd must reach sweepLine, or the
  // slot stays taken until the celebration or the exit.
  engine::TweenParams journey{.time = config_.journeyMs, .onComplete = [this] { sweepItems(); }};
  if (config_.journey == Journey::Rise) {
    item->x = random().draw(Draw::StartX, config_.startLo, config_.startHi);
    item->y = config_.startFixed;
    journey.y = config_.journeyEnd;
  } else {
    // The gift's height bounds where it may fly: the upper half, clear of the top edge.
    const double lowest = std::trunc(item->height() / 2 + 60);
    item->x = config_.startFixed;
    // A gift 151 high gives 75.5 + 60, cut to 135, so y is drawn from 135..322.
    item->y = random().draw(Draw::StartY, static_cast<std::int64_t>(lowest), 322);
    journey.x = config_.journeyEnd;
  }
  item->onTouch = [this](engine::TouchEvent& e) { return onItemTouch(e); };
  slots_[static_cast<std::size_t>(slot)] = item;
  tween(item, std::move(journey));
  afterSpawn();
}

void MatchScene::sweepItems() {
  for (auto& item : slots_) {
    if (!item) continue;
    // A scene that flies right must set its own sweepLine: against the default of -50, an item
    // starting at x 462 already counts as out.
    const bool out = config_.journey == Journey::Rise ? item->y <= config_.sweepLine
                                                      : item->x >= config_.sweepLine;
    if (!out) continue;
    release(item);
    item = nullptr;
  }
}

void MatchScene::removeAllItems() {
  for (auto& item : slots_) {
    release(item);
    item = nullptr;
  }
}

bool MatchScene::onItemTouch(engine::TouchEvent& e) {
  if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) {
    app().input().setFocus(nullptr);
    return true;
  }
  if (e.phase != engine::TouchPhase::Began) return true;
  engine::ImagePtr item;
  for (const auto& s : slots_)
    if (s && s.get() == e.target) item = s;
  // A hidden item was tapped before and still holds its slot; ignoring it keeps one item from
  // scoring twice.
  if (!item || !item->isVisible) return true;
  app().input().setFocus(e.target);

  const std::string name = item->name;
  const double x = item->x, y = item->y;
  const bool right = name == question_;
  playSound(popSound_);
  // Out of play at once; its slot stays taken until its journey ends.
  item->isVisible = false;
  if (config_.burstOn == BurstOn::EveryTouch || (config_.burstOn == BurstOn::WrongOnly && !right))
    showBurst(x, y);
  cancel(reminder_);

  if (right) {
    score_ += 1;
    updateScoreMarkers();
    showFlyingCopy(name, x, y, true);
    if (score_ == kWinScore) startCelebration();
    memory_.wrongStreak = 0;
  } else {
    showFlyingCopy(name, x, y, false);
    memory_.wrongStreak += 1;
  }
  // The streak runs across questions and ends at a right catch or here. The picture grows from 0.1
  // to 1.0 now; the end of the correction voice then pulses it from pulseFrom to pulseTo.
  if (memory_.wrongStreak >= kWrongLimit) {
    playPrompt(PromptKind::Wrong);
    memory_.wrongStreak = 0;
    if (questionImage_) {
      questionImage_->xScale = 0.1;
      questionImage_->yScale = 0.1;
      tween(questionImage_, {.time = kScaleMs, .xScale = 1.0, .yScale = 1.0});
    }
  }
  return true;
}

void MatchScene::showBurst(double x, double y) {
  if (!burst_) return;
  // A burst that starts while the last one shows takes over its hiding time.
  cancel(burstHide_);
  burst_->x = x;
  burst_->y = y;
  burst_->toFront();
  burst_->show();
  (void)burst_->setSequence("bubbleBurst");
  burst_->play();
  // The delay matches one run of the animation. If one burst starts at 0 ms and another at 200,
  // the first timer left alone would hide the second after only 100 ms.
  burstHide_ = after(kBurstMs, [this] {
    if (burst_) burst_->hide();
  });
}

void MatchScene::showFlyingCopy(const std::string& name, double x, double y, bool right) {
  release(copy_);
  copy_ = nullptr;
  const std::string file = config_.copyFromItem
                               ? config_.itemPrefix + name + config_.itemSuffix
                               : config_.questionPrefix + name + config_.questionSuffix;
  auto copy = newSceneImage(file, x, y);
  if (!copy) return;
  copy->name = "flyingCopy";
  if (questionImage_) {
    copy->xScale = questionImage_->xScale.get();
    copy->yScale = questionImage_->yScale.get();
  }
  copy_ = copy;
  if (right) {
    const double toX = questionImage_ ? questionImage_->x.get() : x;
    const double toY = questionImage_ ? questionImage_->y.get() : y;
    engine::TweenParams fly{.time = kCopyMs, .x = toX, .y = toY};
    if (!config_.rightCopyStays) {
      std::weak_ptr<engine::Image> weak = copy;
      fly.onComplete = [this, weak] {
        auto landed = weak.lock();
        if (!landed) return;
        // A later tap may have put a newer copy in copy_, so it is cleared only while it is still
        // this one.
        if (copy_ == landed) copy_ = nullptr;
        release(landed);
      };
    }
    tween(copy, std::move(fly));
  } else if (config_.wrongCopyHides) {
    copy->isVisible = false;
  } else {
    tween(copy, {.time = kCopyMs, .y = kWrongCopyY});
  }
}

void MatchScene::makeMarkers(const std::string& image) {
  for (auto& m : markers_) release(m);
  for (std::size_t k = 0; k < markers_.size(); ++k) {
    markers_[k] = newSceneImage(image, config_.markerX[k], config_.markerY);
    if (!markers_[k]) continue;
    markers_[k]->name = "marker" + std::to_string(k + 1);
    markers_[k]->isVisible = false;
  }
}

void MatchScene::updateScoreMarkers() {
  // At score 3, markers 1 to 3 show and the third shrinks from triple size; at 0 all are hidden.
  // markers_ must hold at least kWinScore entries.
  for (int k = 1; k <= kWinScore; ++k) {
    const auto& marker = markers_[static_cast<std::size_t>(k - 1)];
    if (!marker) continue;
    marker->isVisible = k <= score_;
    if (k == score_) {
      marker->xScale = 3;
      marker->yScale = 3;
      tween(marker, {.time = kScaleMs, .xScale = 1.0, .yScale = 1.0});
    }
  }
  if (score_ == 2) playSound(goodVoice());
  if (score_ == 4) playSound(awesomeVoice());
  if (score_ == kWinScore) {
    playSound(greatVoice());
    starShower();
    if (config_.applauseWithMarker6) playClapping();
  }
}

void MatchScene::starShower() {
  memory_.stars.start(*this, random(),
                      {.count = 80, .highestX = config_.starHighestX, .spin = config_.starSpin});
}

void MatchScene::startCelebration() {
  phase_ = Phase::Celebrating;
  showMenuButton(false);
  cancel(spawner_);
  removeAllItems();
  startShow();
  if (!config_.applauseWithMarker6) playClapping();
  // A scene whose showEndsItself() is true must see to the endCelebration() call itself, or no
  // further question comes.
  if (!showEndsItself()) celebrationTimer_ = after(kCelebrationMs, [this] { endCelebration(); });
}

void MatchScene::endCelebration() {
  cancel(celebrationTimer_);
  endShow();
  release(questionImage_);
  questionImage_ = nullptr;
  release(copy_);
  copy_ = nullptr;
  askQuestion();
  // askQuestion() has set the score to 0, so this hides the markers of the last question; ones
  // from a fixed image are not remade and would otherwise stay on show.
  updateScoreMarkers();
  showMenuButton(true);
}

}  // namespace games::identify
