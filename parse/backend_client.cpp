#include "parse/backend_client.h"

#include <cctype>
#include <ctime>
#include <utility>

#include "dynamodb/attribute_values.h"
#include "engine/core/log.h"
#include "engine/crypto/base64.h"
#include "engine/crypto/digest.h"
#include "engine/crypto/secure_random.h"
#include "parse/server_time.h"

namespace parse {
namespace {

using dynamodb::BOOL;
using dynamodb::N;
using dynamodb::S;

// A value as a typed attribute value: text S, number N, boolean BOOL where allowed.
std::optional<Json> typed(const Json& value, bool allowBool) {
  if (value.is_string()) return S(value.get<std::string>());
  if (value.is_boolean()) {
    if (allowBool) return BOOL(value.get<bool>());
    return std::nullopt;
  }
  // The number travels as text: 5 becomes {"N": "5"}. A number that numberText cannot write falls
  // through and is refused, as are null, arrays and objects.
  if (value.is_number()) {
    if (auto text = dynamodb::numberText(value)) return Json{{"N", *text}};
  }
  return std::nullopt;
}

// Names go into expressions as written, so only plain names are accepted.
bool plainName(const std::string& name) {
  // "objectId" and "_x1" pass; "", "1a" and "a.b" do not. The cast matters because isalpha is
  // undefined for a negative char.
  if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
    return false;
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '_')) return false;
  return true;
}

// Why nothing was sent: one line, naming the operation and the field, never a value.
void refuse(const std::string& operation, const std::string& why) {
  // Callers return straight after this, so whoever waits for the callback gets no answer.
  engine::logLine("backend: " + operation + ": " + why + "; nothing sent, no callback");
}

// Typed values under ":var1", ":var2", ... in the order the clauses are written.
class Placeholders {
 public:
  // The number advances only for an accepted value. Clauses of one request must share one object,
  // or two values would both be called ":var1".
  std::optional<std::string> add(const Json& value) {
    auto t = typed(value, false);
    if (!t) return std::nullopt;
    std::string name = ":var" + std::to_string(next_++);
    values_[name] = *t;
    return name;
  }
  const Json& values() const { return values_; }

 private:
  int next_ = 1;
  Json values_ = Json::object();
};

std::optional<Json> typedKey(const Json& key) {
  // An empty key is refused too, and below a single unsupported field refuses the whole key.
  if (!key.is_object() || key.empty()) return std::nullopt;
  Json out = Json::object();
  for (const auto& [name, value] : key.items()) {
    auto t = typed(value, false);
    if (!t) return std::nullopt;
    out[name] = *t;
  }
  return out;
}

// "name = :varN " clauses joined by `separator`; nothing when a name or a value is refused.
std::optional<std::string> equalityClauses(const Json& record, const std::string& separator,
                                           Placeholders& ph) {
  // {"username": "ann"} gives "username = :var1 ". An empty record gives empty text rather than a
  // refusal, so callers rule that out first.
  std::string out;
  bool first = true;
  for (const auto& [name, value] : record.items()) {
    if (!plainName(name)) return std::nullopt;
    auto p = ph.add(value);
    if (!p) return std::nullopt;
    if (!first) out += separator;
    out += name + " = " + *p + " ";
    first = false;
  }
  return out;
}

// The operator is copied into the expression as written, so anything outside this list, such as
// "<>", is refused.
bool isComparison(const Json& op) {
  if (!op.is_string()) return false;
  const std::string o = op.get<std::string>();
  return o == "=" || o == "<" || o == "<=" || o == ">" || o == ">=";
}

// A missing or non-text key gives an empty name, which plainName then rejects, so callers need one
// check. The field must be an object.
std::string keyName(const Json& field) {
  const auto k = field.find("key");
  return k != field.end() && k->is_string() ? k->get<std::string>() : std::string();
}

}  // namespace

std::optional<std::string> newObjectId(const std::string& deviceId) {
  // The random bytes make ids differ, even when the device id is empty. Without them no id is
  // made.
  auto bytes = engine::secureRandomBytes(16);
  if (!bytes) return std::nullopt;
  return engine::base64Encode(engine::hmacSha1(deviceId, *bytes));
}

BackendClient::BackendClient(engine::Http& http, dynamodb::Client& tables,
                             BackendClientSettings settings)
    : http_(http), tables_(tables), settings_(std::move(settings)) {}

BackendClient::~BackendClient() {
  // The pending time requests hold callbacks that capture this object, so they must not outlive
  // it.
  for (engine::RequestId id : timeRequests_) http_.cancel(id);
}

void BackendClient::init(const BackendOptions& options) {
  options_ = options;
  // Only the key pair and the region reach the table client; the other options are just stored.
  tables_.init({options.awsddbAccessKeyId, options.awsddbSecret, options.awsddbRegion});
}

std::int64_t BackendClient::deviceSeconds() const {
  return settings_.deviceSeconds ? settings_.deviceSeconds()
                                 : static_cast<std::int64_t>(std::time(nullptr));
}

void BackendClient::serverTime(std::function<void(std::int64_t)> done) {
  if (settings_.serverTimeUrl.empty()) {
    engine::logLine("backend: no server-time endpoint is set; using the device clock");
    // Here done runs before serverTime returns; with an endpoint it runs later, from the response.
    // Callers must cope with both.
    done(deviceSeconds());
    return;
  }
  engine::HttpRequest req;
  req.method = "GET";
  req.url = settings_.serverTimeUrl;
  req.timeoutMs = settings_.serverTimeTimeoutMs;
  // Plain HTTP is allowed for a loopback address only.
  req.allowPlainHttp = engine::isLoopbackHttpUrl(req.url);
  // The callback needs the id that request() returns after the callback has been built, so both
  // share this holder, filled in by the assignment.
  auto id = std::make_shared<engine::RequestId>(0);
  *id = http_.request(
      std::move(req), [this, id, done = std::move(done)](const engine::HttpResponse& r) {
        // The request is over, so its id leaves the set before done runs and the destructor will
        // not cancel it.
        timeRequests_.erase(*id);
        auto secs = serverTimeSeconds(r);
        if (!secs) engine::logLine("backend: server time unavailable; using the device clock");
        done(secs ? *secs : deviceSeconds());
      });
  // This counts on the response arriving after request() has returned; otherwise the erase would
  // come before this insert and the finished id would stay in the set.
  timeRequests_.insert(*id);
}

void BackendClient::registerUser(const Json& record, Callback callback) {
  createObject("Users", record, std::move(callback));
}

void BackendClient::createObject(const std::string& table, const Json& record, Callback callback) {
  if (!record.is_object()) return refuse("createObject", "the record is not a record");
  Json item = Json::object();
  for (const auto& [name, value] : record.items()) {
    // Booleans are accepted as stored fields here, though not in keys, conditions or updates.
    auto t = typed(value, true);
    if (!t) return refuse("createObject", "field \"" + name + "\" has an unsupported kind");
    item[name] = *t;
  }
  // An objectId given by the caller is kept as it is.
  if (!record.contains("objectId")) {
    auto id = newObjectId(settings_.deviceId);
    if (!id) return refuse("createObject", "no random source for a record id");
    item["objectId"] = S(*id);
  }
  // A given createdAt is already in the item, so the record goes out without a time request.
  if (record.contains("createdAt")) return putItem(table, std::move(item), std::move(callback));
  serverTime([this, table, item = std::move(item),
              callback = std::move(callback)](std::int64_t secs) mutable {
    item["createdAt"] = N(secs);
    putItem(table, std::move(item), std::move(callback));
  });
}

void BackendClient::putItem(const std::string& table, Json item, Callback callback) {
  // No condition: a record with the same key is replaced whole.
  tables_.request("PutItem", {{"TableName", table}, {"Item", std::move(item)}},
                  std::move(callback));
}

void BackendClient::getObject(const std::string& table, const Json& key, Callback callback) {
  auto k = typedKey(key);
  if (!k) return refuse("getObject", "the key holds an unsupported kind");
  tables_.request("GetItem", {{"TableName", table}, {"Key", *k}}, std::move(callback));
}

void BackendClient::updateObject(const std::string& table, const Json& key, const Json& condition,
                                 const Json& values, Callback callback) {
  auto k = typedKey(key);
  if (!k) return refuse("updateObject", "the key holds an unsupported kind");
  if (!condition.is_null() && !condition.is_object())
    return refuse("updateObject", "the condition is not a record");
  if (!values.is_object() || values.empty()) return refuse("updateObject", "no values to set");

  // Shared by both expressions: the condition {"username": "ann"} takes :var1, then the value
  // {"otp": "12"} takes :var2, giving "SET otp = :var2 ".
  Placeholders ph;
  Json params = {{"TableName", table}, {"Key", *k}};
  // With a null or empty condition no check is sent, and the table service then creates the record
  // if the key is unknown.
  if (condition.is_object() && !condition.empty()) {
    auto cond = equalityClauses(condition, " AND ", ph);
    if (!cond) return refuse("updateObject", "the condition holds an unsupported name or kind");
    params["ConditionExpression"] = *cond;
  }
  auto set = equalityClauses(values, " , ", ph);
  if (!set) return refuse("updateObject", "the values hold an unsupported name or kind");
  params["UpdateExpression"] = "SET " + *set;
  params["ExpressionAttributeValues"] = ph.values();
  // Makes the reply carry the whole record as it stands after the update.
  params["ReturnValues"] = "ALL_NEW";
  tables_.request("UpdateItem", params, std::move(callback));
}

void BackendClient::deleteObject(const std::string& table, const Json& key, Callback callback) {
  auto k = typedKey(key);
  if (!k) return refuse("deleteObject", "the key holds an unsupported kind");
  tables_.request("DeleteItem", {{"TableName", table}, {"Key", *k}}, std::move(callback));
}

void BackendClient::getObjects(const std::string& table, const Json& query, Callback callback) {
  const char* op = "getObjects";
  if (!query.is_object()) return refuse(op, "the query is not a record");
  const auto where = query.find("where");
  if (where == query.end() || !where->is_object() || where->empty())
    return refuse(op, "the query has no where record");

  Placeholders ph;
  auto kce = equalityClauses(*where, " AND ", ph);
  if (!kce) return refuse(op, "the where record holds an unsupported name or kind");
  std::string expr = *kce;

  if (auto f = query.find("sortkey_comp"); f != query.end()) {
    // A field that is not an object gives an empty name; the test below then stops before value(),
    // which throws on non-objects.
    const std::string key = f->is_object() ? keyName(*f) : "";
    if (!plainName(key) || !isComparison(f->value("operation", Json())))
      return refuse(op, "sortkey_comp is not usable");
    // A missing val reads as null, which add refuses. With one where field, key "createdAt",
    // operation ">=" and val 5 add " AND createdAt >= :var2  ".
    auto p = ph.add(f->value("val", Json()));
    if (!p) return refuse(op, "sortkey_comp holds an unsupported kind");
    expr += " AND " + key + " " + (*f)["operation"].get<std::string>() + " " + *p + "  ";
  }
  // Each sort-key field present adds its own clause, but the table service takes one sort-key
  // condition per query, so a caller should give at most one.
  if (auto f = query.find("sortkey_begins_with"); f != query.end()) {
    const std::string key = f->is_object() ? keyName(*f) : "";
    if (!plainName(key)) return refuse(op, "sortkey_begins_with is not usable");
    auto p = ph.add(f->value("val", Json()));
    if (!p) return refuse(op, "sortkey_begins_with holds an unsupported kind");
    expr += " AND begins_with( " + key + ", " + *p + " ) ";
  }
  if (auto f = query.find("sortkey_between"); f != query.end()) {
    const std::string key = f->is_object() ? keyName(*f) : "";
    if (!plainName(key)) return refuse(op, "sortkey_between is not usable");
    auto p1 = ph.add(f->value("val1", Json()));
    auto p2 = p1 ? ph.add(f->value("val2", Json())) : std::nullopt;
    if (!p1 || !p2) return refuse(op, "sortkey_between holds an unsupported kind");
    // BETWEEN includes both ends, and val1 must be the lower one.
    expr += " AND " + key + " BETWEEN " + " " + *p1 + " AND " + " " + *p2 + " ";
  }

  // Any other field (such as "limit") is ignored: no Limit is sent.
  Json params = {{"TableName", table},
                 {"KeyConditionExpression", expr},
                 {"ExpressionAttributeValues", ph.values()}};
  // Continues a paged query. The key is passed on unconverted, so it must already hold typed
  // values, as LastEvaluatedKey in a reply does. Null counts as absent and starts at the first
  // page.
  if (auto last = query.find("lastevaluatedkey"); last != query.end() && !last->is_null())
    params["ExclusiveStartKey"] = *last;
  tables_.request("Query", params, std::move(callback));
}

void BackendClient::getobjects(const Json& params, Callback callback) {
  const char* op = "getobjects";
  if (!params.is_object()) return refuse(op, "the parameters are not a record");
  const Json cls = params.value("class", Json());
  const Json start = params.value("startIdx", Json());
  const Json limit = params.value("limitCount", Json());
  if (!cls.is_string() || cls.get<std::string>().empty()) return refuse(op, "no class given");
  if (params.value("queryType", Json()) != 1) return refuse(op, "queryType is not 1");
  if (!start.is_number()) return refuse(op, "startIdx is not a number");
  if (!limit.is_number_integer() || limit.get<std::int64_t>() < 1 ||
      limit.get<std::int64_t>() > 1000)
    return refuse(op, "limitCount is not a whole number from 1 to 1000");
  auto startValue = typed(start, false);
  if (!startValue) return refuse(op, "startIdx is not a number");

  Json names = {{"#c", "class"}, {"#i", "index"}};
  Json values = {{":c", S(cls.get<std::string>())}, {":s", *startValue}};
  std::string filter;
  // Optional narrowing fields, each only when given as a non-empty text.
  for (const auto& [field, tag] : {std::pair<const char*, const char*>{"category", "cat"},
                                   std::pair<const char*, const char*>{"language", "lang"}}) {
    const Json v = params.value(field, Json());
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) continue;
    if (!v.is_string()) return refuse(op, std::string(field) + " is not a text");
    names["#" + std::string(tag)] = field;
    values[":" + std::string(tag)] = S(v.get<std::string>());
    if (!filter.empty()) filter += " AND ";
    filter += "#" + std::string(tag) + " = :" + std::string(tag);
  }
  Json query = {{"TableName", settings_.bookIndexTable},
                {"KeyConditionExpression", "#c = :c AND #i < :s"},
                {"ExpressionAttributeNames", names},
                {"ExpressionAttributeValues", values},
                {"ScanIndexForward", false},
                {"Limit", limit}};
  if (!filter.empty()) query["FilterExpression"] = filter;
  tables_.request("Query", query, std::move(callback));
}

void BackendClient::run(const std::string& name, const Json& params, Callback callback) {
  if (name == "getusers") {
    // newusername wins over username. With neither, the name stays null and getObjects refuses the
    // query.
    Json username;
    if (params.is_object())
      username =
          params.contains("newusername") ? params["newusername"] : params.value("username", Json());
    getObjects("Users", {{"where", {{"username", username}}}}, std::move(callback));
    return;
  }
  if (name == "updateuser") {
    if (!params.is_object() || !params.contains("otp"))
      return refuse("run updateuser", "no otp given");
    // Despite its name, this parameter is used below as the username, the key of the record to
    // update.
    const Json objectId = params.value("objectId", Json());
    const Json otp = params["otp"];
    const bool hasApp = params.contains("appname");
    const Json appname = params.value("appname", Json());
    // Checked before the time request, so bad input, including a missing objectId, costs no
    // network call.
    if (!typed(objectId, false) || !typed(otp, false) || (hasApp && !typed(appname, false)))
      return refuse("run updateuser", "a parameter has an unsupported kind");
    serverTime([this, objectId, otp, hasApp, appname,
                callback = std::move(callback)](std::int64_t secs) mutable {
      Json values = {{"updatedAt", secs}, {"otp", otp}};
      // Without an appname the stored one is left untouched.
      if (hasApp) values["appname"] = appname;
      // The condition makes the update fail, rather than create a record, for an unknown name.
      updateObject("Users", {{"username", objectId}}, {{"username", objectId}}, values,
                   std::move(callback));
    });
    return;
  }
  refuse("run", "no function named \"" + name + "\"");
}

}  // namespace parse
