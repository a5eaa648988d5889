/*
 * Loads a JSON object and answers typed lookups in it. load() chooses the path, reads and parses
 * the file, and fromJson() checks and wraps the result. The typed getters find the key, test its
 * kind and send a mismatch to off(), which logs and gives the empty optional. They share
 * reported_, so a key already reported by one getter is not logged again by another.
 */
#include "engine/services/settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "engine/storage/json.h"

namespace engine {

// Values that are not absolute paths are passed over. An empty result means neither variable was
// usable, and load() then treats the settings as absent.
std::string Settings::defaultPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/fennick/settings.json";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/fennick/settings.json";
  return "";
}

Result<Settings> Settings::load(const std::string& path) {
  std::string file = path.empty() ? defaultPath() : path;
  struct stat st {};
  // Applies just to the default path. A named file that does not exist goes on to readWholeFile(),
  // so the caller gets an error instead of empty settings.
  if (path.empty() && (file.empty() || ::stat(file.c_str(), &st) != 0)) {
    logLine("settings: no settings file" + (file.empty() ? "" : " at " + file) +
            "; services that need settings are off");
    Settings s;
    s.source_ = file.empty() ? "no settings file" : file;
    return s;
  }
  auto text = readWholeFile(file, 1u << 20);
  if (!text) return Error{"settings: " + text.error()};
  // 044 is the read bit for group and for others: mode 0640 brings the warning, 0600 does not.
  // Loading goes on either way.
  if (::stat(file.c_str(), &st) == 0 && (st.st_mode & 044) != 0)
    logLine("settings: " + file + " can be read by other users; it holds secrets (chmod 600 it)");
  auto doc = parseJson(*text);
  if (!doc) return Error{"settings: " + file + ": " + doc.error()};
  return fromJson(*doc, file);
}

Result<Settings> Settings::fromJson(const nlohmann::json& object, std::string source) {
  if (!object.is_object()) return Error{"settings: " + source + " is not a JSON object"};
  Settings s;
  s.values_ = object;
  s.source_ = std::move(source);
  return s;
}

std::nullopt_t Settings::off(const std::string& key, const char* problem) const {
  // insert() reports false for a key already in the set. The set is mutable so that the const
  // getters can record into it.
  if (!reported_.insert(key).second) return std::nullopt;
  logLine("settings: \"" + key + "\" " + problem + " in " + source_ + "; what needs it stays off");
  return std::nullopt;
}

// The kind is not tested: 0 and false count as values, while null and "" do not.
bool Settings::has(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->is_null()) return false;
  return !(it->is_string() && it->get_ref<const std::string&>().empty());
}

std::optional<std::string> Settings::text(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->is_null()) return off(key, "is missing");
  if (!it->is_string()) return off(key, "is not text");
  const auto& v = it->get_ref<const std::string&>();
  if (v.empty()) return off(key, "is empty");
  return v;
}

std::optional<double> Settings::number(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->is_null()) return off(key, "is missing");
  // Whole numbers pass too, so 5 is returned as 5.0.
  if (!it->is_number()) return off(key, "is not a number");
  return it->get<double>();
}

std::optional<std::int64_t> Settings::integer(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->is_null()) return off(key, "is missing");
  if (it->is_number_integer()) {
    // An unsigned value above INT64_MAX would turn negative in the conversion, so
    // 9223372036854775808 is refused.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > INT64_MAX)
      return off(key, "is too large");
    return it->get<std::int64_t>();
  }
  if (it->is_number_float()) {
    double d = it->get<double>();
    // Takes 3.0 or 1e3 as 3 and 1000 but not 2.5. The bound lies just under 2^53, up to which a
    // double holds whole numbers exactly.
    if (std::floor(d) == d && std::fabs(d) < 9.0e15) return static_cast<std::int64_t>(d);
  }
  return off(key, "is not a whole number");
}

std::optional<bool> Settings::flag(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->is_null()) return off(key, "is missing");
  if (!it->is_boolean()) return off(key, "is not true or false");
  return it->get<bool>();
}

}  // namespace engine
