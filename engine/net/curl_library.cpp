/*
 * Loads libcurl at run time in three layers: openCurlLibrary fills a table of function pointers,
 * openAndInitialise runs curl's global start-up through it, and curlLibrary keeps the outcome for
 * later callers. The table must be complete before start-up, since both that call and its error
 * text go through it.
 */
#include "engine/net/curl_library.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/system_library.h"

namespace engine {
namespace {

constexpr const char* kSoname = "libcurl.so.4";

Result<const CurlLibrary*> openAndInitialise() {
  // Static, because the pointer returned below must stay valid after this call.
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
  auto opened = openSystemLibrary(soname);
  if (!opened) return Error{opened.error()};
  void* handle = *opened;

  CurlLibrary l;
  // The chain stops at the first function that cannot be resolved, so the error text read next
  // belongs to that one; a partly filled table is not returned.
  const bool complete = resolveFunction(handle, "curl_global_init", l.globalInit) &&
                        resolveFunction(handle, "curl_easy_init", l.easyInit) &&
                        resolveFunction(handle, "curl_easy_cleanup", l.easyCleanup) &&
                        resolveFunction(handle, "curl_easy_setopt", l.easySetopt) &&
                        resolveFunction(handle, "curl_easy_getinfo", l.easyGetinfo) &&
                        resolveFunction(handle, "curl_easy_strerror", l.easyStrerror) &&
                        resolveFunction(handle, "curl_multi_init", l.multiInit) &&
                        resolveFunction(handle, "curl_multi_cleanup", l.multiCleanup) &&
                        resolveFunction(handle, "curl_multi_add_handle", l.multiAddHandle) &&
                        resolveFunction(handle, "curl_multi_remove_handle", l.multiRemoveHandle) &&
                        resolveFunction(handle, "curl_multi_perform", l.multiPerform) &&
                        resolveFunction(handle, "curl_multi_poll", l.multiPoll) &&
                        resolveFunction(handle, "curl_multi_info_read", l.multiInfoRead) &&
                        resolveFunction(handle, "curl_slist_append", l.slistAppend) &&
                        resolveFunction(handle, "curl_slist_free_all", l.slistFreeAll);
  if (!complete) return Error{std::string("Cannot use ") + soname + ": " + dlErrorText()};
  return l;
}

const Result<const CurlLibrary*>& curlLibrary() {
  // The language runs this initialiser once, with other threads waiting for it. A failure is kept
  // too: later calls neither retry nor log again.
  static const Result<const CurlLibrary*> library = [] {
    auto l = openAndInitialise();
    if (!l) logLine("net: " + l.error() + "; every request will fail");
    return l;
  }();
  return library;
}

}  // namespace engine
