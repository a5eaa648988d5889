/*
 * Sends table-service operations as signed HTTP POSTs and reports each outcome through a callback.
 * A request is built and signed once, stored under an id, then sent by tryRequest; its answer
 * comes back to handleAnswer, which finishes it or hands it to retryRequest for a timed resend.
 * The timer and HTTP callbacks carry the id and look it up again, so an entry that has gone is
 * ignored. A request leaves the map before its callback runs, so it is reported at most once.
 */
#include "dynamodb/client.h"

#include <cctype>
#include <utility>

#include "dynamodb/sigv4_signer.h"
#include "engine/core/log.h"
#include "engine/crypto/digest.h"
#include "engine/storage/json.h"

namespace dynamodb {
namespace {

// Where a request goes. Both members come from one authority, so the signed Host header agrees
// with the URL.
struct Target {
  std::string url;   // scheme://authority/
  std::string host;  // authority as signed and sent, with a non-default port
};

// An empty endpoint selects the regional host. Any path, query or fragment is dropped, the
// authority is lowercased and a port that is the scheme's default is removed: under http,
// "LOCALHOST:80" becomes "localhost", while "localhost:8000" keeps its port.
Target targetOf(const std::string& endpoint, const std::string& region) {
  std::string e = endpoint.empty() ? "https://dynamodb." + region + ".amazonaws.com" : endpoint;
  const auto schemeEnd = e.find("://");
  const std::string scheme = schemeEnd == e.npos ? "" : e.substr(0, schemeEnd);
  std::string authority = schemeEnd == e.npos ? e : e.substr(schemeEnd + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  for (char& c : authority) c = char(std::tolower(static_cast<unsigned char>(c)));
  const std::string defaultPort = scheme == "https" ? ":443" : scheme == "http" ? ":80" : "";
  if (!defaultPort.empty() && authority.ends_with(defaultPort))
    authority.resize(authority.size() - defaultPort.size());
  return {scheme + "://" + authority + "/", authority};
}

// Empty for anything but an object with a text "__type", so discarded and null values can be
// passed in.
std::string typeOf(const Json& decoded) {
  if (decoded.is_object() && decoded.contains("__type") && decoded["__type"].is_string())
    return decoded["__type"].get<std::string>();
  return {};
}

// Matches from the '#' on, so the prefix in front of the exception name does not matter.
bool isThrottling(const std::string& type) {
  return type.ends_with("#ThrottlingException") ||
         type.ends_with("#ProvisionedThroughputExceededException");
}

std::string answerLabel(long status, const std::string& type) {
  std::string label = "HTTP " + std::to_string(status);
  // Without a '#', find gives npos and npos + 1 wraps to 0, which keeps the whole type. With one,
  // "x#ThrottlingException" and status 400 give "HTTP 400 ThrottlingException".
  if (!type.empty()) label += " " + type.substr(type.find('#') + 1);
  return label;
}

// The service's own message, or a text naming the status when it gave none.
std::string messageOf(const Json& decoded, long status) {
  for (const char* key : {"Message", "message"})
    if (decoded.is_object() && decoded.contains(key) && decoded[key].is_string())
      return decoded[key].get<std::string>();
  return "The table service answered " + answerLabel(status, typeOf(decoded));
}

// Turns a decoded object into what the caller gets, and for a Query also stores the paging key in
// the event, even when the page has no items.
Json resultFor(const std::string& operation, const Json& decoded, ResponseEvent& event) {
  if (operation == "Query") {
    if (decoded.contains("LastEvaluatedKey")) event.lastevaluatedkey = decoded["LastEvaluatedKey"];
    const auto count = decoded.find("Count");
    const bool some = count != decoded.end() && count->is_number() && count->get<double>() > 0;
    const auto items = decoded.find("Items");
    // An empty page stays the whole answer object rather than becoming an empty list;
    // countElements counts an object as none.
    if (!some || items == decoded.end() || !items->is_array()) return decoded;
    Json list = Json::array();
    for (const Json& item : *items) list.push_back(flattenRecord(item));
    return list;
  }
  if (operation == "GetItem" && decoded.contains("Item")) return flattenRecord(decoded["Item"]);
  if (operation == "UpdateItem" && decoded.contains("Attributes"))
    return flattenRecord(decoded["Attributes"]);
  if (operation == "PutItem") return Json::object();
  return decoded;
}

// The answer as JSON, or a discarded value when it is not JSON or nests too deeply (copies
// and flattening recurse once per level).
Json decodeAnswer(const std::string& body) {
  auto doc = engine::parseJson(body);
  return doc ? std::move(*doc) : Json(Json::value_t::discarded);
}

}  // namespace

struct Client::RequestState {
  std::string operation;
  Callback callback;
  std::string url;
  engine::HttpHeaders headers;
  std::string body;
  // Zero while no HTTP exchange is in flight, as between an answer and its resend.
  engine::RequestId exchange = 0;
  engine::TimerHandle retryTimer;
  // The wait before the next resend, doubled each time one is scheduled.
  double retryDelayMs = kFirstRetryDelayMs;
};

Client::Client(engine::Http& http, engine::Timers& timers, ClientSettings settings)
    : http_(http), timers_(timers), settings_(std::move(settings)) {}

// Pending callbacks capture this, so exchanges and timers are cancelled here. The callers of
// unfinished requests are not called.
Client::~Client() {
  for (auto& [id, state] : requests_) {
    if (state->exchange) http_.cancel(state->exchange);
    timers_.cancel(state->retryTimer);
  }
}

// Takes effect for later requests; those already made keep the region and keys they were signed
// with.
void Client::init(const ClientOptions& options) {
  options_ = options;
}

void Client::request(const std::string& operation, const Json& params, Callback callback) {
  auto state = std::make_unique<RequestState>();
  state->operation = operation;
  state->callback = std::move(callback);
  const Target target = targetOf(settings_.endpoint, options_.aws_region);
  state->url = target.url;
  // Invalid UTF-8 is replaced, because dump would throw on it by default. The hash below covers
  // this exact text, so the body must not change afterwards.
  state->body = params.dump(-1, ' ', false, Json::error_handler_t::replace);

  const std::string date = amzDate(settings_.wallClock());
  const std::string amzTarget = std::string(kApiVersion) + "." + operation;
  SigV4Input sig;
  sig.method = "POST";
  // Must stay equal to the path targetOf puts in the URL, or the signature would not match the
  // request.
  sig.canonicalUri = "/";
  sig.headers = {{"Content-Type", kContentType},
                 {"Host", target.host},
                 {"X-Amz-Date", date},
                 {"X-Amz-Target", amzTarget}};
  sig.payloadHashHex = engine::sha256Hex(state->body);
  sig.amzDate = date;
  sig.region = options_.aws_region;
  sig.service = "dynamodb";
  sig.accessKeyId = options_.aws_key;
  sig.secretKey = options_.aws_secret;
  const SigV4Result signature = signV4(sig);

  state->headers = sig.headers;
  state->headers.emplace_back("Authorization", signature.authorization);
  // Added after signing and not signed.
  state->headers.emplace_back("Accept-Encoding", "application/json");
  state->headers.emplace_back("Content-Length", std::to_string(state->body.size()));

  const std::uint64_t id = nextId_++;
  // Stored before sending, since tryRequest finds the request by its id.
  requests_.emplace(id, std::move(state));
  tryRequest(id);
}

void Client::tryRequest(std::uint64_t id) {
  auto it = requests_.find(id);
  if (it == requests_.end()) return;
  RequestState& s = *it->second;
  engine::HttpRequest req;
  req.method = "POST";
  req.url = s.url;
  // Headers and body are copied, not moved, because a retry sends them again with the same date
  // and signature.
  req.headers = s.headers;
  req.body = s.body;
  req.timeoutMs = settings_.timeoutMs;
  // Unencrypted HTTP is allowed for loopback URLs only.
  req.allowPlainHttp = engine::isLoopbackHttpUrl(s.url);
  s.exchange = http_.request(std::move(req),
                             [this, id](const engine::HttpResponse& r) { handleAnswer(id, r); });
}

void Client::handleAnswer(std::uint64_t id, const engine::HttpResponse& answer) {
  auto it = requests_.find(id);
  if (it == requests_.end()) return;
  RequestState& s = *it->second;
  // The exchange is over, so clearRequest must not try to cancel it.
  s.exchange = 0;

  ResponseEvent event;
  event.http = answer;
  // Network failures and timeouts end the request at once; only answers from the service are
  // retried.
  if (answer.isError) {
    event.error = answer.errorText == engine::Http::kTimeoutText ? std::string(kTimedOutText)
                                                                 : answer.errorText;
    finish(id, std::move(event));
    return;
  }

  const Json decoded = decodeAnswer(answer.body);
  const bool isJson = !decoded.is_discarded();
  const long status = answer.status;
  // Other 400 answers are final, as repeating them would not help. A body that is not JSON has an
  // empty type, so with status 400 it is not retried.
  if (status == 500 || status == 503 || (status == 400 && isThrottling(typeOf(decoded)))) {
    retryRequest(id, answer);
    return;
  }
  clearRetryTimer(s);
  if (status == 200 && isJson && decoded.is_object()) {
    // A successful DeleteItem leaves both result and error unset.
    if (auto result = resultFor(s.operation, decoded, event); s.operation != "DeleteItem")
      event.result = std::move(result);
  } else if (status == 200) {
    event.error = "The table service sent an answer that is not JSON (HTTP 200)";
  } else {
    // A null value makes messageOf fall back to the status, as in "The table service answered HTTP
    // 404".
    event.error = isJson ? messageOf(decoded, status) : messageOf(Json(), status);
  }
  finish(id, std::move(event));
}

// Schedules a resend, then doubles the delay and gives up once it reaches the limit. If the limit
// were eight times the first delay, the waits would be one and two units, and the third refused
// attempt would end the request.
void Client::retryRequest(std::uint64_t id, const engine::HttpResponse& answer) {
  RequestState& s = *requests_.at(id);
  s.retryTimer = timers_.performWithDelay(s.retryDelayMs, [this, id] {
    auto it = requests_.find(id);
    if (it == requests_.end()) return;
    // The timer has fired, so its handle is dropped before the resend.
    it->second->retryTimer = {};
    tryRequest(id);
  });
  s.retryDelayMs *= 2;
  if (s.retryDelayMs < kRetryDelayLimitMs) return;

  // Out of retries. The caller still hears once, so a busy screen can end; the text must
  // not read as a lost connection.
  const Json decoded = decodeAnswer(answer.body);
  ResponseEvent event;
  event.http = answer;
  event.error = "The table service did not answer after retries (" +
                answerLabel(answer.status, decoded.is_discarded() ? "" : typeOf(decoded)) + ")";
  std::unique_ptr<RequestState> over = clearRequest(id);  // cancels the timer just made
  engine::logLine("dynamodb: " + over->operation + " gave up after retries");
  if (over->callback) over->callback(event);
}

void Client::clearRetryTimer(RequestState& state) {
  timers_.cancel(state.retryTimer);
}

// Takes the request out of the map, stops its timer and exchange, and hands ownership to the
// caller. Null means it was already gone.
std::unique_ptr<Client::RequestState> Client::clearRequest(std::uint64_t id) {
  auto it = requests_.find(id);
  if (it == requests_.end()) return nullptr;
  std::unique_ptr<RequestState> state = std::move(it->second);
  requests_.erase(it);
  clearRetryTimer(*state);
  if (state->exchange) http_.cancel(state->exchange);
  return state;
}

// The state is owned locally by the time the callback runs, so the callback may start new requests
// and change the map.
void Client::finish(std::uint64_t id, ResponseEvent event) {
  std::unique_ptr<RequestState> state = clearRequest(id);
  if (!state) return;
  if (event.error) {
    engine::logLine("dynamodb: " + state->operation + " failed" +
                    (event.http.isError ? std::string(" (network)")
                                        : " (HTTP " + std::to_string(event.http.status) + ")"));
  }
  if (state->callback) state->callback(event);
}

}  // namespace dynamodb
