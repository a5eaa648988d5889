/*
 * Typed views over JSON objects. The base class holds the object and does the kind checks, and the
 * two records add named members, starting values and a way in from parsed JSON. Reading never
 * throws on a member of the wrong kind, because each accessor tests the kind before converting.
 */
#include "parse/records.h"

namespace parse {

bool isSessionUserName(std::string_view userName) {
  // "+", 1-4 digits of country code, 10 digits of number.
  if (userName.size() < 12 || userName.size() > 15 || userName[0] != '+') return false;
  // Starts after the "+". "+919876543210" has 13 characters, within the 12 to 15 that one to four
  // country digits allow. As only digits may follow, no path separator or dot gets into a file
  // name.
  for (std::size_t i = 1; i < userName.size(); ++i)
    if (userName[i] < '0' || userName[i] > '9') return false;
  return true;
}

// The pointer leads into the record itself; a later set or erase can make it invalid.
const RecordJson* JsonRecord::find(const std::string& name) const {
  auto it = json_.find(name);
  return it == json_.end() ? nullptr : &*it;
}

std::string JsonRecord::text(const char* name) const {
  auto it = json_.find(name);
  return it != json_.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool JsonRecord::flag(const char* name) const {
  auto it = json_.find(name);
  return it != json_.end() && it->is_boolean() && it->get<bool>();
}

std::optional<std::int64_t> JsonRecord::integer(const char* name) const {
  auto it = json_.find(name);
  if (it == json_.end() || !it->is_number_integer()) return std::nullopt;
  // The library counts unsigned values as integers too. 9223372036854775808 is one above the
  // signed maximum and would turn negative in the conversion, so it reads as absent.
  if (it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(INT64_MAX))
    return std::nullopt;
  return it->get<std::int64_t>();
}

SessionRecord SessionRecord::fresh() {
  return SessionRecord(RecordJson{
      {"sessionToken", ""},
      {"userObjectId", ""},
      {"username", ""},
      {"password", ""},
      {"email", ""},
      {"fullname", ""},
      {"isLoggedIn", false},
      {"isGlobalUser", true},
      {"suffix", ""},
      {"isFreshApp", false},
      {"country", ""},
      {"city", ""},
  });
}

std::optional<SessionRecord> SessionRecord::fromJson(RecordJson json) {
  // Keeps the rule that a record holds an object; on an array, for example, the keyed access in
  // set would throw.
  if (!json.is_object()) return std::nullopt;
  return SessionRecord(std::move(json));
}

std::optional<std::string> SessionRecord::userrole() const {
  const RecordJson* v = find("userrole");
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

void SessionRecord::setUserrole(std::optional<std::string> v) {
  // Erasing differs from storing "": userrole gives nothing for an absent member but an empty text
  // for a stored one.
  if (v)
    set("userrole", std::move(*v));
  else
    erase("userrole");
}

AppGlobalRecord AppGlobalRecord::created(std::int64_t nowSeconds) {
  return AppGlobalRecord(RecordJson{
      {"lastloggedinuser", ""},
      {"globalsAndBgAdPollFreq", 360},
      {"globalsAndBgAdPollFreqLastQueryTime", 21600},
      {"admobAdPollFreq", 30},
      {"userMsgPollFreq", 24},
      {"userMsgPollFreqLastQueryTime", nowSeconds},
  });
}

std::optional<AppGlobalRecord> AppGlobalRecord::fromJson(RecordJson json) {
  if (!json.is_object()) return std::nullopt;
  return AppGlobalRecord(std::move(json));
}

std::string AppGlobalRecord::lastloggedinuser() const {
  // The name goes into a file path at the next launch; a tampered one signs nobody in.
  std::string name = text("lastloggedinuser");
  return isSessionUserName(name) ? name : std::string();
}

}  // namespace parse
