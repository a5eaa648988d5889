#include "shell/back_key.h"

#include <string>

#include "engine/native/alerts.h"
#include "shell/app.h"
#include "shell/rate_page.h"

namespace shell {

namespace {

class ExitAlert {
 public:
  explicit ExitAlert(App& app) : app_(app) {}
  ~ExitAlert() { app_.alerts().cancel(handle_); }

  void show() {
    if (isUp()) return;  // a second back key opens no second alert
    handle_ = app_.alerts().show("EXIT", "ARE YOU SURE?", {"NO", "YES"}, [this](int button) {
      handle_ = {};
      if (button == 2) app_.engine().requestExit(0);  // delivers the exit event first
    });
  }
  bool isUp() const { return app_.alerts().isOpen(handle_); }

 private:
  App& app_;
  engine::AlertHandle handle_;
};

bool isActivityStatus(const std::string& s) {
  return s == "trace" || s == "identify" || s == "spell" || s == "puzzle" || s == "magicPaint" ||
         s == "paint";
}

}  // namespace

void showExitAlert(App& app) {
  app.module<ExitAlert>().show();
}

bool isExitAlertUp(App& app) {
  return app.module<ExitAlert>().isUp();
}

bool onKeyEvent(App& app, const engine::KeyEvent& event) {
  const AppState& st = app.state();
  // The engine names "b" the back key in the simulator already; a "b" that reaches us
  // unnamed there counts too.
  const bool back = event.isBack() || (st.isSimulator && event.keyName == "b");
  if (back && event.phase == engine::KeyPhase::Down) {
    if (st.backButtonStatus == "rate")
      showRatePage(app);
    else if (isActivityStatus(st.backButtonStatus))
      showExitAlert(app);
  }
  return true;
}

}  // namespace shell
