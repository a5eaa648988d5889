#pragma once
// The parental gate (`parentalGate`): a two-digit number times a one-digit number, whose
// product must be typed before the page for grown-ups opens. Over a veil that takes every
// touch; it belongs to no scene.
//
//   app.module<ParentalGate>().initialize("subscribe");   // a right answer opens the page
//
// The answer counts only as plain decimal digits equal to the product: leading zeros,
// signs, blanks and anything else are wrong answers, which bring a new question.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/display/events.h"
#include "engine/display/text.h"
#include "engine/native/text_field.h"

namespace shell {
class App;
}

namespace videos {

// Whether `text` is exactly the decimal form of `product`.
bool isExactAnswer(std::string_view text, int product);

class ParentalGate {
 public:
  static constexpr const char* kSolveText = "Please solve this.";
  static constexpr const char* kTryAgainText = "Please try again.";

  explicit ParentalGate(shell::App& app) : app_(app) {}
  ~ParentalGate() { removeGate(); }
  ParentalGate(const ParentalGate&) = delete;
  ParentalGate& operator=(const ParentalGate&) = delete;

  void initialize(const std::string& purpose);
  // Brings every gate object that is there to the front, in the gate's own order.
  void makeToFront();
  bool isUp() const { return static_cast<bool>(veil_); }

  int firstFactor() const { return first_; }
  int secondFactor() const { return second_; }
  int product() const { return first_ * second_; }
  const std::shared_ptr<engine::TextField>& answerField() const { return field_; }
  std::string statusText() const { return status_ ? status_->text.get() : ""; }

 private:
  void newQuestion();
  void checkAnswer();
  bool gateTouch(engine::TouchEvent& touch);
  void removeQuestion();
  void removeGate();

  shell::App& app_;
  std::string purpose_;
  int first_ = 0, second_ = 0;
  engine::DisplayPtr veil_, panel_, title_;
  std::shared_ptr<engine::Text> status_, question_;
  std::shared_ptr<engine::TextField> field_;
  std::vector<engine::DisplayPtr> buttons_;  // close, OK, cancel
};

}  // namespace videos
