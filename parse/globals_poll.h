#pragma once
// The settings poll of the account handler: `getPollFreq` reads the poll interval the last
// poll stored in the app database, `queryGlobals` fetches the app's record of the back-end
// table "Globals", stores its interval, notes the time in "customAd.txt" and hands the
// promotion image it names to the screen once downloaded.
//
//   GlobalsPoll poll(backend, http, folders, {.database = [&] { return &db; },
//                                             .appName1 = appName1,
//                                             .showPromo = showOverlay});
//   auto hours = poll.getPollFreq("usermsgPollFreq", "pollFreqTable");
//   poll.queryGlobals(appName1, "Android");   // answers arrive on later frames
//
// Table `pollFreqTable` (ID, objectId, usermsgPollFreq) holds one row per settings record;
// values are always bound, never pasted into the SQL. The promo image is downloaded into
// the caches folder as "glbpromoimg.png" under a temporary name, with a size cap, and only
// an http or https address is fetched.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/net/http.h"
#include "engine/storage/database.h"
#include "engine/storage/folders.h"
#include "parse/backend_client.h"

namespace parse {

struct GlobalsPollSettings {
  // False without the table-service keys: queryGlobals then asks nothing and says so once.
  bool backendConfigured = true;
  // The open app database ("FennickDb"), or null while there is none.
  std::function<engine::Database*()> database;
  std::string appName1;
  std::string tableName = "Globals";
  // Whole seconds since the Unix epoch; empty: the system clock.
  std::function<std::int64_t()> nowSeconds;
  // Called with the downloaded image's name in the caches folder and the record's click
  // link ("" for none).
  std::function<void(const std::string& cachesName, const std::string& clickUrl)> showPromo;
  std::uint64_t maxPromoBytes = 8 * 1024 * 1024;
  double promoTimeoutMs = 30000;
};

class GlobalsPoll {
 public:
  static constexpr const char* kPromoFileName = "glbpromoimg.png";
  static constexpr const char* kPollTable = "pollFreqTable";
  static constexpr const char* kDefaultInterval = "360";

  GlobalsPoll(BackendClient& backend, engine::Http& http, const engine::Folders& folders,
              GlobalsPollSettings settings);
  // A promo download still running is cancelled; nothing is shown for it.
  ~GlobalsPoll();
  GlobalsPoll(const GlobalsPoll&) = delete;
  GlobalsPoll& operator=(const GlobalsPoll&) = delete;

  // The stored interval (hours, as text) of the first row, for the column
  // "usermsgPollFreq" of the table "pollFreqTable" only; nothing otherwise.
  std::optional<std::string> getPollFreq(const std::string& column, const std::string& table);
  void queryGlobals(const std::string& appname, const std::string& platform);

 private:
  bool createPollTable();
  void answered(const std::string& appname, const dynamodb::ResponseEvent& event);
  void storeInterval(const std::string& objectId, const std::string& interval);
  void writeLastQueryTime();
  void downloadPromo(const std::string& url, const std::string& clickUrl);

  BackendClient& backend_;
  engine::Http& http_;
  const engine::Folders& folders_;
  GlobalsPollSettings settings_;
  std::set<engine::RequestId> downloads_;
  // Outlives this object in pending callbacks, which check it before touching anything.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The interval a settings record gives: `usermsgPollFreq` of its `appdata` JSON, written
// out as the record gave it; "360" when it is absent, unusable or another app's record.
std::string pollIntervalOf(const Json& record, const std::string& appname,
                           const std::string& appName1);

}  // namespace parse
