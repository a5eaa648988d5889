#include "parse/globals_poll.h"

#include <ctime>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/url_opener.h"
#include "engine/storage/json.h"

namespace parse {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS pollFreqTable (ID INTEGER PRIMARY KEY,objectId,usermsgPollFreq);";
constexpr const char* kLastQueryFile = "customAd.txt";

// A member as the log and the table show it: texts bare, numbers in JSON's decimal form.
std::string valueText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

}  // namespace

std::string pollIntervalOf(const Json& record, const std::string& appname,
                           const std::string& appName1) {
  const auto appdata = record.find("appdata");
  if (appdata == record.end() || !appdata->is_string() || appname != appName1)
    return GlobalsPoll::kDefaultInterval;
  const auto parsed = engine::parseJson(appdata->get<std::string>());
  if (!parsed || !parsed->is_object()) return GlobalsPoll::kDefaultInterval;
  const Json& data = *parsed;
  const auto hours = data.find("usermsgPollFreq");
  engine::logLine("appdata.usermsgPollFreq (hours) = " +
                  (hours == data.end() ? std::string("undefined") : valueText(*hours)));
  if (hours == data.end() || !(hours->is_number() || hours->is_string()))
    return GlobalsPoll::kDefaultInterval;
  return valueText(*hours);
}

GlobalsPoll::GlobalsPoll(BackendClient& backend, engine::Http& http, const engine::Folders& folders,
                         GlobalsPollSettings settings)
    : backend_(backend), http_(http), folders_(folders), settings_(std::move(settings)) {}

GlobalsPoll::~GlobalsPoll() {
  *alive_ = false;
  for (engine::RequestId id : downloads_) http_.cancel(id);
}

bool GlobalsPoll::createPollTable() {
  engine::Database* db = settings_.database ? settings_.database() : nullptr;
  if (!db || !db->isOpen()) {
    engine::logLine("settings poll: the app database is not open");
    return false;
  }
  if (auto made = db->exec(kCreateTable); !made) {
    engine::logLine("settings poll: " + made.error());
    return false;
  }
  return true;
}

std::optional<std::string> GlobalsPoll::getPollFreq(const std::string& column,
                                                    const std::string& table) {
  if (!createPollTable()) return std::nullopt;
  // The table name cannot be bound, so only the one table this poll keeps is read.
  if (column != "usermsgPollFreq" || table != kPollTable) return std::nullopt;
  auto rows = settings_.database()->query("SELECT usermsgPollFreq FROM pollFreqTable");
  if (!rows) {
    engine::logLine("settings poll: " + rows.error());
    return std::nullopt;
  }
  if (rows->empty()) return std::nullopt;
  const engine::SqlValue* value = rows->front().find("usermsgPollFreq");
  const std::string text = value ? engine::sqlText(*value) : std::string();
  engine::logLine(column + " : " + text);
  return text;
}

void GlobalsPoll::queryGlobals(const std::string& appname, const std::string& platform) {
  createPollTable();
  if (appname.empty() || platform.empty()) return;
  if (!settings_.backendConfigured) {
    engine::logLine("settings poll: the table service is not set up; nothing asked");
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  backend_.getObjects(settings_.tableName,
                      {{"where", {{"appname", appname}, {"platform", platform}}}, {"limit", 1}},
                      [this, alive, appname](const dynamodb::ResponseEvent& event) {
                        if (auto a = alive.lock(); a && *a) answered(appname, event);
                      });
}

void GlobalsPoll::answered(const std::string& appname, const dynamodb::ResponseEvent& event) {
  if (event.error) {
    engine::logLine("queryORNGlobals(): Error = " + *event.error);
    return;
  }
  const bool any = event.result && event.result->is_array() && !event.result->empty() &&
                   event.result->front().is_object();
  if (!any) {
    engine::logLine("queryORNGlobals(): No records matching this query found");
    writeLastQueryTime();
    return;
  }
  const Json& record = event.result->front();
  const std::string interval = pollIntervalOf(record, appname, settings_.appName1);
  const auto id = record.find("objectId");
  const std::string objectId = id != record.end() ? valueText(*id) : std::string();
  engine::logLine("objectId = " + objectId);
  storeInterval(objectId, interval);

  const std::string promo = record.value("promoUrl", Json()).is_string()
                                ? record["promoUrl"].get<std::string>()
                                : std::string();
  if (!promo.empty()) {
    const Json click = record.value("clickUrl", Json());
    downloadPromo(promo, click.is_string() ? click.get<std::string>() : std::string());
  }
  writeLastQueryTime();
}

void GlobalsPoll::storeInterval(const std::string& objectId, const std::string& interval) {
  engine::Database* db = settings_.database ? settings_.database() : nullptr;
  if (!db || !db->isOpen()) {
    engine::logLine("settings poll: the app database is not open; the interval is not kept");
    return;
  }
  auto found = db->query("SELECT ID FROM pollFreqTable WHERE objectId = ?", {objectId});
  if (!found) {
    engine::logLine("settings poll: " + found.error());
    return;
  }
  auto stored =
      found->empty()
          ? db->query("INSERT INTO pollFreqTable (objectId, usermsgPollFreq) VALUES (?, ?)",
                      {objectId, interval})
          : db->query("UPDATE pollFreqTable SET usermsgPollFreq = ? WHERE objectId = ?",
                      {interval, objectId});
  if (!stored) engine::logLine("settings poll: " + stored.error());
}

void GlobalsPoll::writeLastQueryTime() {
  const std::int64_t now =
      settings_.nowSeconds ? settings_.nowSeconds() : static_cast<std::int64_t>(std::time(nullptr));
  if (auto written =
          folders_.write(kLastQueryFile, engine::BaseDir::Documents, std::to_string(now));
      !written)
    engine::logLine("customAd.txt: " + written.error());
}

void GlobalsPoll::downloadPromo(const std::string& url, const std::string& clickUrl) {
  if (!engine::isWebUrl(url)) {
    engine::logLine("settings poll: the promo address is not a web address; nothing fetched");
    return;
  }
  auto path = folders_.resolve(kPromoFileName, engine::BaseDir::Caches);
  if (!path) {
    engine::logLine("settings poll: " + path.error());
    return;
  }
  engine::HttpRequest req;
  req.url = url;
  req.timeoutMs = settings_.promoTimeoutMs;
  req.allowPlainHttp = engine::isLoopbackHttpUrl(url);
  auto id = std::make_shared<engine::RequestId>(0);
  std::weak_ptr<bool> alive = alive_;
  *id = http_.download(
      std::move(req), *path, settings_.maxPromoBytes,
      [this, alive, id, clickUrl](const engine::HttpResponse& r) {
        if (auto a = alive.lock(); !a || !*a) return;
        downloads_.erase(*id);
        if (r.isError || r.filePath.empty()) {
          engine::logLine("settings poll: the promo image did not download (" +
                          (r.isError ? r.errorText : "status " + std::to_string(r.status)) + ")");
          return;
        }
        if (settings_.showPromo) settings_.showPromo(kPromoFileName, clickUrl);
      });
  downloads_.insert(*id);
}

}  // namespace parse
