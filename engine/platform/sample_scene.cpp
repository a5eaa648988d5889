/*
 * Builds a small screen of shapes and text in onCreate, then keeps two things going: a ball that
 * swings back and forth, each finished transition starting the opposite one, and a button that
 * counts its taps. The scene keeps shared pointers only to the objects it changes later; the rest
 * are left to the view they were made in.
 */
#include "engine/platform/sample_scene.h"

#include <memory>

#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"

namespace engine {

namespace {

class SampleScene final : public Scene {
 public:
  explicit SampleScene(Input& input) : input_(input) {}

 private:
  void onCreate(const SceneParams&) override {
    Stage& s = stage();
    Group* v = &view();

    auto bg = s.newRect(v, 512, 342, 1024, 684);
    bg->name = "background";
    bg->fill = Paint::gradient(Color::rgb255(120, 190, 240), Color::rgb255(200, 235, 190));

    auto ground = s.newRoundedRect(v, 512, 660, 1100, 120, 40);
    ground->fill = Paint::solid(Color::rgb255(110, 180, 90));

    auto sun = s.newCircle(v, 900, 110, 60);
    sun->fill = Paint::solid(Color::rgb255(255, 215, 60));
    // The clear fill leaves just the ring: 8 units wide on a radius of 80, it runs from 76 to 84
    // and so stays off the sun's 60.
    auto halo = s.newCircle(v, 900, 110, 80);
    halo->fill = Paint::solid({0, 0, 0, 0});
    halo->strokeColor = Color::rgb255(255, 235, 140);
    halo->strokeWidth = 8;

    // The ends, 200 and 824, are also the turning points in swing, and 200 is where onCreate and
    // onExit put the ball; change them together.
    auto path = s.newLine(v, {200, 330}, {824, 330});
    path->color = Color{1, 1, 1, 0.8f};
    path->strokeWidth = 6;

    TextStyle titleStyle;
    titleStyle.fontSize = 64;
    auto title = s.newText(v, "Fennick", 512, 120, titleStyle);
    title->name = "title";
    title->color = Color::rgb255(40, 60, 110);

    ball_ = s.newCircle(v, 200, 330, 36);
    ball_->name = "ball";
    ball_->fill = Paint::solid(Color::rgb255(230, 80, 90));

    button_ = s.newRoundedRect(v, 512, 500, 280, 96, 24);
    button_->name = "button";
    button_->fill = Paint::solid(kButton);
    button_->strokeColor = Color::rgb255(150, 70, 20);
    button_->strokeWidth = 4;
    TextStyle labelStyle;
    labelStyle.fontSize = 36;
    label_ = s.newText(v, "Tap me", 512, 500, labelStyle);
    label_->color = Color{1, 1, 1, 1};

    // The button darkens while a finger holds it, and keeps the touch while it does.
    button_->onTouch = [this](TouchEvent& t) {
      if (t.phase == TouchPhase::Began) {
        input_.setFocus(t.target);
        button_->fill = Paint::solid(kButtonDown);
      } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
        // A cancelled touch must give the focus back too, or the button would keep it and stay
        // dark.
        input_.setFocus(nullptr);
        button_->fill = Paint::solid(kButton);
      }
      return true;
    };
    button_->onTap = [this](TapEvent&) {
      onButtonTap();
      return true;
    };
  }

  void onEnter(const SceneParams&) override { swing(true); }

  // onEnter swings to the right first, so the ball has to wait at the left end.
  void onExit() override { ball_->x = 200; }

  void onDestroy() override {
    ball_.reset();
    button_.reset();
    label_.reset();
    thanks_.reset();
  }

  void swing(bool right) {
    to(ball_, {.time = 1600,
               .easing = Easing::InOutSine,
               .x = right ? 824.0 : 200.0,
               .onComplete = [this, right] { swing(!right); }});
  }

  void onButtonTap() {
    ++taps_;
    label_->text = "Tapped " + std::to_string(taps_);
    // Made on the first tap and reused after that, so repeated taps leave one object named tapped.
    if (!thanks_) {
      TextStyle style;
      style.fontSize = 44;
      thanks_ = stage().newText(&view(), "Well done!", 512, 405, style);
      thanks_->name = "tapped";
      thanks_->color = Color::rgb255(160, 40, 120);
    }
    // Shrinking first lets each tap replay the pop; otherwise a later tap would grow from 1 to 1.
    thanks_->xScale = 0.2;
    thanks_->yScale = 0.2;
    to(thanks_, {.time = 400, .easing = Easing::OutBack, .xScale = 1.0, .yScale = 1.0});
  }

  static constexpr Color kButton{0.95f, 0.55f, 0.2f, 1};
  static constexpr Color kButtonDown{0.8f, 0.4f, 0.1f, 1};

  Input& input_;
  std::shared_ptr<Circle> ball_;
  std::shared_ptr<Rect> button_;
  std::shared_ptr<Text> label_;
  std::shared_ptr<Text> thanks_;
  int taps_ = 0;
};

}  // namespace

void registerSampleScene(SceneManager& scenes, Input& input) {
  // The factory holds input by reference, so input must outlive the registration and each scene
  // made from it.
  scenes.registerScene(kSampleSceneName, [&input] { return std::make_unique<SampleScene>(input); });
}

std::string sampleScript() {
  // The names sample, button and tapped must match kSampleSceneName and the names set in the
  // scene.
  return "# The sample screen: it shows, its button answers a tap.\n"
         "wait 500\n"
         "expect-scene sample\n"
         "expect-object button\n"
         "screenshot sample-start.png\n"
         "tap button\n"
         "wait 500\n"
         "expect-object tapped\n"
         "screenshot sample-tapped.png\n";
}

}  // namespace engine
