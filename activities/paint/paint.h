#pragma once
// The scene "paint": a colouring page. The child paints dabs under a theme's line drawing;
// past 1000 dabs the painting is flattened into a work file that is shown instead.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "activities/paint/picture_lists.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "shell/app_scene.h"

namespace activities::paint {

inline constexpr int kFlattenAfterDabs = 1000;  // more than this many dabs are flattened
inline constexpr double kFlattenSwapMs = 50;
inline constexpr engine::Bounds kWorkArea{137, 157, 887, 587};  // 750 × 430 around (512, 372)

class Paint final : public shell::AppScene {
 public:
  explicit Paint(shell::App& app) : AppScene(app) {}

  // For tests.
  int dabCount() const { return circles_; }
  const engine::ImagePtr& flattenedImage() const { return flattened_; }
  const engine::ImagePtr& outline() const { return outline_; }
  const engine::ImagePtr& marker() const { return marker_; }
  engine::Color paintColour() const { return colour_; }
  bool flatteningPending() const;
  std::size_t inkObjects() const;
  // Ends of the newest dab's line.
  std::pair<engine::Point, engine::Point> lastLine() const;

 private:
  void onCreate(const engine::SceneParams&) override;
  void onEnter(const engine::SceneParams&) override;
  void onExit() override;

  void buildPaintScene();
  void loadOutline();
  bool onBoardTouch(engine::TouchEvent& touch);
  void addDab(engine::Point to);
  void flattenPainting();
  void showWorkFile(int n, const engine::ImagePtr& image,
                    const std::vector<engine::GroupPtr>& captured);
  void openColourChooser();
  bool onToolTouch(engine::TouchEvent& touch);
  bool onPaintControlTouch(engine::TouchEvent& touch);
  void updatePictureArrows();
  void clearPainting();
  void clearPaintScene();

  engine::ImagePtr newImage(const std::string& path, double x, double y, double scale = 1);
  std::shared_ptr<engine::Rect> newBlackRect(double w, double h);
  void markTool(const engine::ImagePtr& tool);
  void startInkGroup();

  PictureTheme theme_{};
  int index_ = 1;
  engine::Color colour_{1, 1, 1, 1};
  engine::Color buttonColour_{1, 1, 1, 1};  // the colour button's `color`
  // The pen follows one touch: a stroke that ended off the board never joins the next.
  std::optional<std::int64_t> penTouch_;
  engine::Point last_;
  int circles_ = 0;  // dab circles since the last flattening, clear or picture change

  std::shared_ptr<engine::Rect> board_, frame_;
  engine::ImagePtr background_, marker_, clear_, eraser_, colourButton_, menu_, next_, prev_;
  engine::ImagePtr outline_, flattened_;
  // The painting layer holds the flattened image and the dabs in groups of ink; dabs made
  // after a capture go into a new group, so the swap removes only what the file holds.
  engine::GroupPtr layer_;
  std::vector<engine::GroupPtr> ink_;
  // Made at the first flattening and reused: a black backing under the painting layer.
  engine::GroupPtr flattenGroup_;
  engine::TimerHandle swapTimer_;
};

}  // namespace activities::paint
