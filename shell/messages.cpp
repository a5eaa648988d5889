/*
 * Draws the bottom message and carries out the alert, music and folder requests that scenes make
 * through free functions. The message functions share one BottomMessage, which holds the label,
 * its box and the removal timer as a set. Each new message passes through remove() first, so two
 * never overlap. Music and folder failures are logged and not handed back to the caller.
 */
#include "shell/messages.h"

#include "engine/core/log.h"
#include "engine/core/timers.h"
#include "engine/display/stage.h"
#include "shell/app.h"

namespace shell {

namespace {

constexpr double kMsgFontSize = 25;
constexpr double kMsgWrapWidth = 900;
constexpr double kMsgY = 604;  // 80 above the bottom edge
constexpr double kGrowMs = 200;

// The one bottom message of the run, on the overlay layer so a scene change keeps it.
class BottomMessage {
 public:
  explicit BottomMessage(App& app) : app_(app) {}
  ~BottomMessage() { remove(); }

  void show(const std::string& text, double durationMs) {
    remove();  // a new message replaces the old one at once
    engine::Stage& stage = app_.stage();
    engine::Group* layer = stage.overlayLayer().get();

    engine::TextStyle style;
    style.fontSize = kMsgFontSize;
    auto label = stage.newText(layer, text, 512, kMsgY, style);
    // The width is known only once the label exists. It is made unwrapped and measured, and made
    // again with a wrap width only when wider than 900, so a short text keeps a narrow box.
    if (label->width() > kMsgWrapWidth) {
      label->removeSelf();
      style.wrapWidth = kMsgWrapWidth;
      label = stage.newText(layer, text, 512, kMsgY, style);
    }
    label->name = "msgText";
    label->color = engine::Color{1, 1, 1, 1};

    // The box leaves 10 on each side and 5 above and below: a 300 by 30 label gets a 320 by 40
    // box.
    auto box =
        stage.newRoundedRect(layer, 512, kMsgY, label->width() + 20, label->height() + 10, 10);
    box->name = "msgBox";
    box->fill = engine::Paint::solid(engine::Color::rgb255(24, 42, 112));
    box->strokeColor = engine::Color::rgb255(120, 180, 255);
    box->strokeWidth = 3;
    // The box needed the label's size and so was made after it; without this it would cover the
    // text.
    label->toFront();

    for (const engine::DisplayPtr& o : {engine::DisplayPtr(box), engine::DisplayPtr(label)}) {
      o->xScale = 0.5;
      o->yScale = 0.5;
      app_.transitions().to(o, {.time = kGrowMs, .xScale = 1.0, .yScale = 1.0});
    }
    text_ = label;
    box_ = box;
    // The extra 200 ms covers the growth, so 3000 means removal after 3200. The callback holds
    // `this`, which is why the destructor also cancels through remove().
    timer_ = app_.timers().performWithDelay(durationMs + 200, [this] { remove(); });
  }

  // Cancelling the timer keeps an earlier message's removal from cutting a newer one short. The
  // resets make a repeated call do nothing to the display.
  void remove() {
    app_.timers().cancel(timer_);
    if (text_) text_->removeSelf();
    if (box_) box_->removeSelf();
    text_.reset();
    box_.reset();
  }

 private:
  App& app_;
  std::shared_ptr<engine::Text> text_;
  std::shared_ptr<engine::Rect> box_;
  engine::TimerHandle timer_;
};

}  // namespace

void showMsg(App& app, const std::string& text, double durationMs) {
  app.module<BottomMessage>().show(text, durationMs);
}

void removeMsg(App& app) {
  app.module<BottomMessage>().remove();
}

void showAlert(App& app, const std::string& title, const std::string& text) {
  app.alerts().show(title, text, {"OK"});
}

void loadBgSound(App& app) {
  AppState& st = app.state();
  engine::Audio& audio = app.audio();
  constexpr int music = engine::Audio::kMusicChannel;
  if (audio.isChannelPlaying(music)) audio.stop(music);
  if (auto set = audio.setVolume(music, 0.8); !set) engine::logLine("music: " + set.error());
  if (!st.bgSound) {
    engine::logLine("music: the background music is not loaded");
  } else if (auto played = audio.play(st.bgSound, {.channel = music, .loops = -1}); !played) {
    engine::logLine("music: " + played.error());
  }
  // Set even when nothing could be played, so SectionMenu::build() does not start the music again
  // at each entry.
  st.isSoundOn = true;
}

bool emptyTheDirectory(App& app, const std::string& path, engine::BaseDir base) {
  // Never follows a link, so a link planted in the folder cannot empty one elsewhere.
  auto outcome = app.folders().empty(path, base);
  if (!outcome)
    engine::logLine("emptying \"" + path + "\": " + outcome.error());
  else if (outcome->failed > 0)
    engine::logLine("emptying \"" + path + "\": " + std::to_string(outcome->failed) +
                    " entries could not be deleted");
  return true;
}

void createDirectory(App& app, const std::string& name, const std::string& parent,
                     engine::BaseDir base) {
  if (auto made = app.folders().createDirectory(name, parent, base); !made)
    engine::logLine("making folder \"" + name + "\": " + made.error());
}

}  // namespace shell
