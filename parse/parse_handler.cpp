#include "parse/parse_handler.h"

#include <chrono>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "parse/device_id.h"
#include "parse/jsonenc.h"

namespace parse {

namespace {

std::int64_t systemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

ParseHandler::ParseHandler(ParseHandlerOptions options)
    : folders_(std::move(options.folders)),
      deviceId_(std::move(options.deviceId)),
      nowSeconds_(std::move(options.nowSeconds)),
      backendInit_(std::move(options.backendInit)),
      getPollFreq_(std::move(options.getPollFreq)),
      queryGlobals_(std::move(options.queryGlobals)) {
  settings_.activationfilekey = std::move(options.activationfilekey);
  settings_.appname = std::move(options.appName1);
  settings_.backend = std::move(options.backend);
  if (!nowSeconds_) nowSeconds_ = systemSeconds;
  if (settings_.activationfilekey.empty())
    engine::logLine("ParseHandler: no activationfilekey setting; the stored records are off");
  if (!isDeviceId(deviceId_))
    engine::logLine("ParseHandler: the device id cannot be part of a file name; no session files");
}

std::optional<std::string> ParseHandler::sessionFileName(const std::string& userName) const {
  // Must come before the next test, since isSessionUserName refuses the empty name.
  if (userName.empty()) return settings_.usersessionFileName;
  if (!isSessionUserName(userName) || !isDeviceId(deviceId_)) return std::nullopt;
  // User "+919876543210" on device "ab12" gives "+919876543210_ab12_userdata.cfg", so two users of
  // one device have separate files.
  return userName + "_" + deviceId_ + "_" + settings_.usersessionFileName;
}

ParseHandler::ReadResult ParseHandler::readRecordFile(const std::string& name) {
  if (settings_.activationfilekey.empty()) return {};
  auto content = folders_.read(name, engine::BaseDir::Documents);
  if (!content) {
    auto path = folders_.resolveEntry(name, engine::BaseDir::Documents);
    if (path && !engine::entryExists(*path)) return {};  // truly absent
    // The error names the path, which holds the user's phone number: not logged.
    engine::logLine(
        "ParseHandler: a stored record is there but cannot be read; it is kept aside with "
        "\".bad\" added to its name");
    keepAside(name);
    return {ReadOutcome::Bad, {}, {}};
  }
  auto json = decodeJsonenc(*content, settings_.activationfilekey);
  if (!json) {
    engine::logLine("ParseHandler: a stored record does not decode (" + json.error() +
                    "); it is kept aside with \".bad\" added to its name");
    keepAside(name);
    return {ReadOutcome::Bad, {}, {}};
  }
  return {ReadOutcome::Decoded, std::move(*json), std::move(*content)};
}

void ParseHandler::keepAside(const std::string& name) {
  // A folder in a record's place is no record of ours: it stays where it is.
  auto from = folders_.resolveEntry(name, engine::BaseDir::Documents);
  if (from && !folders_.isDirectory(name, engine::BaseDir::Documents) &&
      engine::moveAside(*from, ".bad"))
    return;
  keptInPlace_.insert(name);
  engine::logLine(
      "ParseHandler: the record could not be moved aside; it is left in place and will not "
      "be written over");
}

bool ParseHandler::writeRecordFile(const std::string& name, const RecordJson& json) const {
  if (settings_.activationfilekey.empty() || keptInPlace_.contains(name)) return false;
  auto text = encodeJsonenc(json, settings_.activationfilekey);
  if (!text) {
    engine::logLine("ParseHandler: cannot encode a record: " + text.error());
    return false;
  }
  return bool(folders_.write(name, engine::BaseDir::Documents, *text));
}

std::optional<AppGlobalRecord> ParseHandler::loadAppGlobalData() {
  ReadResult read = readRecordFile(settings_.appglobalFileName);
  if (read.outcome == ReadOutcome::Decoded) {
    if (auto record = AppGlobalRecord::fromJson(std::move(read.json))) return record;
  }
  // Reached for an absent file and for an undecodable one alike.
  AppGlobalRecord record = AppGlobalRecord::created(nowSeconds_());
  if (!saveAppGlobalData(record)) return std::nullopt;
  return record;
}

bool ParseHandler::saveAppGlobalData(const AppGlobalRecord& record) {
  if (writeRecordFile(settings_.appglobalFileName, record.json())) return true;
  engine::logLine("ParseHandler.saveAppGlobalData: cannot write " + settings_.appglobalFileName);
  return false;
}

bool ParseHandler::saveUserSessionData(const SessionRecord& record) {
  const std::string userName = record.username();
  // A fresh record arrives here from loadUserSessionData. Without this stop, sessionFileName would
  // answer "userdata.cfg" for the empty name and the record would be written there.
  if (userName.empty()) {
    engine::logLine("ParseHandler.saveUserSessionData: username is null");
    return true;
  }
  // The user name is never logged: it is a phone number.
  auto name = sessionFileName(userName);
  if (!name) {
    engine::logLine(
        "ParseHandler.saveUserSessionData: username cannot name a session file; nothing written");
    return false;
  }
  if (writeRecordFile(*name, record.json())) return true;
  engine::logLine("ParseHandler.saveUserSessionData: cannot write the session file");
  return false;
}

SessionRecord ParseHandler::loadUserSessionData(const std::string& userName) {
  if (auto name = sessionFileName(userName)) {
    ReadResult read = readRecordFile(*name);
    if (read.outcome == ReadOutcome::Decoded) {
      if (auto record = SessionRecord::fromJson(std::move(read.json))) {
        // Written back, unless that would put the very bytes stored into the same file: a
        // rewrite syncs the disk twice, at every start, before the first screen.
        auto text = encodeJsonenc(record->json(), settings_.activationfilekey);
        const bool same = text && *text == read.text && sessionFileName(record->username()) == name;
        if (!same) saveUserSessionData(*record);
        return std::move(*record);
      }
    }
  }
  SessionRecord record = SessionRecord::fresh();
  saveUserSessionData(record);  // only logs: the fresh record has no user name
  return record;
}

SessionRecord ParseHandler::init(const std::string& lastloggedinuser) {
  if (backendInit_)
    backendInit_(settings_.backend);
  else
    standInCalls_.push_back({"backendInit", {settings_.backend.appId}});
  return loadUserSessionData(lastloggedinuser);
}

std::optional<std::string> ParseHandler::getPollFreq(const std::string& column,
                                                     const std::string& table) {
  if (getPollFreq_) return getPollFreq_(column, table);
  standInCalls_.push_back({"getPollFreq", {column, table}});
  return pollFreqAnswer_;
}

void ParseHandler::queryGlobals(const std::string& appname, const std::string& platform) {
  if (queryGlobals_) return queryGlobals_(appname, platform);
  standInCalls_.push_back({"queryGlobals", {appname, platform}});
}

}  // namespace parse
