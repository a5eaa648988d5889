/*
 * Guards an action behind a multiplication: initialize covers the stage and asks, ok compares the
 * typed text with the product, and a right answer for "subscribe" opens the subscribe page. A
 * wrong answer replaces only the question, field and buttons, while veil, panel and status stay
 * up. The objects live on the stage's overlay layer, and the members hold them so that removal can
 * find them.
 */
#include "videos/parental_gate.h"

#include "engine/display/stage.h"
#include "shell/app.h"
#include "shell/release_button.h"
#include "videos/subscribe_page.h"

namespace videos {

// Compares as text, so for a product of 42 only "42" passes; "042" and " 42" fail.
bool isExactAnswer(std::string_view text, int product) {
  return !text.empty() && text == std::to_string(product);
}

void ParentalGate::initialize(const std::string& purpose) {
  removeGate();
  purpose_ = purpose;
  engine::Stage& stage = app_.stage();
  engine::Group* layer = stage.overlayLayer().get();

  auto veil = stage.newRect(layer, 512, 342, 1024, 684);
  veil->name = "gateVeil";
  veil->fill = engine::Paint::solid({0, 0, 0, 1});
  veil->alpha = 0.7;
  // Returning true ends the touch here, so nothing beneath the gate reacts.
  veil->onTouch = [](engine::TouchEvent&) { return true; };
  veil->onTap = [](engine::TapEvent&) { return true; };
  veil_ = veil;

  panel_ = stage.newImage(layer, "error_page.png");
  if (panel_) {
    panel_->name = "gatePanel";
    panel_->x = 512;
    panel_->y = 242;
  }
  title_ = stage.newImage(layer, "assets/text1.png");
  if (title_) {
    title_->name = "gateTitle";
    title_->x = 512;
    title_->y = 150;
  }
  engine::TextStyle style;
  style.fontSize = 25;
  style.wrapWidth = 200;
  style.align = engine::TextStyle::Align::Center;
  status_ = stage.newText(layer, kSolveText, 512, 220, style);
  status_->name = "gateStatus";
  status_->color = engine::Color{0, 0, 0, 1};
  newQuestion();
}

void ParentalGate::newQuestion() {
  removeQuestion();
  engine::Stage& stage = app_.stage();
  engine::Group* layer = stage.overlayLayer().get();
  engine::Random& random = app_.random();
  const int units = static_cast<int>(random.range(0, 6));
  const int tens = static_cast<int>(random.range(1, 5));
  second_ = static_cast<int>(random.range(2, 6));
  // Tens 3 and units 4 make 34; with a second factor of 5 the product is 170.
  first_ = tens * 10 + units;

  engine::TextStyle style;
  style.fontSize = 25;
  style.wrapWidth = 500;
  style.align = engine::TextStyle::Align::Center;
  question_ = stage.newText(
      layer, std::to_string(first_) + " x " + std::to_string(second_) + "   = ", 612, 272, style);
  question_->name = "gateQuestion";
  question_->color = engine::Color{0, 0, 0, 1};

  // Placed by its top left corner at (482, 252).
  field_ = engine::TextField::make(app_.keyboard(), layer, 482 + 75, 252 + 25, 150, 50);
  field_->setKeyboard(engine::KeyboardKind::Number);
  field_->setMaxLength(3);  // the largest product, 45 x 5, has three digits
  field_->view()->name = "gateAnswer";

  auto touch = [this](engine::TouchEvent& t) { return gateTouch(t); };
  auto button = [&](const char* image, const char* name, double x, double y) {
    if (auto b = stage.newImage(layer, image)) {
      b->name = name;
      b->x = x;
      b->y = y;
      b->onTouch = touch;
      buttons_.push_back(b);
    }
  };
  // 15 units in from the panel's top right corner.
  const double right = panel_ ? panel_->x + panel_->width() / 2 : 1024;
  // Without a panel image the stage's own corner serves, which puts the close button at (1009,
  // 15).
  const double top = panel_ ? panel_->y - panel_->height() / 2 : 0;
  button("close.png", "cancel", right - 15, top + 15);
  button("ok_button2.png", "ok", 562, 342);
  button("cancel_button.png", "cancel", 692, 342);
}

void ParentalGate::checkAnswer() {
  const std::string text = field_ ? field_->text() : "";
  if (isExactAnswer(text, product())) {
    // A right answer for another purpose just closes the gate.
    if (purpose_ == "subscribe") app_.module<SubscribePage>().create();
    removeGate();
    return;
  }
  status_->text = kTryAgainText;
  newQuestion();
}

bool ParentalGate::gateTouch(engine::TouchEvent& touch) {
  if (!shell::releasedWithFocus(app_.input(), touch)) return true;
  // A copy, because both branches remove the touched button while its touch is still being
  // handled.
  const std::string name = touch.target ? touch.target->name : "";
  if (name == "cancel")
    removeGate();
  else if (name == "ok")
    checkAnswer();
  return true;
}

void ParentalGate::makeToFront() {
  // Each call goes above the one before, so this order keeps the veil at the bottom and the
  // buttons on top.
  for (const engine::DisplayPtr& o :
       {veil_, panel_, title_, engine::DisplayPtr(status_), engine::DisplayPtr(question_)})
    if (o) o->toFront();
  if (field_) field_->view()->toFront();
  for (const engine::DisplayPtr& b : buttons_) b->toFront();
}

void ParentalGate::removeQuestion() {
  if (question_) question_->removeSelf();
  question_.reset();
  if (field_) field_->removeSelf();
  field_.reset();
  for (const engine::DisplayPtr& b : buttons_) b->removeSelf();
  buttons_.clear();
}

// Also run by initialize, so it has to cope with nothing being up.
void ParentalGate::removeGate() {
  for (engine::DisplayPtr* o : {&veil_, &panel_, &title_}) {
    if (*o) (*o)->removeSelf();
    o->reset();
  }
  if (status_) status_->removeSelf();
  status_.reset();
  removeQuestion();
}

}  // namespace videos
