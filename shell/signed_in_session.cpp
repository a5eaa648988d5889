/*
 * Checks the options, opens the folders, obtains a device id and then writes two records through a
 * ParseHandler: the app-global one naming the last user, then that user's session. A failing step
 * returns its error at once, so what was written before it stays.
 */
#include "shell/signed_in_session.h"

#include "parse/device_id.h"
#include "parse/parse_handler.h"
#include "parse/records.h"
#include "shell/app_state.h"

namespace shell {

engine::Status writeSignedInSession(const SignedInSessionOptions& options) {
  if (options.dataDir.empty()) return engine::Error{"a signed-in session needs a data folder"};
  if (options.fileKey.empty()) return engine::Error{"a signed-in session needs the file key"};
  if (!parse::isSessionUserName(options.userName))
    return engine::Error{"the user name cannot name a session file"};
  auto folders = engine::Folders::open({options.resourceDir, options.dataDir});
  if (!folders) return engine::Error{folders.error()};
  auto deviceId = parse::loadOrCreateDeviceId(*folders);
  if (!deviceId) return engine::Error{deviceId.error()};

  parse::ParseHandler handler({.folders = *folders,
                               .appName1 = AppState{}.appName1,
                               .activationfilekey = options.fileKey,
                               .deviceId = *deviceId});
  // The loaded record is changed in one field and saved back whole, so its other fields keep their
  // values.
  auto global = handler.loadAppGlobalData();
  if (!global) return engine::Error{"the app-global record cannot be written"};
  global->setLastloggedinuser(options.userName);
  if (!handler.saveAppGlobalData(*global))
    return engine::Error{"the app-global record cannot be written"};

  // The session starts from a fresh record, so nothing of an earlier session for this user is
  // merged in.
  parse::SessionRecord session = parse::SessionRecord::fresh();
  session.setUsername(options.userName);
  session.setIsLoggedIn(true);
  session.setIsFreshApp(false);
  if (!handler.saveUserSessionData(session))
    return engine::Error{"the session record cannot be written"};
  return {};
}

}  // namespace shell
