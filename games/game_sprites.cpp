/*
 * Loads sprite sheets on demand and keeps the sprites in a map by key, so a scene that comes back
 * gets the same ones again.
 */
#include "games/game_sprites.h"

#include "engine/core/log.h"
#include "shell/app.h"

namespace games {

GameSprites::GameSprites(shell::App& app)
    : app_(app), animator_(&app.engine().frameLoop(), app.engine().clock()) {}

engine::SpritePtr GameSprites::find(const std::string& key) const {
  auto it = sprites_.find(key);
  return it == sprites_.end() ? nullptr : it->second;
}

engine::SpritePtr GameSprites::obtain(const std::string& key, const std::string& sheetPath,
                                      double frameW, double frameH, int frames,
                                      engine::SpriteSequence sequence) {
  // A kept sprite is returned as its last user left it, and the other arguments are then ignored.
  // One that was removed from the display is made anew and replaces the old entry. A failed load
  // stores nothing, so the next call tries again.
  if (auto known = find(key); known && !known->isRemoved()) return known;
  auto sheet = engine::SpriteSheet::load(app_.stage(), sheetPath, frameW, frameH, frames);
  if (!sheet) {
    engine::logLine("sprite sheet " + sheetPath + ": " + sheet.error());
    return nullptr;
  }
  auto sprite = animator_.newSprite(app_.stage(), nullptr, *sheet, {std::move(sequence)});
  if (!sprite) {
    engine::logLine("sprite " + key + ": " + sprite.error());
    return nullptr;
  }
  sprites_[key] = *sprite;
  return *sprite;
}

}  // namespace games
