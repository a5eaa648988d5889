#include <memory>

#include "activities/write/write.h"
#include "shell/scene_registry.h"

namespace shell {

void registerWriteScenes(App& app) {
  app.scenes().registerScene("write",
                             [&app] { return std::make_unique<activities::WriteScene>(app); });
}

}  // namespace shell
