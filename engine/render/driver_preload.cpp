/*
 * Works out whether OpenGL will run in software and, if so, loads the driver on a background
 * thread. start() runs the steps in order: read the environment, decide, search the folders,
 * launch the thread. When software is not expected or no driver is found, it returns an object
 * with no thread, for which wait() does nothing. The destructor and move assignment both call
 * wait(), since destroying or overwriting a running std::thread ends the process.
 */
#include "engine/render/driver_preload.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {

std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

// Mesa reads these as booleans: anything but a false word counts.
bool isTrue(const std::optional<std::string>& v) {
  if (!v || v->empty()) return false;
  // Just these exact spellings are false, so "2" or "off" counts as true.
  for (const char* no : {"0", "false", "FALSE", "False", "no", "n", "NO", "N"})
    if (*v == no) return false;
  return true;
}

// Folders of a colon-separated list, in order, empty ones skipped.
std::vector<std::string> folders(const std::string& list) {
  std::vector<std::string> out;
  std::size_t at = 0;
  // Traced for "a::b": "a" is taken, the empty piece at 2 is skipped, "b" is taken up to the end,
  // and at becomes 5, which ends the loop.
  while (at <= list.size()) {
    std::size_t end = list.find(':', at);
    if (end == std::string::npos) end = list.size();
    if (end > at) out.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

constexpr const char* kDriverFolders =
    "/usr/lib/x86_64-linux-gnu/dri:/usr/lib/aarch64-linux-gnu/dri:/usr/lib64/dri:/usr/lib/dri";

}  // namespace

bool DriverPreload::softwareExpected(const Environment& e) {
  if (isTrue(e.alwaysSoftware)) return true;
  // Any other driver name does not settle the matter; the render nodes then decide.
  if (e.galliumDriver && (*e.galliumDriver == "llvmpipe" || *e.galliumDriver == "softpipe"))
    return true;
  return e.usableRenderNodes.empty();
}

DriverPreload::Environment DriverPreload::currentEnvironment() {
  Environment e;
  e.alwaysSoftware = env("LIBGL_ALWAYS_SOFTWARE");
  e.galliumDriver = env("GALLIUM_DRIVER");
  std::error_code ec;
  // With the error code, a missing /dev/dri yields no entries instead of an exception, and an
  // empty list means software.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string path = entry.path().string();
    // A node counts only if this process may both read and write it.
    if (entry.path().filename().string().rfind("renderD", 0) == 0 &&
        ::access(path.c_str(), R_OK | W_OK) == 0)
      e.usableRenderNodes.push_back(path);
  }
  return e;
}

std::optional<std::string> DriverPreload::findSoftwareDriver() {
  // Folders from the environment come first, so a driver there wins over one in the usual places.
  std::vector<std::string> dirs = folders(env("LIBGL_DRIVERS_PATH").value_or(""));
  for (const std::string& d : folders(kDriverFolders)) dirs.push_back(d);
  std::error_code ec;
  for (const std::string& d : dirs) {
    const std::string path = d + "/swrast_dri.so";
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return std::nullopt;
}

DriverPreload DriverPreload::start() {
  DriverPreload p;
  if (!softwareExpected(currentEnvironment())) return p;
  auto path = findSoftwareDriver();
  if (!path) return p;
  // The handle is never closed: the GL library keeps the driver for the whole process too,
  // and unloading a driver leaves its memory behind.
  p.thread_ = std::thread([path = *path] { dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE); });
  return p;
}

DriverPreload::~DriverPreload() {
  wait();
}

DriverPreload& DriverPreload::operator=(DriverPreload&& other) noexcept {
  if (this != &other) {
    // Any load of its own must finish before the thread object is replaced.
    wait();
    thread_ = std::move(other.thread_);
  }
  return *this;
}

void DriverPreload::wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace engine
