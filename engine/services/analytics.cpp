/*
 * Turns screen names and events into tab-separated lines at the end of a log file. init() sets the
 * switch that both recording calls check first; they pass their text through field() and hand the
 * joined columns to append(), which moves a full log aside, stamps the time and writes. The file
 * is opened and closed again for each record, so no descriptor is held between calls.
 */
#include "engine/services/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/core/log.h"

namespace engine {

namespace {

// One record stays one line whatever the app passes.
std::string field(const std::string& s) {
  std::string out = s;
  // The cast keeps UTF-8 bytes from 0x80 up: as a signed char they would be negative and count as
  // below 0x20.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return out;
}

std::string utcTime(std::int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

}  // namespace

Analytics::Analytics(std::string logPath)
    : logPath_(std::move(logPath)),
      now_([] { return static_cast<std::int64_t>(std::time(nullptr)); }) {}

void Analytics::init(const std::string& trackingId) {
  // The identifier would only matter to a real service; the log does not need it.
  active_ = !trackingId.empty();
  if (!active_) logLine("analytics: no tracking identifier; nothing is recorded");
}

void Analytics::enterScene(const std::string& name) {
  if (active_) append("screen\t" + field(name));
}

void Analytics::event(const std::string& category, const std::string& action,
                      const std::string& label, std::optional<std::int64_t> value) {
  if (!active_) return;
  // A missing value still leaves its tab, so event records keep the same number of columns.
  append("event\t" + field(category) + "\t" + field(action) + "\t" + field(label) + "\t" +
         (value ? std::to_string(*value) : ""));
}

void Analytics::append(const std::string& fields) {
  struct stat st {};
  // Size is checked before writing: a log of 1048575 bytes takes one more line, and the record
  // after that moves it. If stat fails, as on the first record, nothing is moved.
  if (::stat(logPath_.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_size) >= kMaxLogBytes)
    std::rename(logPath_.c_str(), (logPath_ + ".1").c_str());

  std::string line = utcTime(now_()) + "\t" + fields + "\n";
  int fd = ::open(logPath_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  bool ok = fd >= 0;
  if (ok) {
    // O_APPEND writes of one short line land whole.
    ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
  }
  if (!ok && !reportedFailure_) {
    reportedFailure_ = true;
    logLine("analytics: cannot write " + logPath_ + ": " + std::strerror(errno));
  }
}

}  // namespace engine
