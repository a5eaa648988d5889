#pragma once
// Colours: glowing lamps rise from below the screen beside a tower.

#include "games/identify/match_scene.h"

namespace games::identify {

class LearnColors final : public MatchScene {
 public:
  explicit LearnColors(shell::App& app);

  const engine::ImagePtr& welldone() const { return welldone_; }

 private:
  void buildFigures() override;
  void startShow() override;
  void endShow() override;
  void onExitScene() override;

  engine::ImagePtr welldone_, squiral1_, squiral2_;
};

}  // namespace games::identify
