// The counting game and the spelling game's three variants, by the names the Identify and
// Spell menus open them with.

#include <memory>

#include "games/count/LearnCounting.h"
#include "games/spell/FindLetter.h"
#include "games/spell/LearnWord.h"
#include "games/spell/TestLetter.h"
#include "shell/scene_registry.h"

namespace shell {

void registerSpellScenes(App& app) {
  auto& scenes = app.scenes();
  scenes.registerScene("LearnCounting",
                       [&app] { return std::make_unique<games::count::LearnCounting>(app); });
  scenes.registerScene("LearnWord",
                       [&app] { return std::make_unique<games::spell::LearnWord>(app); });
  scenes.registerScene("FindLetter",
                       [&app] { return std::make_unique<games::spell::FindLetter>(app); });
  scenes.registerScene("TestLetter",
                       [&app] { return std::make_unique<games::spell::TestLetter>(app); });
}

}  // namespace shell
