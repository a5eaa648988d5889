#pragma once
// A picture from a file, drawn at its natural size or at a given size, tinted by `tint`
// (multiplied into its colours), optionally through a CPU filter, optionally showing only a
// source rectangle of the file (sprite frames).

#include <memory>
#include <string>

#include "engine/display/display_object.h"

namespace engine {

class Image : public DisplayObject {
 public:
  // `path` is an absolute file path (the stage resolves app paths); `natural` its pixel size.
  static std::shared_ptr<Image> make(std::string path, Size natural) {
    auto i = std::shared_ptr<Image>(new Image(Kind::Image));
    i->path_ = std::move(path);
    i->natural_ = natural;
    i->boxWidth = natural.width;
    i->boxHeight = natural.height;
    return i;
  }

  const std::string& path() const { return path_; }
  Size naturalSize() const { return natural_; }

  Prop<double> boxWidth, boxHeight;  // drawn size before scaling
  Prop<Color> tint{Color{1, 1, 1, 1}};
  Prop<Filter> filter;
  // Part of the file to draw, in file pixels; zero width means the whole file.
  Prop<double> srcX, srcY, srcW, srcH;

  double width() const override { return boxWidth; }
  double height() const override { return boxHeight; }

 protected:
  explicit Image(Kind k) : DisplayObject(k) {}
  // For kinds of image made elsewhere (sprites): the file and its size, drawn at that size.
  Image(Kind k, std::string path, Size natural)
      : DisplayObject(k),
        boxWidth(natural.width),
        boxHeight(natural.height),
        path_(std::move(path)),
        natural_(natural) {}

 private:
  std::string path_;
  Size natural_;
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace engine
