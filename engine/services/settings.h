#pragma once
// The app's settings: endpoints, keys and secrets, the stored-records file key, ad units,
// the analytics identifier, store and maker links. config/settings.example.json lists every
// key with a placeholder.
//
//   auto settings = Settings::load(cl.settingsFile.value_or(""));
//   if (auto unit = settings->text("adUnitAndroid")) ads.init(*unit, listener);
//
// A key that is missing, empty or of the wrong kind gives an empty optional and one line on
// stderr (once per key), naming the key and never a value, so the service needing it stays
// off. Values are never logged.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "engine/core/result.h"

namespace engine {

class Settings {
 public:
  // `path` empty: XDG_CONFIG_HOME/fennick/settings.json (or ~/.config/...); when that file
  // does not exist every service is off. A named file that cannot be read, or any file
  // that is not a JSON object, is an error.
  static Result<Settings> load(const std::string& path = "");
  static Result<Settings> fromJson(const nlohmann::json& object, std::string source = "settings");
  static std::string defaultPath();

  std::optional<std::string> text(const std::string& key) const;
  std::optional<double> number(const std::string& key) const;
  std::optional<std::int64_t> integer(const std::string& key) const;
  std::optional<bool> flag(const std::string& key) const;
  // Whether the key holds a value; never logs.
  bool has(const std::string& key) const;

  const std::string& source() const { return source_; }
  // Every value as given (for a run that passes them on with changes of its own).
  const nlohmann::json& values() const { return values_; }

 private:
  Settings() = default;
  // Logs once per key; answers the empty optional.
  std::nullopt_t off(const std::string& key, const char* problem) const;

  nlohmann::json values_ = nlohmann::json::object();
  std::string source_;
  mutable std::set<std::string> reported_;
};

}  // namespace engine
