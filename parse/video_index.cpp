#include "parse/video_index.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/url_opener.h"

namespace parse {
namespace {

// A JSON number, or a text that is a whole decimal number; nothing for anything else.
std::optional<double> numberOf(const Json& v) {
  if (v.is_number()) {
    const double d = v.get<double>();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
  }
  if (!v.is_string()) return std::nullopt;
  const std::string& s = v.get_ref<const std::string&>();
  double d = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d, std::chars_format::fixed);
  if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(d))
    return std::nullopt;
  return d;
}

std::string textOf(const Json& record, const char* field) {
  const auto f = record.find(field);
  if (f == record.end() || f->is_null()) return {};
  return f->is_string() ? f->get<std::string>() : f->dump();
}

Json copyOf(const Json& record, const char* field) {
  const auto f = record.find(field);
  return f == record.end() ? Json() : *f;
}

std::optional<std::int64_t> indexOf(const Json& record) {
  auto n = numberOf(record.value("index", Json()));
  if (!n || *n != std::floor(*n) || std::fabs(*n) > 9e15) return std::nullopt;
  return static_cast<std::int64_t>(*n);
}

}  // namespace

std::string stripSitePrefix(const std::string& text, const std::vector<std::string>& prefixes) {
  for (const std::string& p : prefixes)
    if (!p.empty() && text.starts_with(p)) return text.substr(p.size());
  return text;
}

double ratingOf(const Json& ratingVal, const Json& numUsersRated) {
  const auto count = numberOf(numUsersRated);
  const auto sum = numberOf(ratingVal);
  if (!count || *count == 0 || !sum) return 0;
  // Whole tenths first, so 10/3 gives exactly the double nearest 3.3; the small allowance
  // keeps 0.7 * 10 = 6.999... from losing a tenth.
  const double tenths = std::floor(*sum * 10 / *count + 1e-9);
  return tenths / 10;
}

std::string lastPathPiece(const std::string& path) {
  std::string last;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t cut = path.find('/', at);
    if (cut == std::string::npos) cut = path.size();
    if (cut > at) last = path.substr(at, cut - at);
    at = cut + 1;
  }
  return last;
}

bool isCacheFileName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
  return true;
}

VideoEntry videoEntryFrom(const Json& record, int id, const std::vector<std::string>& prefixes) {
  VideoEntry e;
  e.ID = id;
  e.bookUrl = stripSitePrefix(textOf(record, "bookUrl"), prefixes);
  e.title = textOf(record, "title");
  e.objectId = textOf(record, "objectId");
  e.bookType = textOf(record, "bookType");
  e.iconUrl = stripSitePrefix(textOf(record, "bookIcon"), prefixes);
  e.bookIconName = lastPathPiece(e.iconUrl);
  e.author = textOf(record, "fullname");
  e.category = textOf(record, "category");
  e.language = textOf(record, "language");
  e.description = textOf(record, "description");
  e.rating = ratingOf(record.value("ratingVal", Json()), record.value("numUsersRated", Json()));
  e.downloadCount = copyOf(record, "downloadCount");
  e.minReaderVersion = copyOf(record, "minReaderVersion");
  e.bookVersion = copyOf(record, "bookVersion");
  e.isFeatured = copyOf(record, "isFeatured");
  e.isFree = copyOf(record, "isFree");
  return e;
}

std::optional<std::string> webAddressOf(const std::string& field,
                                        const std::string& contentServer) {
  if (engine::isWebUrl(field)) return field;
  if (field.empty() || contentServer.empty()) return std::nullopt;
  std::string server = contentServer;
  while (server.ends_with("/")) server.pop_back();
  std::string rest = field;
  while (rest.starts_with("/")) rest.erase(0, 1);
  std::string address = server + "/ZUV/" + rest;
  if (!engine::isWebUrl(address)) return std::nullopt;
  return address;
}

VideoIndexQuery::VideoIndexQuery(BackendClient& backend, VideoIndexSettings settings)
    : backend_(backend), settings_(std::move(settings)) {}

VideoIndexQuery::~VideoIndexQuery() {
  *alive_ = false;
}

void VideoIndexQuery::queryAllVideosFromIndex(const std::shared_ptr<VideoPaging>& paging,
                                              const std::string& cls, const std::string& language,
                                              std::int64_t startIdx, int limitCount,
                                              const std::string& category) {
  Json params = {{"class", cls},
                 {"queryType", 1},
                 {"startIdx", startIdx},
                 {"limitCount", limitCount},
                 {"language", language}};
  if (!category.empty()) params["category"] = category;
  std::weak_ptr<bool> alive = alive_;
  std::weak_ptr<VideoPaging> target = paging;
  backend_.getobjects(params, [this, alive, target](const dynamodb::ResponseEvent& event) {
    auto a = alive.lock();
    auto p = target.lock();
    if (a && *a && p) answered(*p, event);
  });
}

void VideoIndexQuery::answered(VideoPaging& paging, const dynamodb::ResponseEvent& event) {
  auto toast = [this](const char* text) {
    if (settings_.toast) settings_.toast(text, 3000);
  };
  if (event.error) {
    engine::logLine("video index: " + *event.error);
    toast(kFailedText);
    return;
  }
  if (!event.result || !event.result->is_array() || event.result->empty()) {
    toast(kNoRecordText);
    return;
  }
  std::vector<VideoEntry> list;
  int id = 0;
  for (const Json& record : *event.result)
    if (record.is_object()) list.push_back(videoEntryFrom(record, ++id, settings_.sitePrefixes));
  if (list.empty()) {
    toast(kNoRecordText);
    return;
  }
  paging.videoList = std::move(list);
  if (!paging.isVideosListPageOpen) return;

  auto& stack = paging.serverVideoCurrentDownloadCount;
  const bool onTop = !stack.empty() && stack.back() == paging.currentVideoDownloadPointer;
  if (!onTop && paging.currentVideoDownloadPointer != VideoPaging::maxVideoServerDownloadCount)
    stack.push_back(paging.currentVideoDownloadPointer);
  // A last record without a usable index leaves the pointer where it was.
  if (auto last = indexOf(event.result->back())) paging.currentVideoDownloadPointer = *last;
  if (paging.videosListQueryCallBack) paging.videosListQueryCallBack();
}

}  // namespace parse
