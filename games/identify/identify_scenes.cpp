// The five match games, by the names the Identify menu opens them with.

#include <memory>

#include "games/identify/LearnAlphabetBig.h"
#include "games/identify/LearnAlphabetSmall.h"
#include "games/identify/LearnColors.h"
#include "games/identify/LearnNumbers.h"
#include "games/identify/LearnShapes.h"
#include "shell/scene_registry.h"

namespace shell {

// Each factory holds a reference to app, so app must outlive the registered factories. A scene is
// built when its factory runs, not here.
void registerIdentifyScenes(App& app) {
  using namespace games::identify;
  auto& scenes = app.scenes();
  // The string is the key for opening the scene; renaming the class does not change it, and a
  // changed key must be changed for its callers too.
  scenes.registerScene("LearnAlphabetBig",
                       [&app] { return std::make_unique<LearnAlphabetBig>(app); });
  scenes.registerScene("LearnAlphabetSmall",
                       [&app] { return std::make_unique<LearnAlphabetSmall>(app); });
  scenes.registerScene("LearnColors", [&app] { return std::make_unique<LearnColors>(app); });
  scenes.registerScene("LearnNumbers", [&app] { return std::make_unique<LearnNumbers>(app); });
  scenes.registerScene("LearnShapes", [&app] { return std::make_unique<LearnShapes>(app); });
}

}  // namespace shell
