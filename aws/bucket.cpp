/*
 * Turns each bucket operation into a signed HTTP request and its outcome into an S3Answer. The
 * public methods differ only in verb, key, query and body: build assembles and signs the request,
 * then send starts it and records its id in running_. When the exchange ends, send's callback
 * removes the id, fills the answer and calls the caller last. The running_ set doubles as a sign
 * of life, since callbacks hold it weakly and give up once the bucket is gone. An HTTP error
 * status still counts as a response, so callers must look at its code as well as isError.
 */
#include "aws/bucket.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <utility>

#include "aws/listing.h"
#include "aws/sigv2_signer.h"
#include "engine/core/log.h"
#include "engine/crypto/base64.h"
#include "engine/crypto/digest.h"

namespace aws {
namespace {

std::string lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char above 127 can be.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool sameName(const std::string& a, const std::string& b) {
  return lower(a) == lower(b);
}

// The caller's headers over ours: a name given by the caller replaces ours (any case).
engine::HttpHeaders merged(engine::HttpHeaders ours, const engine::HttpHeaders& theirs) {
  for (const auto& [name, value] : theirs) {
    // Removes every header of that name, including one added earlier in this loop, so when the
    // caller repeats a name the last value wins.
    std::erase_if(ours, [&](const auto& h) { return sameName(h.first, name); });
    ours.emplace_back(name, value);
  }
  return ours;
}

// Gives the first match, or an empty string when the header is absent; build passes that on as a
// blank field of the string to sign.
std::string valueOf(const engine::HttpHeaders& headers, const std::string& name) {
  for (const auto& [n, v] : headers)
    if (sameName(n, name)) return v;
  return {};
}

}  // namespace

// Compares exactly, so the name must be in lower case: "etag" finds what "ETag" would miss,
// because send stores the names lowered.
std::string S3Response::header(const std::string& lowerName) const {
  for (const auto& [n, v] : headers)
    if (n == lowerName) return v;
  return {};
}

Bucket::Bucket(engine::Http& http, BucketSettings settings)
    : http_(http), settings_(std::move(settings)) {
  while (settings_.endpoint.ends_with("/")) settings_.endpoint.pop_back();
}

Bucket::~Bucket() {
  // The set is released with the bucket after this loop, so a callback that still arrives finds
  // its weak pointer expired and returns without touching the bucket.
  for (engine::RequestId id : *running_) http_.cancel(id);
}

std::string Bucket::host() const {
  return settings_.endpoint + "/" + settings_.bucketName;
}

// The order of steps matters: the caller's headers are merged first, then length and digest are
// corrected, and only then is the signature computed. A header changed after signing could make
// the service refuse the request.
S3Request Bucket::build(const std::string& method, const std::optional<std::string>& key,
                        const std::string& query, const std::string& body,
                        const engine::HttpHeaders& headers) const {
  // A listing names the bucket alone ("/bucket?..."): its signed resource is then "/bucket",
  // which the service and the local stand-in agree on.
  const std::string path = key ? "/" + encodeKey(*key) : "";
  S3Request r;
  r.method = method;
  r.url = host() + path + (query.empty() ? "" : "?" + query);
  r.body = body;

  engine::HttpHeaders ours;
  const std::string date = httpDate(settings_.wallClock());
  ours.emplace_back("Date", date);
  ours.emplace_back("x-amz-date", date);
  // An empty body gets neither type nor digest, so both are blank in the string to sign unless the
  // caller supplies them.
  if (!body.empty()) {
    ours.emplace_back("Content-Type", "binary/octet-stream");
    ours.emplace_back("Content-Length", std::to_string(body.size()));
    ours.emplace_back("Content-MD5", engine::base64Encode(engine::md5(body)));
  } else {
    ours.emplace_back("Content-Length", "0");
  }
  r.headers = merged(std::move(ours), headers);
  // The length and digest always describe the bytes that go out.
  for (auto& [name, value] : r.headers) {
    // A caller's Content-Length of 3 with the body "hello" goes out as 5.
    if (sameName(name, "Content-Length")) value = std::to_string(body.size());
    if (sameName(name, "Content-MD5") && !body.empty())
      value = engine::base64Encode(engine::md5(body));
  }

  // Uses the same encoded path as the URL, without the query. A listing of bucket "b" signs "/b",
  // whatever its prefix or marker.
  const std::string resource = "/" + settings_.bucketName + path;
  // With x-amz-date among the signed headers the Date line stays empty.
  const std::string sts = stringToSign(method, valueOf(r.headers, "Content-MD5"),
                                       valueOf(r.headers, "Content-Type"), "", r.headers, resource);
  // Added last, as the signature cannot cover itself.
  r.headers.emplace_back("Authorization",
                         authorization(settings_.accessKeyId, settings_.secretKey, sts));
  return r;
}

engine::RequestId Bucket::send(S3Request request, bool isList, std::optional<std::string> filePath,
                               Callback done) {
  if (settings_.isDebug) debugRequest(request);
  engine::HttpRequest req;
  req.method = request.method;
  req.url = request.url;
  req.headers = request.headers;
  req.body = request.body;
  req.timeoutMs = settings_.timeoutMs;
  // Plain http is let through only for loopback addresses, the local stack's case.
  req.allowPlainHttp = engine::isLoopbackHttpUrl(req.url);

  // The callback needs the request's id, which is known only once the HTTP client has returned it;
  // the shared box is filled in after the start.
  auto id = std::make_shared<engine::RequestId>(0);
  std::weak_ptr<std::set<engine::RequestId>> running = running_;
  auto finish = [this, running, id, isList, request = std::move(request),
                 done = std::move(done)](const engine::HttpResponse& r) {
    auto alive = running.lock();
    // Must come before any use of settings_ or another member, as the bucket may have been
    // destroyed in the meantime.
    if (!alive) return;
    alive->erase(*id);
    S3Answer a;
    a.request = request;
    // No answer, or a 2xx one that did not arrive whole (a download over its cap).
    if (r.isError && r.status < 300) {
      a.isError = true;
      a.errorMessage = r.errorText;
      engine::logLine(std::string(isList ? "FAIL - bucket:list() request failed, reason: "
                                         : "FAIL - bucket request failed, reason: ") +
                      r.errorText);
    } else {
      S3Response resp;
      resp.code = r.status;
      resp.status = "HTTP " + std::to_string(r.status);
      for (const auto& [n, v] : r.headers) resp.headers.emplace_back(lower(n), v);
      resp.body = r.body;
      resp.bodyFilePath = r.status == 200 ? r.filePath : "";
      a.response = std::move(resp);
      // The body is parsed whatever the status, so the presence of bucket does not prove success;
      // check response->code too.
      if (isList) a.bucket = parseListing(r.body);
    }
    if (settings_.isDebug) debugAnswer(a);
    // The callback comes last because it may destroy the bucket; nothing after it may use a
    // member.
    if (done) done(a);
  };
  *id = filePath ? http_.download(std::move(req), *filePath, settings_.maxDownloadBytes,
                                  std::move(finish))
                 : http_.request(std::move(req), std::move(finish));
  running_->insert(*id);
  networkreqId_ = *id;
  return *id;
}

engine::RequestId Bucket::list(const ListOptions& o, Callback done) {
  std::string query;
  // Unset options are left out, while a set but empty one is still sent as "prefix=". Prefix "a"
  // with maxKeys 5 gives "prefix=a&max-keys=5".
  auto field = [&query](const char* name, const std::optional<std::string>& v) {
    if (!v) return;
    if (!query.empty()) query += "&";
    query += std::string(name) + "=" + encodeQueryValue(*v);
  };
  field("delimiter", o.delimiter);
  field("prefix", o.prefix);
  field("max-keys",
        o.maxKeys ? std::optional<std::string>(std::to_string(*o.maxKeys)) : std::nullopt);
  field("marker", o.marker);
  return send(build("GET", std::nullopt, query, "", {}), true, std::nullopt, std::move(done));
}

engine::RequestId Bucket::head(const std::string& key, const engine::HttpHeaders& headers,
                               Callback done) {
  return send(build("HEAD", key, "", "", headers), false, std::nullopt, std::move(done));
}

engine::RequestId Bucket::get(const std::string& key, const engine::HttpHeaders& headers,
                              Callback done) {
  return send(build("GET", key, "", "", headers), false, std::nullopt, std::move(done));
}

engine::RequestId Bucket::get_file(const std::string& key, const std::string& path,
                                   const engine::HttpHeaders& headers, Callback done) {
  return send(build("GET", key, "", "", headers), false, path, std::move(done));
}

engine::RequestId Bucket::put(const std::string& key, const std::string& body,
                              const engine::HttpHeaders& headers, Callback done) {
  return send(build("PUT", key, "", body, headers), false, std::nullopt, std::move(done));
}

// The store has no real directories; this puts an empty object under the key exactly as given, so
// a trailing slash is up to the caller.
engine::RequestId Bucket::put_dir(const std::string& key, const engine::HttpHeaders& headers,
                                  Callback done) {
  return send(build("PUT", key, "", "", headers), false, std::nullopt, std::move(done));
}

engine::RequestId Bucket::put_file(const std::string& key, const std::string& path,
                                   const engine::HttpHeaders& headers, Callback done) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  if (in) content << in.rdbuf();
  // Tested after the copy, so one check covers a file that would not open and a read that broke
  // off. An empty file passes and is sent with an empty body.
  if (!in || in.bad()) {
    S3Answer a;
    a.isError = true;
    a.errorMessage = "ERROR - File is not present";
    if (done) done(a);
    return 0;
  }
  return put(key, content.str(), headers, std::move(done));
}

engine::RequestId Bucket::remove(const std::string& key, Callback done) {
  return send(build("DELETE", key, "", "", {}), false, std::nullopt, std::move(done));
}

// Reaches only the exchange started last; earlier ones run on until they finish or the bucket is
// destroyed.
void Bucket::cancelAsync() {
  if (networkreqId_ == 0) return;
  http_.cancel(networkreqId_);
  running_->erase(networkreqId_);
  networkreqId_ = 0;
}

void Bucket::debugRequest(const S3Request& r) const {
  engine::logLine("s3: " + r.method + " " + r.url);
  for (const auto& [name, value] : r.headers)
    engine::logLine("s3:   " + name + ": " +
                    (sameName(name, "Authorization") ? "(hidden)" : value));
}

void Bucket::debugAnswer(const S3Answer& a) const {
  // A failed exchange has no response to print; send has already logged its reason.
  if (!a.response) return;
  engine::logLine("s3: status " + std::to_string(a.response->code));
  for (const auto& [name, value] : a.response->headers)
    engine::logLine("s3:   " + name + ": " + value);
  const std::string type = a.response->header("content-type");
  // Only text bodies are printed, which keeps binary content out of the log. The prefix test also
  // accepts a type followed by "; charset=utf-8".
  if (type.starts_with("application/xml") || type.starts_with("text/plain"))
    engine::logLine("s3: " + a.response->body);
}

}  // namespace aws
