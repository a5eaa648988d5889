/*
 * Ties the video listing to the index query: it reads the site settings once, builds the query on
 * the sign-in backend and hands it the paging state shared with the listing.
 */
#include "videos/video_library.h"

#include "shell/app.h"
#include "shell/toast.h"
#include "signin/account_handler.h"

namespace videos {

VideoLibrary::VideoLibrary(shell::App& app)
    : app_(app), contentServer_(app.settings().text("contentServer").value_or("")) {
  std::vector<std::string> prefixes;
  // An absent or empty prefix is left out, so the query gets none, one or two.
  for (const char* key : {"sitePrefix1", "sitePrefix2"})
    if (auto p = app.settings().text(key); p && !p->empty()) prefixes.push_back(*p);
  index_ = std::make_unique<parse::VideoIndexQuery>(
      app.module<signin::AccountHandler>().backend(),
      parse::VideoIndexSettings{.sitePrefixes = std::move(prefixes),
                                .toast = [&app](const std::string& text, int ms) {
                                  app.module<shell::Toast>().create(text, ms);
                                }});
}

void VideoLibrary::queryFirstBatch() {
  // The batch starts at the pointer kept in paging_, not at a fixed place.
  index_->queryAllVideosFromIndex(paging_, "BooksTodPublished", "",
                                  paging_->currentVideoDownloadPointer, 96, "Videos");
}

std::optional<std::string> VideoLibrary::addressOf(const std::string& field) const {
  return parse::webAddressOf(field, contentServer_);
}

}  // namespace videos
