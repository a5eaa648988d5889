#pragma once
// A text label. Without a wrap width it is one line; with one, it wraps at word boundaries
// to that width. Its size is what the text engine measures.

#include <functional>
#include <memory>
#include <string>

#include "engine/display/display_object.h"

namespace engine {

struct TextStyle {
  std::string font;  // empty: the app's own font
  double fontSize = 20;
  double wrapWidth = 0;  // 0: no wrapping
  bool bold = false;
  enum class Align { Left, Center, Right } align = Align::Center;
  bool operator==(const TextStyle&) const = default;
};

// Measures text in content units; supplied by the text engine.
using TextMeasurer = std::function<Size(const std::string& text, const TextStyle& style)>;

class Text : public DisplayObject {
 public:
  static std::shared_ptr<Text> make(std::string text, TextStyle style, TextMeasurer measurer) {
    auto t = std::shared_ptr<Text>(new Text());
    t->text = std::move(text);
    t->style = style;
    t->measurer_ = std::move(measurer);
    return t;
  }
  Prop<std::string> text;
  Prop<TextStyle> style;
  Prop<Color> color{Color{1, 1, 1, 1}};

  Size measured() const;
  double width() const override { return measured().width; }
  double height() const override { return measured().height; }

 private:
  Text() : DisplayObject(Kind::Text) {}
  TextMeasurer measurer_;
  mutable std::string cachedText_;
  mutable TextStyle cachedStyle_;
  mutable Size cachedSize_;
  mutable bool measuredOnce_ = false;
};

}  // namespace engine
