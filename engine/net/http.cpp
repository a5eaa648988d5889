/*
 * Runs HTTP exchanges on one curl multi handle and reports each outcome through a callback.
 * start() checks a request, builds a Transfer and puts it in active_; pump() drives curl, which
 * fills the Transfer through onHeader and onBody. When curl reports the end, finish() settles the
 * response and it moves to ready_, from where pump() calls back. A request refused in start() goes
 * straight to ready_, so its callback also waits for a pump. The maps have no lock, so calls on
 * one Http object must not overlap between threads.
 */
#include "engine/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/net/curl_library.h"
#include "engine/storage/files.h"

namespace engine {
namespace {

// Answers kept in memory are capped so a misbehaving server cannot exhaust memory;
// anything larger should be a download.
constexpr std::uint64_t kMaxBodyBytes = 32u << 20;

// The casts matter: tolower is undefined for negative values, which a plain char can hold for
// bytes above 0x7f.
bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && equalsNoCase(s.substr(0, prefix.size()), prefix);
}

bool hasHeader(const HttpHeaders& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& h) { return equalsNoCase(h.first, name); });
}

// A header that would split into two on the wire (or is not a header at all) is refused.
bool validHeader(const std::string& name, const std::string& value) {
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (c <= ' ' || c == ':' || c >= 0x7f) return false;
  // A line break would end the header early, and a NUL would cut the C string handed to curl's
  // list.
  return value.find_first_of("\r\n", 0) == std::string::npos && value.find('\0') == value.npos;
}

std::string trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

bool isLoopbackHttpUrl(std::string_view url) {
  if (!startsWithNoCase(url, "http://")) return false;
  std::string_view rest = url.substr(7);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  // In "localhost:80@other" the host is "other", yet cutting at the colon below would leave
  // "localhost".
  if (rest.find('@') != rest.npos) return false;  // no user info tricks
  std::string_view host = rest;
  if (host.starts_with("[")) {
    // Without a closing bracket, npos + 1 wraps to 0, the host becomes empty and the comparison
    // fails.
    host = host.substr(0, host.find(']') + 1);
    return host == "[::1]";
  }
  host = host.substr(0, host.find(':'));
  if (equalsNoCase(host, "localhost")) return true;
  // 127.x.y.z written as four decimal parts.
  if (!host.starts_with("127.")) return false;
  int parts = 0;
  std::size_t i = 0;
  // The bound includes size() so that a trailing dot is seen: "127.0.0." yields an empty fourth
  // part and is refused. After a normal last part, i is size() + 1 and the loop ends.
  while (i <= host.size()) {
    const std::size_t dot = std::min(host.find('.', i), host.size());
    const std::string_view part = host.substr(i, dot - i);
    if (part.empty() || part.size() > 3) return false;
    for (char c : part)
      if (c < '0' || c > '9') return false;
    // At most three characters, all digits, get this far, so stoi can neither throw nor overflow.
    if (std::stoi(std::string(part)) > 255) return false;
    ++parts;
    i = dot + 1;
  }
  // Short forms such as "127.1" have two parts and are refused.
  return parts == 4;
}

std::string HttpResponse::header(std::string_view name) const {
  for (const auto& [n, v] : headers)
    if (equalsNoCase(n, name)) return v;
  return {};
}

// One exchange, from start() to its end. curl holds this object's address for its callbacks, so it
// lives on the heap and must not move; its handle has to leave the multi handle before it is
// destroyed.
struct Http::Transfer {
  const CurlLibrary* curl = nullptr;
  RequestId id = 0;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  // Owns the body that curl reads while sending.
  HttpRequest req;
  Callback done;
  bool isDownload = false;
  std::uint64_t maxBytes = kMaxBodyBytes;
  std::uint64_t received = 0;
  bool tooLarge = false;
  std::optional<AtomicFile> file;
  std::string fileError;
  HttpResponse resp;

  ~Transfer() {
    // The handle goes first because it still refers to the header list.
    if (easy) curl->easyCleanup(easy);
    if (headerList) curl->slistFreeAll(headerList);
  }

  // curl calls this once per header line; the data is not NUL-terminated, so the length must come
  // from the arguments.
  static size_t onHeader(char* data, size_t size, size_t n, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const std::string_view line(data, size * n);
    if (startsWithNoCase(line, "HTTP/")) {
      t->resp.headers.clear();  // a new answer (after 100 Continue, say) starts afresh
    } else if (auto colon = line.find(':'); colon != line.npos && colon > 0) {
      t->resp.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
    // Any other count would make curl abort the transfer.
    return size * n;
  }

  static size_t onBody(char* data, size_t size, size_t n, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t len = size * n;
    t->received += len;
    // Counted before storing, so the piece that crosses the limit is not kept. With a limit of 10,
    // pieces of 6 and 4 pass; 6 and 5 make 11 and end it.
    if (t->received > t->maxBytes) {
      t->tooLarge = true;
      return 0;  // curl ends the transfer with a write error
    }
    if (!t->isDownload) {
      t->resp.body.append(data, len);
      return len;
    }
    long status = 0;
    t->curl->easyGetinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) return len;  // an error page is not the file
    if (auto s = t->file->append(std::string_view(data, len)); !s) {
      // Kept for finish(), because curl itself reports just a general write error.
      t->fileError = s.error();
      return 0;
    }
    return len;
  }
};

Http::Http(FrameLoop& loop) : Http(loop, [] { return curlLibrary(); }) {}

Http::Http(FrameLoop& loop, CurlSource source) : loop_(loop), source_(std::move(source)) {
  // The hook captures this, so the destructor has to remove it.
  hook_ = loop_.add(FramePhase::Network, [this] { pump(); });
}

Http::~Http() {
  loop_.remove(hook_);
  auto* multi = static_cast<CURLM*>(multi_);
  // Handles are detached before their transfers free them, and the multi handle goes last. With no
  // multi handle, active_ is empty and curl_ is not touched.
  for (auto& [id, t] : active_) curl_->multiRemoveHandle(multi, t->easy);
  active_.clear();
  ready_.clear();
  if (multi) curl_->multiCleanup(multi);
}

Status Http::openCurl() {
  // multi_ doubles as the mark that curl is open; curl_ is set right after it, so both are set or
  // both null. After a failure the next request asks the source again.
  if (multi_) return {};
  auto library = source_();
  if (!library) return Error{library.error()};
  multi_ = (*library)->multiInit();
  if (!multi_) return Error{"Out of memory"};
  curl_ = *library;
  return {};
}

RequestId Http::request(HttpRequest req, Callback done) {
  return start(std::move(req), std::move(done), {}, kMaxBodyBytes);
}

RequestId Http::download(HttpRequest req, std::string path, std::uint64_t maxBytes, Callback done) {
  return start(std::move(req), std::move(done), std::move(path), maxBytes);
}

RequestId Http::start(HttpRequest req, Callback done, std::string path, std::uint64_t maxBytes) {
  const RequestId id = nextId_++;
  // Queues a failed response and returns the id, so the caller has the id before the callback
  // runs. It moves done away, so each use must return at once.
  auto fail = [&](std::string text) {
    HttpResponse r;
    r.id = id;
    r.isError = true;
    r.errorText = std::move(text);
    ready_.emplace(id, std::make_pair(std::move(r), std::move(done)));
    return id;
  };

  const bool https = startsWithNoCase(req.url, "https://");
  const bool plain = startsWithNoCase(req.url, "http://");
  if (!https && !plain) return fail("Unsupported address");
  if (plain && !req.allowPlainHttp) return fail("Plain http is not allowed for this address");
  for (const auto& [name, value] : req.headers)
    if (!validHeader(name, value)) return fail("Invalid request header");
  if (auto s = openCurl(); !s) return fail(s.error());
  const CurlLibrary& curl = *curl_;

  auto t = std::make_unique<Transfer>();
  t->curl = curl_;
  t->id = id;
  t->isDownload = !path.empty();
  t->maxBytes = maxBytes;
  t->resp.id = id;
  // Moved in before curl is given pointers, so q refers to the copy that lives as long as the
  // transfer.
  t->req = std::move(req);
  const HttpRequest& q = t->req;
  // Created before anything is sent, so a path that cannot be written fails without network
  // traffic.
  if (t->isDownload) {
    auto file = AtomicFile::create(path);
    if (!file) return fail("Cannot write the download: " + file.error());
    t->file.emplace(std::move(*file));
  }
  t->easy = curl.easyInit();
  if (!t->easy) return fail("Out of memory");
  CURL* e = t->easy;

  // Headers exactly as given; empty entries ("Name:") stop curl from adding its own.
  for (const auto& [name, value] : q.headers) {
    // curl reads "Name;" as a header to send with no value, whereas "Name:" would remove it.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    t->headerList = curl.slistAppend(t->headerList, line.c_str());
  }
  for (const char* own : {"Accept", "Expect", "Content-Type"})
    if (!hasHeader(q.headers, own))
      t->headerList = curl.slistAppend(t->headerList, (std::string(own) + ":").c_str());

  curl.easySetopt(e, CURLOPT_URL, q.url.c_str());
  curl.easySetopt(e, CURLOPT_PROTOCOLS_STR, q.allowPlainHttp ? "http,https" : "https");
  // A redirect comes back as an ordinary 3xx answer, so the scheme check above holds for the whole
  // exchange.
  curl.easySetopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  // The path goes out as given: "." and ".." pieces of an object key are names, not steps.
  curl.easySetopt(e, CURLOPT_PATH_AS_IS, 1L);
  curl.easySetopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.easySetopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl.easySetopt(e, CURLOPT_NOSIGNAL, 1L);
  curl.easySetopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  curl.easySetopt(e, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  // curl takes 0 as no time limit; the floor turns 0.4, which the cast would cut to 0, into 1 ms.
  curl.easySetopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1.0, q.timeoutMs)));
  curl.easySetopt(e, CURLOPT_HTTPHEADER, t->headerList);
  curl.easySetopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
  curl.easySetopt(e, CURLOPT_HEADERDATA, t.get());
  curl.easySetopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
  curl.easySetopt(e, CURLOPT_WRITEDATA, t.get());
  curl.easySetopt(e, CURLOPT_PRIVATE, t.get());
  // Lets curl stop early when the announced length is too big; onBody still counts bytes when no
  // length is announced.
  if (maxBytes < (std::uint64_t(1) << 62))
    curl.easySetopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));

  const std::string& m = q.method;
  // POST, PUT and PATCH send a body even when it is empty. A GET with a body needs its method
  // named below, since setting post fields would turn it into a POST.
  const bool sendsBody =
      m != "HEAD" && (!q.body.empty() || m == "POST" || m == "PUT" || m == "PATCH");
  if (m == "HEAD")
    curl.easySetopt(e, CURLOPT_NOBODY, 1L);
  else if (m != "POST" && (m != "GET" || sendsBody))
    curl.easySetopt(e, CURLOPT_CUSTOMREQUEST, m.c_str());
  if (sendsBody) {
    // The explicit size keeps bodies containing NUL bytes whole. curl does not copy the data,
    // which stays in t->req.
    curl.easySetopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(q.body.size()));
    curl.easySetopt(e, CURLOPT_POSTFIELDS, q.body.data());
  }

  if (curl.multiAddHandle(static_cast<CURLM*>(multi_), e) != CURLM_OK)
    return fail("Cannot start the request");
  // Moved after the last possible failure, because fail() needs the callback.
  t->done = std::move(done);
  active_.emplace(id, std::move(t));
  return id;
}

void Http::finish(Transfer& t, int code) {
  HttpResponse& r = t.resp;
  curl_->easyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  const auto c = static_cast<CURLcode>(code);
  auto failWith = [&](std::string text) {
    r.isError = true;
    r.errorText = std::move(text);
    r.body.clear();
  };

  // The size limit and file errors are tested first: when onBody stops a transfer, curl's code
  // says just that writing failed. A 404 is a normal answer for request(), but a failure for a
  // download.
  if (t.tooLarge || c == CURLE_FILESIZE_EXCEEDED) {
    failWith(t.isDownload ? "Download exceeds the size limit" : "Answer exceeds the size limit");
  } else if (!t.fileError.empty()) {
    failWith("Cannot write the download: " + t.fileError);
  } else if (c == CURLE_OPERATION_TIMEDOUT) {
    failWith(kTimeoutText);
  } else if (c != CURLE_OK) {
    failWith(curl_->easyStrerror(c));
  } else if (t.isDownload) {
    if (r.status < 200 || r.status > 299) {
      failWith("HTTP " + std::to_string(r.status));
    } else {
      const std::string finalPath = t.file->finalPath();
      if (auto s = t.file->commit(); !s)
        failWith("Cannot write the download: " + s.error());
      else
        r.filePath = finalPath;
    }
  }
  if (t.isDownload && t.file && r.isError) t.file->discard();
}

void Http::pump() {
  // Until a request opened libcurl there is nothing to move on, only refusals to call back.
  if (auto* multi = static_cast<CURLM*>(multi_)) {
    int running = 0;
    curl_->multiPerform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_->multiInfoRead(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* raw = nullptr;
      curl_->easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      // Read before the handle is removed, since removal invalidates msg.
      const int code = msg->data.result;
      curl_->multiRemoveHandle(multi, msg->easy_handle);
      auto it = active_.find(raw->id);
      if (it == active_.end()) continue;
      std::unique_ptr<Transfer> t = std::move(it->second);
      active_.erase(it);
      finish(*t, code);
      if (t->resp.isError) logLine("http: request failed: " + t->resp.errorText);
      ready_.emplace(t->id, std::make_pair(std::move(t->resp), std::move(t->done)));
    }
  }

  // Only what ended before this point is called back now; a callback may cancel any of
  // the others, or start new requests, which wait for the next pump.
  std::vector<RequestId> ids;
  // The map is sorted by id, so callbacks run in the order the requests were made, not the order
  // they ended.
  for (const auto& [id, entry] : ready_) ids.push_back(id);
  for (RequestId id : ids) {
    auto it = ready_.find(id);
    if (it == ready_.end()) continue;
    auto [resp, done] = std::move(it->second);
    // Taken out before the callback runs, so the callback may change ready_ freely, and
    // activeCount() no longer counts this request.
    ready_.erase(it);
    if (done) done(resp);
  }
}

void Http::wait(int maxMs) {
  // Callbacks are already due, so the caller should pump rather than sleep.
  if (!ready_.empty()) return;
  if (!multi_) {
    // Nothing was ever started: no transfer can wake us early.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, maxMs)));
    return;
  }
  curl_->multiPoll(static_cast<CURLM*>(multi_), nullptr, 0, maxMs, nullptr);
}

void Http::cancel(RequestId id) {
  ready_.erase(id);
  auto it = active_.find(id);
  if (it == active_.end()) return;
  // Detached first, because erasing the transfer frees its curl handle.
  curl_->multiRemoveHandle(static_cast<CURLM*>(multi_), it->second->easy);
  active_.erase(it);  // an unfinished download's temporary file goes with it
}

std::size_t Http::activeCount() const {
  // Includes requests that ended or were refused but whose callback has not started.
  return active_.size() + ready_.size();
}

}  // namespace engine
