/*
 * Supplies the figures and side animations for a flight-matching scene whose letters come from its
 * configuration. Tree, children and squirrel pictures are held as scene images, while the two
 * bubble sprites are borrowed from GameSprites and outlive the visit. The bubbles are hidden when
 * the show's flight starts and come back when it stops.
 */
#include "games/identify/LearnAlphabetBig.h"

#include "games/game_sprites.h"
#include "games/identify/scene_configs.h"

namespace games::identify {

namespace {
constexpr engine::Point kSquiral{175, 330};
constexpr double kTreeX = 120, kBoyX = 250, kGirlX = 575;
}  // namespace

LearnAlphabetBig::LearnAlphabetBig(shell::App& app)
    : FlightMatchScene(app, capitalLettersConfig()) {}

void LearnAlphabetBig::buildFigures() {
  makeFlightFrames();
  // Standing on the bottom edge, their feet 3 units below it.
  if (auto tree = newSceneImage("tree.png", kTreeX)) standOnBottom(*tree, -3);
  boy_ = newSceneImage("boy.png", kBoyX);
  if (boy_) standOnBottom(*boy_, -3);
  girl_ = newSceneImage("girl.png", kGirlX);
  if (girl_) standOnBottom(*girl_, -3);
}

void LearnAlphabetBig::buildLate() {
  auto& sprites = app().module<GameSprites>();
  const engine::SpriteSequence blowing{.name = "bubble", .count = 6, .timeMs = kBubbleMs};
  const std::string sheet = imagePath("bubble_sprite.png");
  // Two keys give two sprites from one sheet, so each can start and hide on its own. They may come
  // back from an earlier visit paused and hidden, which is why place, order and visibility are set
  // every time.
  bubble1_ = sprites.obtain("LearnAlphabetBig/bubble1", sheet, 116, 179, 6, blowing);
  bubble2_ = sprites.obtain("LearnAlphabetBig/bubble2", sheet, 116, 179, 6, blowing);
  if (bubble1_) {
    bubble1_->name = "bubble1Sprite";
    bubble1_->x = 340;
    bubble1_->y = 500;
    bubble1_->toFront();
    bubble1_->show();
    bubble1_->play();
  }
  if (bubble2_) {
    bubble2_->name = "bubble2Sprite";
    bubble2_->x = 482;
    bubble2_->y = 500;
    bubble2_->xScale = -1;
    bubble2_->toFront();
    bubble2_->hide();
  }
  // The delay sets the second bubble's animation behind the first; the handle is kept so that
  // endShow() can tell whether this start is still to come.
  secondBubble_ = after(kSecondBubbleDelayMs, [this] {
    if (!bubble2_) return;
    bubble2_->show();
    bubble2_->play();
  });

  squiral1_ = newSceneImage("squiral1.png", kSquiral.x, kSquiral.y);
  squiral2_ = newSceneImage("squiral2.png", kSquiral.x, kSquiral.y);
  if (squiral2_) squiral2_->isVisible = false;
  decor_ = every(kDecorMs, [this] {
    if (!squiral1_ || !squiral2_) return;
    // The two pictures share one spot and swap: the first is visible at the start, so the first
    // tick hides it and shows the second.
    const bool first = !squiral1_->isVisible;
    squiral1_->isVisible = first;
    squiral2_->isVisible = !first;
  });
}

void LearnAlphabetBig::afterSpawn() {
  if (boy_) boy_->toFront();
  if (girl_) girl_->toFront();
}

void LearnAlphabetBig::startShow() {
  if (bubble1_) bubble1_->hide();
  if (bubble2_) bubble2_->hide();
  fly();
}

void LearnAlphabetBig::endShow() {
  stopFlight();
  if (bubble1_) bubble1_->show();
  // Before its delayed start the second one has not shown yet; it comes with that start.
  if (bubble2_ && !timers().isPending(secondBubble_)) bubble2_->show();
}

void LearnAlphabetBig::onExitScene() {
  cancel(secondBubble_);
  cancel(decor_);
  // GameSprites keeps these sprites, so they are paused and hidden rather than removed; only this
  // scene's pointers are dropped below.
  for (const auto& sprite : {bubble1_, bubble2_}) {
    if (!sprite) continue;
    sprite->pause();
    sprite->hide();
  }
  boy_ = girl_ = squiral1_ = squiral2_ = nullptr;
  bubble1_ = bubble2_ = nullptr;
}

}  // namespace games::identify
