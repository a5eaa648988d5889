#pragma once
// Shapes: gifts fly across the upper half of a snowy field past a house and a child.

#include "games/identify/match_scene.h"

namespace games::identify {

class LearnShapes final : public MatchScene {
 public:
  explicit LearnShapes(shell::App& app);

  const engine::ImagePtr& house() const { return house_; }
  const engine::ImagePtr& child() const { return child_; }
  const engine::ImagePtr& welldone() const { return welldone_; }

 private:
  void buildFigures() override;
  void buildLate() override;
  void beforePick() override;
  void startShow() override;
  void endShow() override;
  void onExitScene() override;
  void renewHouse();

  engine::ImagePtr welldone_, house_, child_;
};

}  // namespace games::identify
