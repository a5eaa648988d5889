/*
 * Registers a factory for each of the two writing scenes; the factories hold `app` by reference,
 * so it must outlive them.
 */
#include <memory>

#include "activities/write/word_write.h"
#include "activities/write/write.h"
#include "shell/scene_registry.h"

namespace shell {

void registerWriteScenes(App& app) {
  app.scenes().registerScene("write",
                             [&app] { return std::make_unique<activities::WriteScene>(app); });
  app.scenes().registerScene("word_write",
                             [&app] { return std::make_unique<activities::WordWriteScene>(app); });
}

}  // namespace shell
