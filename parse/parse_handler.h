#pragma once
// The account handler ("parse.parsehandler", held by the entry script as `parseHandler`):
// the session record of the signed-in user and the app-global record of the install, kept
// as "jsonenc" files in the documents folder.
//
//   ParseHandler parseHandler({.folders = folders,
//                              .appName1 = appName1,
//                              .activationfilekey = settings.text("activationfilekey")
//                                                       .value_or(""),
//                              .deviceId = *loadOrCreateDeviceId(folders)});
//   auto global = parseHandler.loadAppGlobalData();        // nothing: show the critical error
//   SessionRecord session = parseHandler.init(global->lastloggedinuser());
//
// Files:
//   appglobal.cfg                          the app-global record
//   <user name>_<device id>_userdata.cfg   one user's session record on this device
//   userdata.cfg                           looked for (never written) for the user name ""
//
// A file that exists but cannot be read or does not decode (not a regular file, unreadable,
// too large, not its key, not JSON, nested too deeply) reads as absent and is moved aside
// with ".bad" added to its name (".bad-2", ... when earlier copies are there), so nothing
// is lost and the next write starts clean. When it cannot be moved aside it is left in
// place and never written over: saves to that name fail. Only a file that is not there at
// all is absent. Every write goes to a temporary name and is renamed over the old file.
//
// Without a file key the records are off: nothing is read and nothing can be written, so
// loadAppGlobalData gives nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/folders.h"
#include "parse/records.h"

namespace parse {

// What init hands to the back-end client. The values are settings of the build.
struct BackendSettings {
  std::string appId{};  // the back-end host
  std::string apiKey{};
  std::string awsddbAccessKeyId{};
  std::string awsddbSecret{};
  std::string awsddbRegion = "ap-southeast-1";
  bool https = true;
};

// The handler's settings, fixed when it is made.
struct ParseHandlerSettings {
  std::string activationfilekey;  // the file key of both records (a setting; never logged)
  std::string usersessionFileName = "userdata.cfg";
  std::string appglobalFileName = "appglobal.cfg";
  std::string encodingscheme = "jsonenc";
  int maxPhoneNumberLength = 24;
  std::string class_Globals = "Globals";
  std::string appname;  // copied from appName1
  BackendSettings backend;
};

struct ParseHandlerOptions {
  engine::Folders folders{};  // the records live in its documents base
  std::string appName1{};     // the app's package identifier; set before the handler is made
  std::string activationfilekey{};
  std::string deviceId{};  // see loadOrCreateDeviceId; tests give their own
  BackendSettings backend{};
  // Whole seconds since the Unix epoch; empty: the system clock.
  std::function<std::int64_t()> nowSeconds{};
  // Starts the back-end client; empty: a stand-in that only notes the call.
  std::function<void(const BackendSettings&)> backendInit{};
  // The settings poll (GlobalsPoll); empty: stand-ins that only note their calls.
  std::function<std::optional<std::string>(const std::string& column, const std::string& table)>
      getPollFreq{};
  std::function<void(const std::string& appname, const std::string& platform)> queryGlobals{};
};

// A call noted by one of the stand-ins below, with its arguments.
struct StandInCall {
  std::string operation;
  std::vector<std::string> arguments;
  bool operator==(const StandInCall&) const = default;
};

class ParseHandler {
 public:
  explicit ParseHandler(ParseHandlerOptions options);

  const ParseHandlerSettings& settings() const { return settings_; }
  const std::string& deviceId() const { return deviceId_; }

  // The app-global record; when the file is absent (or does not decode) a new record with
  // the creation values is saved first, and nothing comes back when that save fails.
  std::optional<AppGlobalRecord> loadAppGlobalData();
  // False when the file cannot be written.
  bool saveAppGlobalData(const AppGlobalRecord& record);
  // True when written, and also for the user name "" (nothing written, one log line).
  // False when the file cannot be written or the user name cannot name a file.
  bool saveUserSessionData(const SessionRecord& record);
  // The session record of that user on this device, or the fresh record. A record read
  // from its file is written back at once.
  SessionRecord loadUserSessionData(const std::string& userName);

  // The session file's name for a user name; nothing when the name (or the device id)
  // cannot be part of a file name. "" gives "userdata.cfg".
  std::optional<std::string> sessionFileName(const std::string& userName) const;

  // Starts the back-end client, then gives the session record of `lastloggedinuser`.
  SessionRecord init(const std::string& lastloggedinuser);

  // The settings poll, through the options' hooks. Without them these are stand-ins that
  // only note their calls; getPollFreq then gives the answer set with setPollFreqAnswer
  // (nothing at first).
  std::optional<std::string> getPollFreq(const std::string& column, const std::string& table);
  void queryGlobals(const std::string& appname, const std::string& platform);
  void setPollFreqAnswer(std::optional<std::string> answer) { pollFreqAnswer_ = std::move(answer); }
  const std::vector<StandInCall>& standInCalls() const { return standInCalls_; }

 private:
  enum class ReadOutcome { Absent, Decoded, Bad };
  struct ReadResult {
    ReadOutcome outcome = ReadOutcome::Absent;
    RecordJson json;
    std::string text;  // the file as stored
  };
  ReadResult readRecordFile(const std::string& name);
  bool writeRecordFile(const std::string& name, const RecordJson& json) const;
  void keepAside(const std::string& name);

  engine::Folders folders_;
  ParseHandlerSettings settings_;
  std::string deviceId_;
  std::function<std::int64_t()> nowSeconds_;
  std::function<void(const BackendSettings&)> backendInit_;
  std::function<std::optional<std::string>(const std::string&, const std::string&)> getPollFreq_;
  std::function<void(const std::string&, const std::string&)> queryGlobals_;
  std::optional<std::string> pollFreqAnswer_;
  std::vector<StandInCall> standInCalls_;
  // Records that could not be read nor moved aside: never written over.
  std::set<std::string> keptInPlace_;
};

}  // namespace parse
