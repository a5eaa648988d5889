#pragma once
// The two records the account handler keeps on the device, each a JSON object.
//
//   SessionRecord s = SessionRecord::fresh();   // isLoggedIn false, isGlobalUser true
//   s.setUsername("+919876543210");
//   s.set("Classes", nlohmann::ordered_json::array({"3A"}));
//
// A record read from a file keeps every member the file holds, known or not, and writes
// them all back. The typed accessors read a member of the wrong kind as if it were absent:
// "" for a text, false for a flag, nothing for a number.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace parse {

using RecordJson = nlohmann::ordered_json;

// Whether `userName` may become part of a session file name: "+", a country code of one to
// four digits and a ten-digit number, so at most 15 characters. Anything else ("", "../x",
// letters) never names a file.
bool isSessionUserName(std::string_view userName);

// A flat JSON object with typed access. Always holds an object.
class JsonRecord {
 public:
  const RecordJson& json() const { return json_; }
  bool has(const std::string& name) const { return json_.contains(name); }
  // The member, or nullptr when it is absent.
  const RecordJson* find(const std::string& name) const;
  void set(const std::string& name, RecordJson value) { json_[name] = std::move(value); }
  void erase(const std::string& name) { json_.erase(name); }

  bool operator==(const JsonRecord&) const = default;

 protected:
  JsonRecord() : json_(RecordJson::object()) {}
  explicit JsonRecord(RecordJson object) : json_(std::move(object)) {}

  std::string text(const char* name) const;
  bool flag(const char* name) const;
  std::optional<std::int64_t> integer(const char* name) const;

 private:
  RecordJson json_;
};

// One user's state on this device.
class SessionRecord : public JsonRecord {
 public:
  // An empty object; see fresh() for the record of nobody signed in.
  SessionRecord() = default;
  // The fresh values: every text "", isLoggedIn and isFreshApp false, isGlobalUser true;
  // userrole and the members copied from the user record absent.
  static SessionRecord fresh();
  // Nothing unless `json` is an object.
  static std::optional<SessionRecord> fromJson(RecordJson json);

  std::string sessionToken() const { return text("sessionToken"); }
  std::string userObjectId() const { return text("userObjectId"); }
  std::string username() const { return text("username"); }
  std::string password() const { return text("password"); }
  std::string email() const { return text("email"); }
  std::string fullname() const { return text("fullname"); }
  bool isLoggedIn() const { return flag("isLoggedIn"); }
  bool isGlobalUser() const { return flag("isGlobalUser"); }
  std::optional<std::string> userrole() const;
  std::string suffix() const { return text("suffix"); }
  bool isFreshApp() const { return flag("isFreshApp"); }
  std::string country() const { return text("country"); }
  std::string city() const { return text("city"); }

  void setSessionToken(std::string v) { set("sessionToken", std::move(v)); }
  void setUserObjectId(std::string v) { set("userObjectId", std::move(v)); }
  void setUsername(std::string v) { set("username", std::move(v)); }
  void setPassword(std::string v) { set("password", std::move(v)); }
  void setEmail(std::string v) { set("email", std::move(v)); }
  void setFullname(std::string v) { set("fullname", std::move(v)); }
  void setIsLoggedIn(bool v) { set("isLoggedIn", v); }
  void setIsGlobalUser(bool v) { set("isGlobalUser", v); }
  // Nothing removes the member.
  void setUserrole(std::optional<std::string> v);
  void setSuffix(std::string v) { set("suffix", std::move(v)); }
  void setIsFreshApp(bool v) { set("isFreshApp", v); }
  void setCountry(std::string v) { set("country", std::move(v)); }
  void setCity(std::string v) { set("city", std::move(v)); }

 private:
  explicit SessionRecord(RecordJson object) : JsonRecord(std::move(object)) {}
};

// The state of the install.
class AppGlobalRecord : public JsonRecord {
 public:
  AppGlobalRecord() = default;
  // The values a new app-global file starts with; `nowSeconds` becomes
  // userMsgPollFreqLastQueryTime.
  static AppGlobalRecord created(std::int64_t nowSeconds);
  static std::optional<AppGlobalRecord> fromJson(RecordJson json);

  // "" when absent, or when the stored text could not name a session file.
  std::string lastloggedinuser() const;
  std::optional<std::int64_t> globalsAndBgAdPollFreq() const {
    return integer("globalsAndBgAdPollFreq");
  }
  std::optional<std::int64_t> globalsAndBgAdPollFreqLastQueryTime() const {
    return integer("globalsAndBgAdPollFreqLastQueryTime");
  }
  std::optional<std::int64_t> admobAdPollFreq() const { return integer("admobAdPollFreq"); }
  std::optional<std::int64_t> userMsgPollFreq() const { return integer("userMsgPollFreq"); }
  std::optional<std::int64_t> userMsgPollFreqLastQueryTime() const {
    return integer("userMsgPollFreqLastQueryTime");
  }

  void setLastloggedinuser(std::string v) { set("lastloggedinuser", std::move(v)); }
  void setGlobalsAndBgAdPollFreq(std::int64_t v) { set("globalsAndBgAdPollFreq", v); }
  void setGlobalsAndBgAdPollFreqLastQueryTime(std::int64_t v) {
    set("globalsAndBgAdPollFreqLastQueryTime", v);
  }
  void setAdmobAdPollFreq(std::int64_t v) { set("admobAdPollFreq", v); }
  void setUserMsgPollFreq(std::int64_t v) { set("userMsgPollFreq", v); }
  void setUserMsgPollFreqLastQueryTime(std::int64_t v) { set("userMsgPollFreqLastQueryTime", v); }

 private:
  explicit AppGlobalRecord(RecordJson object) : JsonRecord(std::move(object)) {}
};

}  // namespace parse
