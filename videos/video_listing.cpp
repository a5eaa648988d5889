/*
 * Shows the video list as pages of eight icons and opens an entry in the browser when it is
 * touched. buildPage() draws the page at offset_ or, when that page has no entries, asks the
 * library for a batch; the query's callback then runs it again. layoutGrid() queues the positions
 * whose icon is not in the caches folder, and downloadNextIcon(), iconArrived() and advanceQueue()
 * work through that queue one at a time. onExit() undoes the shared paging state, and dropping
 * shown_ cuts off a download still under way.
 */
#include "videos/video_listing.h"

#include "engine/core/log.h"
#include "engine/display/stage.h"
#include "shell/release_button.h"
#include "videos/list_message.h"
#include "videos/parental_gate.h"
#include "videos/subscribe_page.h"
#include "videos/video_library.h"

namespace videos {

namespace {

constexpr double kIconW = 180, kIconH = 130;
constexpr double kColumns[] = {175, 395, 615, 835};
constexpr double kRows[] = {230, 500};
constexpr std::uint64_t kMaxIconBytes = 2 * 1024 * 1024;
constexpr const char* kDefaultIcon = "videos/default_icon.png";

}  // namespace

VideoListing::VideoListing(shell::App& app)
    : AppScene(app), library_(app.module<VideoLibrary>()), message_(app.module<ListMessage>()) {}

VideoListing::~VideoListing() {
  // Members are destroyed in reverse order of declaration, so slots_ and grid_ would go before
  // shown_. Dropping it first makes a late download callback's lock() fail while the object is
  // still whole.
  shown_.reset();
}

void VideoListing::onEnter(const engine::SceneParams&) {
  shell::AppState& st = state();
  if (app().audio().isChannelPlaying(engine::Audio::kMusicChannel)) {
    app().audio().stop(engine::Audio::kMusicChannel);
    st.isSoundOn = false;
  }
  // Each visit gets a new token, so a callback left from an earlier visit stays dead after the
  // scene is entered again.
  shown_ = std::make_shared<bool>(true);
  parse::VideoPaging& paging = library_.paging();
  paging.isVideosListPageOpen = true;
  // Set before buildPage(), which may start the query. It captures this, so onExit() has to clear
  // it.
  paging.videosListQueryCallBack = [this] {
    offset_ = 0;
    buildPage();
  };
  offset_ = 0;

  engine::Stage& s = stage();
  background_ = s.newImage(&view(), "videos/video_bg.png");
  if (background_) {
    background_->name = "videoBackground";
    background_->x = 512;
    background_->y = 342;
    background_->xScale = background_->yScale = 1.2;
  }
  grid_ = s.newGroup(&view());
  grid_->name = "videoGrid";
  buildPage();

  home_ = s.newImage(&view(), "home.png");
  if (home_) {
    home_->name = "home";
    home_->x = 50 + home_->width() / 2;
    home_->y = 55 + home_->height() / 2;
    home_->onTouch = [this](engine::TouchEvent& t) {
      if (shell::releasedWithFocus(app().input(), t)) manager().gotoScene("back");
      return true;
    };
  }
  auto arrow = [&](const char* image, const char* name, bool left) {
    auto a = s.newImage(&view(), image);
    if (!a) return a;
    a->name = name;
    a->xScale = a->yScale = 0.7;
    a->x = left ? a->width() / 2 : 1024 - a->width() / 2;
    a->y = 372;
    a->onTouch = [this](engine::TouchEvent& t) { return arrowTouch(t); };
    return a;
  };
  prev_ = arrow("prev.png", "prev", true);
  next_ = arrow("next.png", "next", false);
  subscribe_ = s.newImage(&view(), "videos/subscribe_btn.png");
  if (subscribe_) {
    subscribe_->name = "subscribe";
    subscribe_->x = 1019 - subscribe_->width() / 2;
    subscribe_->y = 55 + subscribe_->height() / 2;
    subscribe_->onTouch = [this](engine::TouchEvent& t) {
      if (shell::releasedWithFocus(app().input(), t))
        app().module<ParentalGate>().initialize("subscribe");
      return true;
    };
  }
  updateArrows();
}

void VideoListing::onExit() {
  parse::VideoPaging& paging = library_.paging();
  paging.isVideosListPageOpen = false;
  paging.videosListQueryCallBack = nullptr;
  // A running download goes on, but its end changes nothing and starts no other.
  shown_.reset();
  queue_.clear();
  queuePosition_ = 1;
  // The callback of a download still running returns before it can clear this flag; left set, it
  // would block downloads on the next visit.
  downloading_ = false;
  message_.remove();
  clearGrid();
  for (engine::ImagePtr* o : {&background_, &home_, &prev_, &next_, &subscribe_}) {
    if (*o) (*o)->removeSelf();
    o->reset();
  }
  if (grid_) grid_->removeSelf();
  grid_.reset();
}

std::vector<parse::VideoEntry> VideoListing::pageEntries() const {
  const auto& list = library_.paging().videoList;
  std::vector<parse::VideoEntry> out;
  // With offset_ 8 and 12 entries this takes indexes 8 to 11; an offset past the end gives an
  // empty page.
  for (int i = offset_; i < offset_ + VideosLimit && i < static_cast<int>(list.size()); ++i)
    if (i >= 0) out.push_back(list[i]);
  return out;
}

void VideoListing::buildPage() {
  if (!grid_) return;
  if (pageEntries().empty()) {
    message_.show("Fetching videos list, please wait...", 3000);
    library_.queryFirstBatch();
    return;
  }
  layoutGrid();
  // arrowTouch() slides the grid to x -1024 or 1024 at alpha 0.5. The new page is put back in
  // place at once, and only its alpha is animated.
  transitions().cancelFor(*grid_);
  grid_->x = 0;
  grid_->xScale = grid_->yScale = 1;
  grid_->toFront();
  to(grid_, {.time = kSlideMs, .alpha = 1.0});
  updateArrows();
  ParentalGate& gate = app().module<ParentalGate>();
  // The grid has just been raised, so a gate or subscribe page that is up is raised after it.
  if (gate.isUp()) gate.makeToFront();
  SubscribePage& page = app().module<SubscribePage>();
  if (page.isUp()) page.toFront();
}

engine::ImagePtr VideoListing::placeIcon(const parse::VideoEntry& entry, int position, double x,
                                         double y, bool& cached) {
  engine::Stage& s = stage();
  engine::ImagePtr icon;
  cached = false;
  if (parse::isCacheFileName(entry.bookIconName) &&
      app().folders().exists(entry.bookIconName, engine::BaseDir::Caches))
    icon = s.newImageRect(grid_.get(), entry.bookIconName, kIconW, kIconH, engine::BaseDir::Caches);
  cached = static_cast<bool>(icon);  // a file that is no image counts as missing
  if (!icon) icon = s.newImageRect(grid_.get(), kDefaultIcon, kIconW, kIconH);
  if (!icon) return icon;
  icon->name = "video" + std::to_string(position);
  icon->x = x;
  icon->y = y;
  icon->onTouch = [this](engine::TouchEvent& t) { return entryTouch(t); };
  return icon;
}

void VideoListing::layoutGrid() {
  clearGrid();
  const auto entries = pageEntries();
  int place = 0;
  for (const parse::VideoEntry& entry : entries) {
    const int position = ++place;
    // Position 6 gives column 5 % 4 = 1 and row 5 / 4 = 1, so the icon goes to (395, 500).
    const double x = kColumns[(position - 1) % 4], y = kRows[(position - 1) / 4];
    bool cached = false;
    Slot slot{placeIcon(entry, position, x, y, cached), nullptr, entry.bookUrl, x, y};
    slot.badge = stage().newImage(grid_.get(), "videos/play.png");
    if (slot.badge) {
      slot.badge->name = "play";
      slot.badge->x = x;
      slot.badge->y = y;
      slot.badge->xScale = slot.badge->yScale = 0.6;
    }
    slots_[position] = slot;
    if (!cached) {
      queue_.push_back(position);
      // Only the first waiting position starts the chain; advanceQueue() reaches the later ones.
      // If the first is skipped at once, the queue is empty again and the next position starts it
      // anew.
      if (queue_.size() == 1) downloadNextIcon();
    }
  }
  // Here place is the number of entries, so the tile takes the next free spot: after 4 entries
  // that is (175, 500). A full page has none, and place / 4 would run past kRows.
  if (place < VideosLimit) {
    more_ = stage().newImageRect(grid_.get(), "videos/more_videos.png", kIconW, kIconH);
    if (more_) {
      more_->name = "more";
      more_->x = kColumns[place % 4];
      more_->y = kRows[place / 4];
      more_->onTouch = [this](engine::TouchEvent& t) { return entryTouch(t); };
    }
  }
}

void VideoListing::clearGrid() {
  for (auto& [position, slot] : slots_) {
    if (slot.icon) slot.icon->removeSelf();
    if (slot.badge) slot.badge->removeSelf();
  }
  slots_.clear();
  if (more_) more_->removeSelf();
  more_.reset();
}

void VideoListing::updateArrows() {
  const int o = offset_;
  // The cast matters: with 3 entries n - VideosLimit is -5, where an unsigned size would wrap to a
  // huge number. With 20 entries the next arrow shows at offsets 0 and 8 and hides at 16.
  const int n = static_cast<int>(library_.paging().videoList.size());  // MAX_ROW_COUNT
  const bool showNext = o < n - VideosLimit;
  const bool showPrev = o > 0;
  if (next_) next_->isVisible = showNext;
  if (prev_) prev_->isVisible = showPrev;
}

bool VideoListing::arrowTouch(engine::TouchEvent& touch) {
  if (!shell::releasedWithFocus(app().input(), touch)) return true;
  const std::string name = touch.target ? touch.target->name : "";
  const int n = static_cast<int>(library_.paging().videoList.size());
  double slideTo = 0;
  if (name == "next") {
    if (offset_ >= n - VideosLimit) {
      message_.show("No more books to display in this category.", 2000);
      return true;
    }
    offset_ += VideosLimit;
    slideTo = -1024;
  } else if (name == "prev") {
    if (offset_ == 0) {
      message_.show("No more books present.", 2000);
      return true;
    }
    offset_ -= VideosLimit;
    slideTo = 1024;
  } else {
    return true;
  }
  transitions().cancelFor(*grid_);
  to(grid_, {.time = kSlideMs,
             .easing = engine::Easing::InOutSine,
             .x = slideTo,
             .alpha = 0.5,
             .onComplete = [this] { buildPage(); }});
  return true;
}

bool VideoListing::entryTouch(engine::TouchEvent& touch) {
  if (!shell::releasedWithFocus(app().input(), touch)) return true;
  const std::string name = touch.target ? touch.target->name : "";
  std::optional<std::string> address;
  if (name == "more") {
    address = app().settings().text("videoChannelLink");
  } else {
    // Icons are matched by object, not by name, so a default picture opens its entry just as a
    // downloaded one does.
    for (const auto& [position, slot] : slots_) {
      if (slot.icon.get() != touch.target) continue;
      address = library_.addressOf(slot.bookUrl);
      if (!address) engine::logLine("video listing: the entry has no web address");
      break;
    }
    if (address) state().isWebViewOpen = true;
  }
  if (!address) return true;
  if (auto opened = app().engine().urlOpener().open(*address); !opened)
    engine::logLine("video listing: " + opened.error());
  return true;
}

void VideoListing::downloadNextIcon() {
  // Returning while a download runs keeps them to one at a time; iconArrived() takes the queue up
  // again.
  if (downloading_ || queue_.empty() || !shown_) return;
  // queuePosition_ counts from 1. The queue holds page positions, not entries, so after a page
  // turn a leftover position is looked up on the current page and passed over if that page is
  // shorter.
  const int position = queue_[queuePosition_ - 1];
  const auto entries = pageEntries();
  if (position > static_cast<int>(entries.size())) return advanceQueue();
  const parse::VideoEntry& entry = entries[position - 1];
  auto address = library_.addressOf(entry.iconUrl);
  auto path = parse::isCacheFileName(entry.bookIconName)
                  ? app().folders().resolve(entry.bookIconName, engine::BaseDir::Caches)
                  : engine::Result<std::string>(engine::Error{"not a file name"});
  if (!address || !path) {
    engine::logLine("video listing: no usable icon address or file name; the default stays");
    return advanceQueue();
  }
  engine::HttpRequest req;
  req.url = *address;
  req.timeoutMs = 30000;
  req.allowPlainHttp = engine::isLoopbackHttpUrl(req.url);
  downloading_ = true;
  // The callback gets a weak pointer, since a copy of shown_ would keep the token alive and the
  // check would never fail.
  std::weak_ptr<bool> shown = shown_;
  download_ = app().http().download(std::move(req), *path, kMaxIconBytes,
                                    [this, shown, position](const engine::HttpResponse& r) {
                                      if (auto s = shown.lock(); !s) return;
                                      iconArrived(position, r);
                                    });
}

void VideoListing::iconArrived(int position, const engine::HttpResponse& r) {
  downloading_ = false;
  if (r.status == 0) {
    message_.show("Error : Icon Download Failed. Please check your Internet connection.", 4000);
  } else if (r.status >= 400) {
    message_.show("Error: Icon Download failed. Status: " + std::to_string(r.status), 2000);
  } else if (!r.isError) {
    const auto entries = pageEntries();
    auto slot = slots_.find(position);
    // During a slide offset_ already means the new page while slots_ still holds the old one. The
    // addresses then differ, and the old icon is left alone.
    if (slot != slots_.end() && slot->second.icon && position <= static_cast<int>(entries.size()) &&
        slot->second.bookUrl == entries[position - 1].bookUrl) {
      bool cached = false;
      Slot& s = slot->second;
      // The download was written under the entry's cache name, where placeIcon() looks first. The
      // new image is added after the badge, so the badge has to be raised again.
      s.icon->removeSelf();
      s.icon = placeIcon(entries[position - 1], position, s.x, s.y, cached);
      if (s.badge) s.badge->toFront();
    }
  }
  // Reached after failures too, so one missing icon does not hold up the rest.
  advanceQueue();
}

void VideoListing::advanceQueue() {
  ++queuePosition_;
  // With queue {2, 5, 7} the position runs through 1, 2 and 3, and at 4 the queue is emptied. The
  // size is read anew each time, so positions added meanwhile are served too.
  if (queuePosition_ <= queue_.size()) {
    downloadNextIcon();
  } else {
    queuePosition_ = 1;
    queue_.clear();
  }
}

void registerVideoListing(shell::App& app) {
  // Only a factory is registered; it builds a new listing on each call and holds app by reference.
  app.scenes().registerScene(VideoListing::kName,
                             [&app] { return std::make_unique<VideoListing>(app); });
}

}  // namespace videos
