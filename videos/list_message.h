#pragma once
// The listing's own message box: the bottom message's size, place, wrapping and timing, in
// its own colours (black text on green with a red border), apart from the app-wide one.

#include <memory>
#include <string>

#include "engine/core/timers.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"

namespace shell {
class App;
}

namespace videos {

class ListMessage {
 public:
  explicit ListMessage(shell::App& app) : app_(app) {}
  ~ListMessage() { remove(); }
  ListMessage(const ListMessage&) = delete;
  ListMessage& operator=(const ListMessage&) = delete;

  // Replaces a message that is up at once; removed `durationMs` + 200 ms later.
  void show(const std::string& text, double durationMs = 3000);
  void remove();
  // The text shown, "" when none is up.
  std::string text() const { return text_ ? text_->text.get() : std::string(); }

 private:
  shell::App& app_;
  std::shared_ptr<engine::Text> text_;
  std::shared_ptr<engine::Rect> box_;
  engine::TimerHandle timer_;
};

}  // namespace videos
