#pragma once
// libcurl, opened the first time the network is used instead of linked into the program.
// Linked, it and the two dozen libraries it needs join the process's global symbol scope
// at start: the process takes longer to reach main, and every symbol the GL driver looks up
// when it loads scans them too, while nothing on the way to the first frame uses the
// network. Opened with RTLD_LOCAL, they stay out of everyone else's lookups.
//
//   auto& curl = curlLibrary();              // opened and initialised once per process
//   if (!curl) return fail(curl.error());    // names the library and says why
//   CURL* e = (*curl)->easyInit();
//
// Only the types and constants come from <curl/curl.h>; every call goes through the table.

#include <curl/curl.h>

#include "engine/core/result.h"

namespace engine {

// The libcurl functions the HTTP client calls.
struct CurlLibrary {
  decltype(&::curl_global_init) globalInit = nullptr;
  decltype(&::curl_easy_init) easyInit = nullptr;
  decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&::curl_easy_setopt) easySetopt = nullptr;
  decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&::curl_easy_strerror) easyStrerror = nullptr;
  decltype(&::curl_multi_init) multiInit = nullptr;
  decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
  decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&::curl_multi_perform) multiPerform = nullptr;
  decltype(&::curl_multi_poll) multiPoll = nullptr;
  decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&::curl_slist_append) slistAppend = nullptr;
  decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
};

// The system's libcurl.so.4, opened and globally initialised by the first call and kept
// for the rest of the process. Safe from any thread. When it cannot be used, every call
// gives the same error.
const Result<const CurlLibrary*>& curlLibrary();

// Opens `soname` from the system's library paths (a name with a slash is refused) and
// resolves every function of the table, without initialising the library. What opens
// stays open. curlLibrary() is built on it; tests give it names that do not load.
Result<CurlLibrary> openCurlLibrary(const char* soname);

}  // namespace engine
