#include "engine/net/curl_library.h"

#include <dlfcn.h>

#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kSoname = "libcurl.so.4";

std::string lastDlError() {
  const char* e = ::dlerror();
  return e ? e : "unknown reason";
}

template <class F>
bool resolve(void* handle, const char* name, F& slot) {
  ::dlerror();
  slot = reinterpret_cast<F>(::dlsym(handle, name));
  return slot != nullptr;
}

Result<const CurlLibrary*> openAndInitialise() {
  static CurlLibrary library;
  auto opened = openCurlLibrary(kSoname);
  if (!opened) return Error{opened.error()};
  library = *opened;
  if (const CURLcode c = library.globalInit(CURL_GLOBAL_DEFAULT); c != CURLE_OK)
    return Error{std::string("Cannot initialise ") + kSoname + ": " + library.easyStrerror(c)};
  return &library;
}

}  // namespace

Result<CurlLibrary> openCurlLibrary(const char* soname) {
  // A slash would make dlopen take the name as a path; only the system's paths are searched.
  if (std::strchr(soname, '/'))
    return Error{std::string("Cannot load ") + soname + ": not a library name"};
  void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return Error{std::string("Cannot load ") + soname + ": " + lastDlError()};

  CurlLibrary l;
  const bool complete = resolve(handle, "curl_global_init", l.globalInit) &&
                        resolve(handle, "curl_easy_init", l.easyInit) &&
                        resolve(handle, "curl_easy_cleanup", l.easyCleanup) &&
                        resolve(handle, "curl_easy_setopt", l.easySetopt) &&
                        resolve(handle, "curl_easy_getinfo", l.easyGetinfo) &&
                        resolve(handle, "curl_easy_strerror", l.easyStrerror) &&
                        resolve(handle, "curl_multi_init", l.multiInit) &&
                        resolve(handle, "curl_multi_cleanup", l.multiCleanup) &&
                        resolve(handle, "curl_multi_add_handle", l.multiAddHandle) &&
                        resolve(handle, "curl_multi_remove_handle", l.multiRemoveHandle) &&
                        resolve(handle, "curl_multi_perform", l.multiPerform) &&
                        resolve(handle, "curl_multi_poll", l.multiPoll) &&
                        resolve(handle, "curl_multi_info_read", l.multiInfoRead) &&
                        resolve(handle, "curl_slist_append", l.slistAppend) &&
                        resolve(handle, "curl_slist_free_all", l.slistFreeAll);
  if (!complete) {
    Error e{std::string("Cannot use ") + soname + ": " + lastDlError()};
    ::dlclose(handle);
    return e;
  }
  return l;
}

const Result<const CurlLibrary*>& curlLibrary() {
  static const Result<const CurlLibrary*> library = [] {
    auto l = openAndInitialise();
    if (!l) logLine("net: " + l.error() + "; every request will fail");
    return l;
  }();
  return library;
}

}  // namespace engine
