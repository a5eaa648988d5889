#pragma once
// Sprite-sheet animations that live for the whole run (one set per App): made on a game's
// first visit, hidden at its exit and shown again on the next visit.

#include <map>
#include <string>

#include "engine/sprite/sprite_animator.h"

namespace shell {
class App;
}

namespace games {

class GameSprites {
 public:
  explicit GameSprites(shell::App& app);

  engine::SpriteAnimator& animator() { return animator_; }
  // The sprite kept under `key`, or null before it was made.
  engine::SpritePtr find(const std::string& key) const;
  // Makes the sprite under `key` on the scene layer, once; later calls answer it again.
  engine::SpritePtr obtain(const std::string& key, const std::string& sheetPath, double frameW,
                           double frameH, int frames, engine::SpriteSequence sequence);

 private:
  shell::App& app_;
  engine::SpriteAnimator animator_;
  std::map<std::string, engine::SpritePtr> sprites_;
};

}  // namespace games
