#pragma once
// The video index query of the account handler: one page of the back-end's book index
// ("getobjects"), turned into video entries that replace `videoList`, with the listing's
// paging pointer and stack moved on while the listing is open.
//
//   auto paging = std::make_shared<VideoPaging>();
//   VideoIndexQuery index(backend, {.sitePrefixes = {...}, .toast = showToast});
//   index.queryAllVideosFromIndex(paging, "BooksTodPublished", "",
//   paging->currentVideoDownloadPointer,
//                                 96, "Videos");
//
// Site prefixes are taken off a field only where it starts with one (by its own length);
// webAddressOf puts the content server back in front before an address is fetched or opened.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parse/backend_client.h"

namespace parse {

struct VideoEntry {
  int ID = 0;  // position in the answer, from 1
  std::string bookUrl;
  std::string title;
  std::string objectId;
  std::string bookType;
  std::string iconUrl;
  std::string bookIconName;
  std::string author;
  std::string category;
  std::string language;
  std::string description;
  double rating = 0;
  // Passed on as the record gave them.
  Json downloadCount, minReaderVersion, bookVersion, isFeatured, isFree;
};

// The listing's globals that the query moves.
struct VideoPaging {
  static constexpr std::int64_t maxVideoServerDownloadCount = 10000000000;
  std::vector<VideoEntry> videoList;
  std::int64_t currentVideoDownloadPointer = maxVideoServerDownloadCount;
  std::vector<std::int64_t> serverVideoCurrentDownloadCount;  // top is the last element
  bool isVideosListPageOpen = false;
  std::function<void()> videosListQueryCallBack;
};

// `text` less the first prefix of `prefixes` it starts with; whole when it starts with none.
std::string stripSitePrefix(const std::string& text, const std::vector<std::string>& prefixes);
// `ratingVal` / `numUsersRated` to one decimal, taken down (4.5 for 9/2, 3.3 for 10/3); 0 when
// the count is 0 or either value is no number.
double ratingOf(const Json& ratingVal, const Json& numUsersRated);
// The last non-empty piece of `path` split at "/"; "" when there is none.
std::string lastPathPiece(const std::string& path);
// Whether `name` may name a file of the caches folder: not "", "." or "..", no "/", no NUL
// or other control character, at most 255 bytes.
bool isCacheFileName(const std::string& name);
VideoEntry videoEntryFrom(const Json& record, int id, const std::vector<std::string>& prefixes);
// A stripped field as an address to fetch or open: an http or https address stays as it is;
// anything else gets `contentServer` + "/ZUV/" in front. Nothing when that is no web address.
std::optional<std::string> webAddressOf(const std::string& field, const std::string& contentServer);

struct VideoIndexSettings {
  std::vector<std::string> sitePrefixes;  // settings; each "https://<host>/ZUV/"
  std::function<void(const std::string& text, int ms)> toast;
};

class VideoIndexQuery {
 public:
  static constexpr const char* kFailedText = "Failed to connect to Havrel Store.";
  static constexpr const char* kNoRecordText = "No video record matching this query found.";

  VideoIndexQuery(BackendClient& backend, VideoIndexSettings settings);
  ~VideoIndexQuery();
  VideoIndexQuery(const VideoIndexQuery&) = delete;
  VideoIndexQuery& operator=(const VideoIndexQuery&) = delete;

  // The answer lands in `paging` when it arrives (and is dropped when `paging` is gone).
  void queryAllVideosFromIndex(const std::shared_ptr<VideoPaging>& paging, const std::string& cls,
                               const std::string& language, std::int64_t startIdx, int limitCount,
                               const std::string& category);

 private:
  void answered(VideoPaging& paging, const dynamodb::ResponseEvent& event);

  BackendClient& backend_;
  VideoIndexSettings settings_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace parse
