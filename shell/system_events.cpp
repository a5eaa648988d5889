#include "shell/system_events.h"

#include "shell/ads.h"
#include "shell/app.h"

namespace shell {

void onSystemEvent(App& app, engine::AppEvent event) {
  AppState& st = app.state();
  switch (event) {
    case engine::AppEvent::Resume:
      if (st.isWebViewOpen) {
        showAd(app);  // no mode: the next ad is preloaded 1000 ms later
        st.isWebViewOpen = false;
      }
      break;
    case engine::AppEvent::Exit:
      if (st.globalDb && st.globalDb->isOpen()) st.globalDb->close();
      break;
    case engine::AppEvent::Suspend:
      break;
  }
}

}  // namespace shell
