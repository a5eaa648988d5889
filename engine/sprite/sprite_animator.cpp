/*
 * Keeps a list of weak pointers to sprites and updates them from a frame loop hook. Sprites enter
 * through newSprite() or add(), and update() drops the gone ones before stepping the rest.
 */
#include "engine/sprite/sprite_animator.h"

#include "engine/core/frame_loop.h"
#include "engine/display/stage.h"

namespace engine {

SpriteAnimator::SpriteAnimator(FrameLoop* loop, const Clock& clock) : loop_(loop), clock_(clock) {
  // The hook captures this, so the destructor has to remove it. With a null loop nothing is
  // hooked, and update() must be called by hand.
  if (loop_) hook_ = loop_->add(FramePhase::Transitions, [this] { update(); });
}

SpriteAnimator::~SpriteAnimator() {
  if (loop_) loop_->remove(hook_);
}

Result<SpritePtr> SpriteAnimator::newSprite(Stage& stage, Group* parent, const SpriteSheet& sheet,
                                            std::vector<SpriteSequence> sequences) {
  auto sprite = Sprite::make(sheet, std::move(sequences), clock_);
  if (!sprite) return Error{sprite.error()};
  stage.adopt(parent, *sprite);
  add(*sprite);
  return *sprite;
}

void SpriteAnimator::add(const SpritePtr& sprite) {
  if (sprite) sprites_.push_back(sprite);
}

void SpriteAnimator::update() {
  // Removed sprites are dropped even if the app still holds them.
  std::erase_if(sprites_, [](const std::weak_ptr<Sprite>& w) {
    auto s = w.lock();
    return !s || s->isRemoved();
  });
  for (auto& w : sprites_)
    if (auto s = w.lock()) s->update();
}

std::size_t SpriteAnimator::liveCount() const {
  std::size_t n = 0;
  for (const auto& w : sprites_) {
    auto s = w.lock();
    // Tested again here because the list is pruned just in update().
    n += s && !s->isRemoved();
  }
  return n;
}

}  // namespace engine
