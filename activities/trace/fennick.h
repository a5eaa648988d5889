#pragma once
// The scene "fennick": the Trace section's activity. A guide picture of the chosen item
// stands on a slate and the child draws over it; next and previous walk the items of
// drawType's set (wrapping), clear wipes the ink, the colour button opens colorPicker, and
// the recording controls keep a voice recording per item.

#include <cstdint>
#include <memory>
#include <string>

#include "activities/color/rgba.h"
#include "activities/trace/trace_items.h"
#include "engine/audio/audio.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "shell/app_scene.h"

namespace activities {

class VoiceRecording;

class Fennick : public shell::AppScene {
 public:
  static constexpr const char* kName = "fennick";
  static constexpr double kItemSoundDelayMs = 1000;

  explicit Fennick(shell::App& app);
  ~Fennick() override;

  // For tests and the harness.
  std::size_t itemNumber() const { return itemNumber_; }
  std::size_t itemCount() const { return set_ ? set_->items.size() : 0; }
  const TraceItemSet* itemSet() const { return set_; }
  const Rgba& colour() const { return colour_; }
  const engine::GroupPtr& drawingGroup() const { return drawing_; }
  const engine::ImagePtr& guide() const { return guide_; }
  const engine::ImagePtr& picture() const { return picture_; }
  const std::shared_ptr<engine::Text>& label() const { return label_; }
  const engine::ImagePtr& colourButton() const { return colourButton_; }
  const engine::ImagePtr& menuButton() const { return menuButton_; }
  bool isDrawingBlocked() const { return blocked_; }
  VoiceRecording* recording() const { return recording_.get(); }

 private:
  void onCreate(const engine::SceneParams&) override;
  void onEnter(const engine::SceneParams&) override;
  void onExit() override;

  void build();
  void cleanUp();
  engine::ImagePtr image(const std::string& path, double x, double y, double scale = 1);

  void randomColour();
  void tintWithColour(bool label);
  void loadLetter();
  void nextQuestion();
  void prevQuestion();
  void playItemSound();
  void clearDrawing();

  bool onPadTouch(engine::TouchEvent& touch);
  void endStroke();
  // Clear, next, previous and colour: the press acts and blocks drawing until that finger
  // lifts, wherever it lifts.
  bool onBlockingButton(engine::TouchEvent& touch, void (Fennick::*onPress)());
  void onClearPress();
  void onNextPress();
  void onPrevPress();
  void onColourPress();
  void onPickedColour(double r, double g, double b);

  const TraceItemSet* set_ = nullptr;
  std::size_t itemNumber_ = 1;
  Rgba colour_;
  bool built_ = false;
  bool blocked_ = false;

  // The stroke belongs to the touch that pressed on the pad (touch ids are never reused),
  // and any end of that touch ends it, drawn or not.
  bool isBegan_ = false;
  std::int64_t strokeTouch_ = 0;
  engine::Point last_;

  engine::GroupPtr drawing_;
  std::shared_ptr<engine::Rect> pad_;
  engine::ImagePtr guide_, picture_, colourButton_, menuButton_;
  std::shared_ptr<engine::Text> label_;

  engine::TimerHandle soundTimer_;
  engine::SoundPtr itemSound_;
  bool itemSoundPlayed_ = false;
  // Tells a colour chosen after the scene has gone that there is nobody to hand it to.
  std::shared_ptr<bool> alive_;

  std::unique_ptr<VoiceRecording> recording_;
};

}  // namespace activities
