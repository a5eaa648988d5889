#pragma once
// What the video listing keeps for the whole run: the paging globals it shares with the
// index query (`videoList` and the rest), the query itself, and the settings that turn the
// index's stripped addresses back into web addresses.
//
// Settings read: sitePrefix1, sitePrefix2 (the maker's two web sites, "https://<host>/ZUV/"),
// contentServer (scheme and host in front of "/ZUV/" and an icon or video path).

#include <memory>
#include <optional>
#include <string>

#include "parse/video_index.h"

namespace shell {
class App;
}

namespace videos {

class VideoLibrary {
 public:
  explicit VideoLibrary(shell::App& app);

  parse::VideoPaging& paging() { return *paging_; }
  // queryAllVideosFromIndex with the listing's arguments.
  void queryFirstBatch();
  // An entry's icon or video address to fetch or open; nothing when it is no web address.
  std::optional<std::string> addressOf(const std::string& field) const;

 private:
  shell::App& app_;
  std::string contentServer_;
  std::shared_ptr<parse::VideoPaging> paging_ = std::make_shared<parse::VideoPaging>();
  std::unique_ptr<parse::VideoIndexQuery> index_;
};

}  // namespace videos
