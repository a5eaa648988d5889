#pragma once
// The root of the display: a scene layer (scenes, and whatever games draw straight onto
// the screen) under an overlay layer (messages, busy overlay, alerts, ads). The stage makes
// display objects, resolves the app's relative paths and tells the other modules when an
// object leaves the display for good.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base_dir.h"
#include "engine/core/result.h"
#include "engine/display/canvas.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"

namespace engine {

class Stage {
 public:
  static constexpr double kContentWidth = 1024;
  static constexpr double kContentHeight = 684;

  using PathResolver = std::function<Result<std::string>(const std::string& path, BaseDir base)>;
  using ImageProbe = std::function<Result<Size>(const std::string& absolutePath)>;
  using RemovalObserver = std::function<void(DisplayObject&)>;

  Stage();
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  Group& root() { return *root_; }
  const GroupPtr& sceneLayer() const { return sceneLayer_; }
  const GroupPtr& overlayLayer() const { return overlayLayer_; }

  // Hooks supplied by storage, the image cache and the text engine. The defaults read
  // paths relative to the working folder, decode images to learn their size and guess text
  // sizes from the font size.
  void setPathResolver(PathResolver r) { resolvePath_ = std::move(r); }
  void setImageProbe(ImageProbe p) { probeImage_ = std::move(p); }
  void setTextMeasurer(TextMeasurer m) { measureText_ = std::move(m); }
  Result<std::string> resolvePath(const std::string& path, BaseDir base = BaseDir::Resource) const;
  // The pixel size of an image file, through the image probe (as newImage learns it).
  Result<Size> probeImage(const std::string& absolutePath) const {
    return probeImage_(absolutePath);
  }
  const TextMeasurer& textMeasurer() const { return measureText_; }

  // Factories. A null parent means the scene layer. Images answer null (and log a line)
  // when the file is missing or does not decode.
  GroupPtr newGroup(Group* parent = nullptr);
  std::shared_ptr<Container> newContainer(Group* parent, double w, double h);
  ImagePtr newImage(Group* parent, const std::string& path, BaseDir base = BaseDir::Resource);
  ImagePtr newImageRect(Group* parent, const std::string& path, double w, double h,
                        BaseDir base = BaseDir::Resource);
  std::shared_ptr<Rect> newRect(Group* parent, double x, double y, double w, double h);
  std::shared_ptr<Rect> newRoundedRect(Group* parent, double x, double y, double w, double h,
                                       double radius);
  std::shared_ptr<Circle> newCircle(Group* parent, double x, double y, double radius);
  std::shared_ptr<Line> newLine(Group* parent, Point from, Point to);
  std::shared_ptr<Text> newText(Group* parent, const std::string& text, double x, double y,
                                TextStyle style = {});
  std::shared_ptr<Canvas> newCanvas(Group* parent, double w, double h);
  // Sets a group's mask from an app path; false (and a log line) when the file is missing.
  bool setMask(Group& group, const std::string& path, BaseDir base = BaseDir::Resource);

  // Objects made elsewhere (sprites, widgets) join the display through this.
  void adopt(Group* parent, const DisplayPtr& object);

  // Observers of final removal (transitions, touch focus, physics bodies).
  std::uint64_t addRemovalObserver(RemovalObserver o);
  void removeRemovalObserver(std::uint64_t id);

  // The part of the content area the window shows, in content units (the rest is cropped
  // or, on wider screens, the content area does not reach it). Set by the renderer.
  Bounds visibleArea() const { return visible_; }
  void setVisibleArea(Bounds b) { visible_ = b; }

 private:
  friend class DisplayObject;
  void notifyRemoved(DisplayObject& object);

  GroupPtr root_, sceneLayer_, overlayLayer_;
  PathResolver resolvePath_;
  ImageProbe probeImage_;
  TextMeasurer measureText_;
  std::vector<std::pair<std::uint64_t, RemovalObserver>> observers_;
  std::uint64_t nextObserver_ = 1;
  Bounds visible_{0, 0, kContentWidth, kContentHeight};
};

}  // namespace engine
