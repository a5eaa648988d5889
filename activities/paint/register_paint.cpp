/*
 * Registers the three paint scenes by name; each factory builds its scene on demand and holds the
 * app by reference, so the app must outlive the factories.
 */
#include <memory>

#include "activities/paint/magicPaint.h"
#include "activities/paint/paint.h"
#include "activities/paint/puzzle.h"
#include "shell/scene_registry.h"

namespace shell {

void registerPaintScenes(App& app) {
  using namespace activities::paint;
  app.scenes().registerScene("magicPaint", [&app] { return std::make_unique<MagicPaint>(app); });
  app.scenes().registerScene("paint", [&app] { return std::make_unique<Paint>(app); });
  app.scenes().registerScene("puzzle", [&app] { return std::make_unique<Puzzle>(app); });
}

}  // namespace shell
