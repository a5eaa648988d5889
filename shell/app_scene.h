#pragma once
// A screen of the app: an engine scene that knows the App it belongs to.

#include "engine/scene/scene.h"
#include "shell/app.h"

namespace shell {

class AppScene : public engine::Scene {
 protected:
  explicit AppScene(App& app) : app_(app) {}
  App& app() const { return app_; }
  AppState& state() const { return app_.state(); }

 private:
  App& app_;
};

}  // namespace shell
