#pragma once
// Analytics stand-in: screen names and events are appended to a local log file in the
// app's private data. Nothing leaves the device.
//
//   Analytics ga(folders.appData() + "/analytics.log");
//   ga.init(*settings.text("analyticsId"));   // without init nothing is recorded
//   ga.enterScene("Android App Launch");
//   ga.event("Android Tracing", "Recording", "On", 1);
//
// One record a line, fields separated by tabs (tabs and line breaks inside a field become
// spaces):
//   <UTC time>\tscreen\t<name>
//   <UTC time>\tevent\t<category>\t<action>\t<label>\t<value or empty>
// Past 1 MiB the log moves to "<log>.1" (replacing an older one), so it cannot grow for ever.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class Analytics {
 public:
  static constexpr std::uint64_t kMaxLogBytes = 1u << 20;

  explicit Analytics(std::string logPath);

  // Live mode, the tracking identifier as both test and production id, diagnostics off.
  void init(const std::string& trackingId);
  bool isActive() const { return active_; }

  void enterScene(const std::string& name);
  void event(const std::string& category, const std::string& action, const std::string& label,
             std::optional<std::int64_t> value = std::nullopt);

  const std::string& logPath() const { return logPath_; }
  // Seconds since the Unix epoch for the time column; the wall clock unless replaced.
  void setWallClock(std::function<std::int64_t()> now) { now_ = std::move(now); }

 private:
  void append(const std::string& fields);

  std::string logPath_;
  bool active_ = false;
  bool reportedFailure_ = false;
  std::function<std::int64_t()> now_;
};

}  // namespace engine
