// The counting game and the spelling game's three variants, by the names the Identify and
// Spell menus open them with.

#include <memory>

#include "games/count/LearnCounting.h"
#include "shell/scene_registry.h"

namespace shell {

void registerSpellScenes(App& app) {
  auto& scenes = app.scenes();
  scenes.registerScene("LearnCounting",
                       [&app] { return std::make_unique<games::count::LearnCounting>(app); });
}

}  // namespace shell
