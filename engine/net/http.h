#pragma once
// HTTP on libcurl's multi interface, pumped on the app thread. libcurl is opened by the
// first request (curl_library.h); when it cannot be, each request fails with the reason.
//
//   engine::Http http(loop);                 // pumps itself in FramePhase::Network
//   auto id = http.request(req, [](const HttpResponse& r) { ... });
//   http.cancel(id);                         // no callback for it afterwards
//
// Every request ends with exactly one callback, unless cancelled, and callbacks run only
// from pump(). Headers go out exactly as given: curl adds only Host (when the caller gives
// none) and Content-Length for a body; it never adds Accept, Expect or Content-Type of its
// own and never decompresses. The URL's path is sent as given ("." and ".." are not folded). TLS
// peer and host verification are always on. Plain http is refused unless the request says the
// caller allows it (endpoints named in the settings, such as the local stack).
//
// A timeout reaches the callback as the failure text "Unknown error", the text the calling
// code expects from the platform it was written for; other failures carry curl's text.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/result.h"

namespace engine {

class FrameLoop;
struct CurlLibrary;

using RequestId = std::uint64_t;
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HttpHeaders headers;  // sent in this order, names and values unchanged
  std::string body;
  double timeoutMs = 30000;  // whole exchange
  bool allowPlainHttp = false;
};

struct HttpResponse {
  RequestId id = 0;
  long status = 0;  // 0 when no answer came
  HttpHeaders headers;
  std::string body;       // empty for downloads
  bool isError = false;   // the exchange failed (no usable answer)
  std::string errorText;  // set when isError
  std::string filePath;   // downloads: the final file, set only on success

  // First header of that name, compared without regard to case; "" when absent.
  std::string header(std::string_view name) const;
};

// Whether `url` is plain http to this machine (127.0.0.0/8, localhost, [::1]): the only
// addresses for which callers give allowPlainHttp, so nothing leaves the machine unencrypted.
bool isLoopbackHttpUrl(std::string_view url);

class Http {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  static constexpr const char* kTimeoutText = "Unknown error";

  // Where libcurl comes from, asked by each request until it gives the library.
  using CurlSource = std::function<Result<const CurlLibrary*>()>;

  // Uses the process's libcurl (curlLibrary()).
  explicit Http(FrameLoop& loop);
  Http(FrameLoop& loop, CurlSource source);
  // Cancels everything still running; no callbacks follow.
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  RequestId request(HttpRequest req, Callback done);

  // Streams the body into a temporary file beside `path` and renames it over `path` only
  // when a 2xx answer arrived whole. A body above `maxBytes` ends the download as failed
  // and leaves any earlier file at `path` untouched; so does a non-2xx answer.
  RequestId download(HttpRequest req, std::string path, std::uint64_t maxBytes, Callback done);

  // Stops a request; its callback will not be called. Unknown or finished ids do nothing.
  void cancel(RequestId id);

  // Moves transfers on and calls back the ones that ended. Never blocks.
  void pump();
  // Blocks until a transfer has something to do or `maxMs` passed (tests, benchmarks).
  void wait(int maxMs);

  std::size_t activeCount() const;

 private:
  struct Transfer;

  RequestId start(HttpRequest req, Callback done, std::string path, std::uint64_t maxBytes);
  void finish(Transfer& t, int curlCode);
  // Opens libcurl and makes the multi handle, the first time it succeeds.
  Status openCurl();

  FrameLoop& loop_;
  CurlSource source_;
  std::uint64_t hook_ = 0;
  const CurlLibrary* curl_ = nullptr;  // set by the first request that could open it
  void* multi_ = nullptr;              // CURLM*, kept out of this header
  RequestId nextId_ = 1;
  std::map<RequestId, std::unique_ptr<Transfer>> active_;
  // Ended during the current pump, waiting for their callback (cancel can still drop them).
  std::map<RequestId, std::pair<HttpResponse, Callback>> ready_;
};

}  // namespace engine
