#pragma once
// One bucket of the object storage service, addressed path-style on the service host and
// signed with Signature Version 2. Every method runs in the background on the app's HTTP
// client and calls back once with an answer record, unless cancelled.
//
//   Bucket bucket(http, {.endpoint = "https://<regional host>", .bucketName = "b",
//                        .accessKeyId = id, .secretKey = secret});
//   bucket.put("notes/a.txt", "hello", {}, [](const S3Answer& a) { ... });
//
// Keys are percent-encoded piece by piece in the URL and the signed resource alike. The
// Authorization value is never logged; with `isDebug` (on in debug builds only) each request
// and answer is printed without it. Downloads go to a temporary name beside the target and
// are renamed over it only on a 2xx answer that arrived whole.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/net/http.h"
#include "nlohmann/json.hpp"

namespace aws {

using Json = nlohmann::json;

struct S3Request {
  std::string method, url;
  engine::HttpHeaders headers;
  std::string body;
};

struct S3Response {
  long code = 0;
  std::string status;           // "HTTP <code>"
  engine::HttpHeaders headers;  // names in lower case
  std::string body;
  std::string bodyFilePath;  // get_file: the written file, on status 200
  std::string header(const std::string& lowerName) const;
};

struct S3Answer {
  bool isError = false;
  std::string errorMessage;
  S3Request request;
  std::optional<S3Response> response;
  std::optional<Json> bucket;  // list: the parsed listing, when the body held XML
};

#ifdef NDEBUG
inline constexpr bool kS3DebugDefault = false;
#else
inline constexpr bool kS3DebugDefault = true;
#endif

struct BucketSettings {
  // Scheme and host of the service, e.g. "https://s3.ap-southeast-1.amazonaws.com", or the
  // local stack's "http://127.0.0.1:4568" (plain http only for loopback addresses).
  std::string endpoint{};
  std::string bucketName{};
  std::string accessKeyId{};
  std::string secretKey{};
  bool isDebug = kS3DebugDefault;
  double timeoutMs = 10000;
  std::uint64_t maxDownloadBytes = std::uint64_t(1) << 30;
  // The wall clock that dates requests; the service refuses dates far from its own.
  std::function<std::chrono::system_clock::time_point()> wallClock = [] {
    return std::chrono::system_clock::now();
  };
};

struct ListOptions {
  std::optional<std::string> delimiter{}, prefix{}, marker{};
  std::optional<int> maxKeys{};
};

class Bucket {
 public:
  using Callback = std::function<void(const S3Answer&)>;

  Bucket(engine::Http& http, BucketSettings settings);
  // Exchanges still running are cancelled; their callbacks never come.
  ~Bucket();
  Bucket(const Bucket&) = delete;
  Bucket& operator=(const Bucket&) = delete;

  const std::string& bucketName() const { return settings_.bucketName; }
  // The service host, "/" and the bucket name.
  std::string host() const;

  engine::RequestId list(const ListOptions& options, Callback done);
  engine::RequestId head(const std::string& key, const engine::HttpHeaders& headers, Callback done);
  engine::RequestId get(const std::string& key, const engine::HttpHeaders& headers, Callback done);
  // On a 2xx answer the body replaces the file at `path` (absolute).
  engine::RequestId get_file(const std::string& key, const std::string& path,
                             const engine::HttpHeaders& headers, Callback done);
  engine::RequestId put(const std::string& key, const std::string& body,
                        const engine::HttpHeaders& headers, Callback done);
  engine::RequestId put_dir(const std::string& key, const engine::HttpHeaders& headers,
                            Callback done);
  // Reads the file whole and puts it; when it cannot be read nothing is sent and `done`
  // gets a failure at once (returning 0).
  engine::RequestId put_file(const std::string& key, const std::string& path,
                             const engine::HttpHeaders& headers, Callback done);
  engine::RequestId remove(const std::string& key, Callback done);

  // The exchange started last (0 for none), and cancelling it: its callback never comes.
  engine::RequestId networkreqId() const { return networkreqId_; }
  void cancelAsync();

  // The request a method would send now, signed (for checks of the signing).
  S3Request build(const std::string& method, const std::optional<std::string>& key,
                  const std::string& query, const std::string& body,
                  const engine::HttpHeaders& headers) const;

 private:
  engine::RequestId send(S3Request request, bool isList, std::optional<std::string> filePath,
                         Callback done);
  void debugRequest(const S3Request& r) const;
  void debugAnswer(const S3Answer& a) const;

  engine::Http& http_;
  BucketSettings settings_;
  engine::RequestId networkreqId_ = 0;
  std::shared_ptr<std::set<engine::RequestId>> running_ =
      std::make_shared<std::set<engine::RequestId>>();
};

}  // namespace aws
