#pragma once
// Table-service client (module "dynamodb.client"): single operations of the JSON protocol,
// signed with AWS Signature Version 4, retried on throttling and server failures, answered
// with one response event whose `result` holds plain records or whose `error` holds a text.
//
//   dynamodb::Client client(http, timers, settings);
//   client.init({.aws_key = ..., .aws_secret = ..., .aws_region = ...});
//   client.request("GetItem", params, [](const dynamodb::ResponseEvent& e) { ... });
//
// Every request calls back exactly once. Retries re-send the first attempt's bytes (same
// signature and time stamp) after 50, 100, ... 12,800 ms; the tenth retryable answer ends
// the request with an `error` saying the service did not answer. Nothing here logs a
// header value, a secret or a body.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "dynamodb/attribute_values.h"
#include "engine/core/timers.h"
#include "engine/net/http.h"

namespace dynamodb {

inline constexpr const char* kApiVersion = "DynamoDB_20120810";
inline constexpr const char* kContentType = "application/x-amz-json-1.0; charset=UTF-8";
inline constexpr const char* kTimedOutText = "The request timed out.";
inline constexpr double kFirstRetryDelayMs = 50;
inline constexpr double kRetryDelayLimitMs = 30000;

// What `init` takes; the key pair and region are settings, never part of the code.
struct ClientOptions {
  std::string aws_key;
  std::string aws_secret;
  std::string aws_region;
};

struct ClientSettings {
  // Scheme, host and optional port, e.g. "https://dynamodb.ap-southeast-1.amazonaws.com" or
  // the local stack's "http://127.0.0.1:4567". Empty: the region's public https endpoint.
  // Plain http is accepted for loopback addresses only.
  std::string endpoint;
  double timeoutMs = 30000;
  // The device clock that dates signatures (UTC).
  std::function<std::chrono::system_clock::time_point()> wallClock = [] {
    return std::chrono::system_clock::now();
  };
};

struct ResponseEvent {
  engine::HttpResponse http;  // the answer as the network layer delivered it
  std::optional<std::string> error;
  std::optional<Json> result;
  std::optional<Json> lastevaluatedkey;
};

class Client {
 public:
  using Callback = std::function<void(const ResponseEvent&)>;

  Client(engine::Http& http, engine::Timers& timers, ClientSettings settings = {});
  // Requests still under way end silently: their exchanges and timers are cancelled.
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Applies to later requests; requests under way keep their own state.
  void init(const ClientOptions& options);

  void request(const std::string& operation, const Json& params, Callback callback);

  std::size_t pendingCount() const { return requests_.size(); }

 private:
  struct RequestState;

  void tryRequest(std::uint64_t id);
  void handleAnswer(std::uint64_t id, const engine::HttpResponse& answer);
  void retryRequest(std::uint64_t id, const engine::HttpResponse& answer);
  void clearRetryTimer(RequestState& state);
  // Cancels the exchange and the timer and hands back the state, which is over.
  std::unique_ptr<RequestState> clearRequest(std::uint64_t id);
  void finish(std::uint64_t id, ResponseEvent event);

  engine::Http& http_;
  engine::Timers& timers_;
  ClientSettings settings_;
  ClientOptions options_;
  std::uint64_t nextId_ = 1;
  std::map<std::uint64_t, std::unique_ptr<RequestState>> requests_;
};

}  // namespace dynamodb
