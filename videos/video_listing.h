#pragma once
// The scene "videos.videoListing": the maker's videos as pages of eight icons (4 x 2), with
// arrows that slide between pages, a "more" tile on a short page, icons downloaded one at
// a time into the caches folder, entries opened in the system browser, and the subscribe
// button behind the parental gate. No control opens it; it is entered by its name.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/http.h"
#include "parse/video_index.h"
#include "shell/app_scene.h"

namespace videos {

class VideoLibrary;
class ListMessage;

class VideoListing : public shell::AppScene {
 public:
  static constexpr const char* kName = "videos.videoListing";
  static constexpr int VideosLimit = 8;
  static constexpr double kSlideMs = 300;

  explicit VideoListing(shell::App& app);
  ~VideoListing() override;

  int videosOffset() const { return offset_; }
  // Page positions waiting for their icon, in order.
  const std::vector<int>& iconQueue() const { return queue_; }

 private:
  struct Slot {
    engine::ImagePtr icon;
    engine::ImagePtr badge;
    std::string bookUrl;  // the mark of the entry the icon shows
    double x = 0, y = 0;
  };

  void onEnter(const engine::SceneParams&) override;
  void onExit() override;

  void buildPage();
  void layoutGrid();
  void clearGrid();
  void updateArrows();
  void downloadNextIcon();
  void iconArrived(int position, const engine::HttpResponse& r);
  void advanceQueue();
  bool entryTouch(engine::TouchEvent& touch);
  bool arrowTouch(engine::TouchEvent& touch);
  engine::ImagePtr placeIcon(const parse::VideoEntry& entry, int position, double x, double y,
                             bool& cached);
  std::vector<parse::VideoEntry> pageEntries() const;

  VideoLibrary& library_;
  ListMessage& message_;
  int offset_ = 0;
  std::vector<int> queue_;
  std::size_t queuePosition_ = 1;
  bool downloading_ = false;
  engine::RequestId download_ = 0;
  std::shared_ptr<bool> shown_;  // alive while the scene is on screen
  engine::GroupPtr grid_;
  engine::ImagePtr background_, home_, prev_, next_, subscribe_, more_;
  std::map<int, Slot> slots_;  // by page position, from 1
};

void registerVideoListing(shell::App& app);

}  // namespace videos
