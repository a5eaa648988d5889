#pragma once
// Steps every live sprite once a frame (FramePhase::Transitions). Sprites are held weakly:
// one the app lets go of, or removes from the display, simply drops out. The frame loop
// must outlive the animator.
//
//   auto sheet = SpriteSheet::load(stage, "LearnAlphabetBig/bubble_sprite.png", 116, 179);
//   auto bubble = animator.newSprite(stage, nullptr, *sheet,
//                                    {{.name = "bubble", .count = 6, .timeMs = 700}});
//   (*bubble)->play();

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sprite/sprite.h"

namespace engine {

class FrameLoop;
class Group;
class Stage;

class SpriteAnimator {
 public:
  SpriteAnimator(FrameLoop* loop, const Clock& clock);
  ~SpriteAnimator();
  SpriteAnimator(const SpriteAnimator&) = delete;
  SpriteAnimator& operator=(const SpriteAnimator&) = delete;

  // Makes a sprite and puts it on the display (a null parent: the scene layer).
  Result<SpritePtr> newSprite(Stage& stage, Group* parent, const SpriteSheet& sheet,
                              std::vector<SpriteSequence> sequences);
  // For a sprite made with Sprite::make on this animator's clock.
  void add(const SpritePtr& sprite);

  void update();
  std::size_t liveCount() const;

 private:
  FrameLoop* loop_;
  const Clock& clock_;
  std::uint64_t hook_ = 0;
  std::vector<std::weak_ptr<Sprite>> sprites_;
};

}  // namespace engine
