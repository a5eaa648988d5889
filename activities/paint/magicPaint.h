#pragma once
// The scene "magicPaint": a colour picture under a filtered copy of itself on a scratch
// canvas; the child's finger stamps the brush through the copy and the colour shows.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "activities/paint/picture_lists.h"
#include "engine/display/canvas.h"
#include "engine/display/image.h"
#include "shell/app_scene.h"

namespace activities::paint {

inline constexpr double kHintDelayMs = 2000;
inline constexpr double kHintGlideMs = 1500;
inline constexpr engine::Point kCanvasCentre{512, 372};

class MagicPaint final : public shell::AppScene {
 public:
  explicit MagicPaint(shell::App& app) : AppScene(app) {}

  // For tests.
  const std::vector<engine::Point>& stamps() const { return stamps_; }
  const std::shared_ptr<engine::Canvas>& canvas() const { return canvas_; }
  const engine::ImagePtr& colourPicture() const { return picture_; }
  const engine::ImagePtr& filteredCopy() const { return copy_; }
  const engine::ImagePtr& hintCursor() const { return cursor_; }

 private:
  void onCreate(const engine::SceneParams&) override;
  void onEnter(const engine::SceneParams&) override;
  void onExit() override;

  void buildMagicScene();
  void loadMagicPicture();
  void stampBrush(engine::Point p);
  bool onScratchTouch(engine::TouchEvent& touch);
  void clearMagicPicture();
  bool onMagicControlTouch(engine::TouchEvent& touch);
  void onMagicSystemEvent(engine::AppEvent event);
  void updatePictureArrows();
  void clearMagicScene();

  void showHint();
  void cancelHint();
  engine::ImagePtr newImage(const std::string& path, double x, double y, double scale = 1);

  PictureTheme theme_{};
  int index_ = 1;
  engine::ImagePtr background_, next_, prev_, menu_, picture_, copy_, cursor_;
  std::shared_ptr<engine::Canvas> canvas_;
  std::string brushPath_;
  engine::Size brushSize_;
  // Stamps in the order they were drawn, and their exact points, one stamp a point.
  std::vector<engine::Point> stamps_;
  std::set<std::pair<double, double>> stampPoints_;
  engine::TimerHandle hintTimer_;
  std::uint64_t touchListener_ = 0, appListener_ = 0;
};

}  // namespace activities::paint
