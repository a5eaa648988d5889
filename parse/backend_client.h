#pragma once
// The back-end client: the one object through which the account code reaches the cloud.
// Record operations (create, read, update, delete, query) and the named functions
// "getusers" and "updateuser", each carried out as one table-service operation, plus the
// server-time endpoint whose seconds stamp the records.
//
// Every operation calls back once with the table-service client's response event, except
// where a request cannot be built: a value of an unsupported kind, an unknown `run` name,
// or "updateuser" without `otp`. Those end at once with nothing sent and no callback, and
// one diagnostic line says so.
//
// "getobjects", the page query of the book index, is served by its own operation rather
// than by `run` (which answers no function of that name): the index's attribute names
// (`index`, `class`, `language`) are reserved words of the table service, so they travel as
// name placeholders, with a limit and the descending order the paging needs.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "dynamodb/client.h"
#include "engine/net/http.h"

namespace parse {

using Json = nlohmann::json;

// What `init` takes (the account handler's options record).
struct BackendOptions {
  std::string appId;   // kept, unused by these operations
  std::string apiKey;  // kept, unused by these operations
  bool https = true;   // kept, unused by these operations
  std::string awsddbAccessKeyId;
  std::string awsddbSecret;
  std::string awsddbRegion;
};

struct BackendClientSettings {
  // The server-time endpoint (a setting; its path may carry an access token, so it is never
  // logged). Plain http is used for loopback addresses only.
  std::string serverTimeUrl;
  double serverTimeTimeoutMs = 15000;
  // Keys the HMAC of generated record ids.
  std::string deviceId;
  // The device clock in whole seconds since the epoch (the fallback for the server time).
  std::function<std::int64_t()> deviceSeconds;
  // The table of the book index: partition key `class` (S), sort key `index` (N).
  std::string bookIndexTable = "BookIndex";
};

class BackendClient {
 public:
  using Callback = dynamodb::Client::Callback;

  BackendClient(engine::Http& http, dynamodb::Client& tables, BackendClientSettings settings);
  // Server-time requests still open are cancelled; their operations end silently.
  ~BackendClient();
  BackendClient(const BackendClient&) = delete;
  BackendClient& operator=(const BackendClient&) = delete;

  // Replaces the options and initialises the table-service client with the key pair.
  void init(const BackendOptions& options);
  const BackendOptions& options() const { return options_; }

  void registerUser(const Json& record, Callback callback);
  void createObject(const std::string& table, const Json& record, Callback callback);
  void getObject(const std::string& table, const Json& key, Callback callback);
  // `condition` may be null (no condition).
  void updateObject(const std::string& table, const Json& key, const Json& condition,
                    const Json& values, Callback callback);
  void deleteObject(const std::string& table, const Json& key, Callback callback);
  void getObjects(const std::string& table, const Json& query, Callback callback);
  void run(const std::string& name, const Json& params, Callback callback);
  // One page of the book index: records of `class` whose `index` lies strictly below
  // `startIdx`, highest first, at most `limitCount` (1 to 1000), narrowed to `category`
  // and `language` when these are given and not "". `queryType` must be 1.
  void getobjects(const Json& params, Callback callback);

  // Asks the server-time endpoint; `done` gets its seconds, or the device clock's.
  void serverTime(std::function<void(std::int64_t)> done);

 private:
  std::int64_t deviceSeconds() const;
  void putItem(const std::string& table, Json item, Callback callback);

  engine::Http& http_;
  dynamodb::Client& tables_;
  BackendClientSettings settings_;
  BackendOptions options_;
  std::set<engine::RequestId> timeRequests_;
};

// A record id of the stored form: 28 Base64 characters of an HMAC-SHA1 keyed with the
// device id, here over 16 bytes from the cryptographic random source.
// Nothing when the random source fails.
std::optional<std::string> newObjectId(const std::string& deviceId);

}  // namespace parse
