/*
 * Offers a record and a play button in the same place and keeps one sound file per item. Timers of
 * the host scene drive it: a repeating check swaps the buttons while a file exists, and a
 * recording passes from recordVoice() through startRecorder() to endRecording(). setupRecording()
 * must come first, as it sets the item and the file extension, and cleanUp() must run while the
 * host's view and timers still exist. The recorder and player are shared through RecordingDevices
 * and outlive this object.
 */
#include "activities/trace/voice_recording.h"

#include <SDL2/SDL_platform.h>

#include <filesystem>

#include "activities/trace/recording_devices.h"
#include "engine/core/log.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "shell/app.h"
#include "shell/release_button.h"

namespace activities {

namespace {

constexpr engine::Point kButtonPlace{637, 576};
constexpr double kButtonScale = 0.8;
constexpr const char* kBeep = "recording/beep.mp3";

}  // namespace

VoiceRecording::VoiceRecording(shell::App& app, engine::Scene& host, std::string drawType)
    : app_(app),
      host_(host),
      devices_(app.module<RecordingDevices>()),
      drawType_(std::move(drawType)) {}

// The host's exit cleans up; at shutdown the audio has gone before the scenes.
VoiceRecording::~VoiceRecording() = default;

// The simulator flag wins over the platform, so "iPhone OS" gives .aif only when the flag is off.
std::string VoiceRecording::extensionFor(bool simulator, const std::string& platform) {
  if (simulator) return ".wav";
  if (platform == "iPhone OS") return ".aif";
  return ".wav";
}

// Item 3 of "capital" with .wav becomes "recordings/capital/3.wav". Changing this pattern would
// orphan recordings already stored.
std::string VoiceRecording::fileFor(std::size_t item) const {
  return "recordings/" + drawType_ + "/" + std::to_string(item) + extension_;
}

bool VoiceRecording::fileExists(std::size_t item) const {
  return app_.folders().exists(fileFor(item), engine::BaseDir::Documents);
}

void VoiceRecording::setupRecording(std::size_t item) {
  alive_ = true;
  item_ = item;
  extension_ = extensionFor(app_.state().isSimulator, SDL_GetPlatform());
  auto& stage = app_.stage();
  auto button = [&](const char* path, const char* name) {
    auto made = stage.newImage(&host_.view(), path);
    if (!made) return made;
    made->name = name;
    made->x = kButtonPlace.x;
    made->y = kButtonPlace.y;
    made->xScale = made->yScale = kButtonScale;
    return made;
  };
  record_ = button("recording/rec_btn.png", "startRecording");
  play_ = button("recording/play_btn.png", "playSound");
  if (play_) play_->isVisible = false;
  if (record_)
    record_->onTouch = [this](engine::TouchEvent& t) {
      if (t.phase == engine::TouchPhase::Began && !recording_) recordVoice();
      return true;
    };
  if (play_)
    play_->onTouch = [this](engine::TouchEvent& t) {
      if (recording_) return true;
      if (shell::releasedWithFocus(app_.input(), t)) playVoice();
      return true;
    };
  if (auto loaded = app_.audio().loadSound(kBeep)) beep_ = *loaded;
  checkRecording();
  blinkButton(record_, 6);
}

// Changes only what is visible; devices_.playShown, which the check flips, stays as it was.
void VoiceRecording::show(bool playShown) {
  if (record_) record_->isVisible = !playShown;
  if (play_) play_->isVisible = playShown;
}

void VoiceRecording::armCheck() {
  // Cancelling first keeps a single check pending, and so also puts off the next swap by a full
  // kCheckMs.
  host_.timers().cancel(check_);
  check_ = host_.performWithDelay(kCheckMs, [this] { checkRecording(); });
}

void VoiceRecording::checkRecording() {
  // With a file and no recording under way, each check shows the other button; otherwise record is
  // shown. It always re-arms itself, so the cycle lasts until cleanUp() cancels it.
  if (fileExists(item_) && !recording_) {
    devices_.playShown = !devices_.playShown;
    show(devices_.playShown);
    host_.timers().cancel(blink_);
  } else {
    show(false);
  }
  armCheck();
}

void VoiceRecording::recordVoice() {
  // Fixed for the whole recording, because reset() may change item_ while it runs and the result
  // must still go to the item it was begun for.
  recordingItem_ = item_;
  const std::string file = fileFor(recordingItem_);
  if (auto prepared = devices_.recorder().prepare(file); !prepared) {
    // Nothing is recorded, so the old recording stays and record is offered again.
    engine::logLine("recording: " + prepared.error());
    show(false);
    return;
  }
  recording_ = true;
  // The counter is read before it grows: the run's first recording sends 1, the next 2.
  app_.ga().event(app_.state().analyticsTag + " Tracing", "Recording", "On",
                  devices_.recordingsCounter++);
  if (fileExists(recordingItem_)) stopPlayer();
  playBeep();
  host_.timers().cancel(start_);
  start_ = host_.performWithDelay(kStartMs, [this] { startRecorder(); });
  host_.timers().cancel(stop_);
  stop_ = host_.performWithDelay(kStopMs, [this] { endRecording(); });
  host_.timers().cancel(blink_);
  blinkButton(record_, 15);
}

void VoiceRecording::startRecorder() {
  start_ = {};
  if (auto started = devices_.recorder().start(); !started) {
    engine::logLine("recording: " + started.error());
    return;
  }
  // Only now is there a new recording to take the old one's place.
  const std::string file = fileFor(recordingItem_);
  if (app_.folders().exists(file, engine::BaseDir::Documents)) {
    if (auto path = app_.folders().resolve(file, engine::BaseDir::Documents)) {
      std::error_code ec;
      // The error_code form keeps a failed removal from throwing; the failure itself is ignored.
      std::filesystem::remove(*path, ec);
    }
  }
}

void VoiceRecording::endRecording() {
  if (!recording_) return;
  host_.timers().cancel(stop_);
  host_.timers().cancel(blink_);
  if (auto stopped = devices_.recorder().stop(); !stopped)
    engine::logLine("recording: " + stopped.error());
  recording_ = false;
  show(true);
  playBeep();
  // Restarts the wait, so the play button just shown is not swapped away by a check that was
  // nearly due.
  armCheck();
}

void VoiceRecording::playVoice() {
  armCheck();
  if (play_) play_->isVisible = true;
  if (fileExists(item_)) {
    // Detaches the previous play as well, so its completion cannot hide the button while the new
    // one sounds.
    stopPlayer();
    auto played = devices_.player().play(
        fileFor(item_),
        [this](const engine::AudioCompletion&) {
          show(false);
          host_.timers().cancel(blink_);
          armCheck();
        },
        engine::BaseDir::Documents);
    if (!played) engine::logLine("recording: " + played.error());
    host_.timers().cancel(blink_);
    blinkButton(play_, 15);
  } else {
    stopPlayer();
    show(false);
    host_.timers().cancel(blink_);
  }
}

// A recording in progress is left alone: its start and stop timers keep running and it ends under
// recordingItem_.
void VoiceRecording::reset(std::size_t item) {
  if (!alive_) return;
  item_ = item;
  show(false);
  if (record_) record_->toFront();
  if (play_) play_->toFront();
  host_.timers().cancel(blink_);
  stopPlayer();
  armCheck();
}

void VoiceRecording::cleanUp() {
  // Makes a second call, or one before setup, harmless.
  if (!alive_) return;
  alive_ = false;
  host_.timers().cancel(start_);
  host_.timers().cancel(stop_);
  // Stops the recorder directly, since endRecording() would also beep and arm a new check on a
  // scene that is closing.
  if (recording_) {
    if (auto stopped = devices_.recorder().stop(); !stopped)
      engine::logLine("recording: " + stopped.error());
    recording_ = false;
  }
  if (record_) record_->removeSelf();
  if (play_) play_->removeSelf();
  record_.reset();
  play_.reset();
  host_.timers().cancel(check_);
  host_.timers().cancel(blink_);
  // Detached first: the end of this play must not reach controls that are gone.
  stopPlayer();
  if (beep_) app_.audio().dispose(beep_);
  beep_.reset();
}

void VoiceRecording::stopPlayer() {
  devices_.player().detach();
  devices_.player().stop();
}

void VoiceRecording::blinkButton(const engine::ImagePtr& button, int times) {
  // Both buttons share one blink timer, so starting one blink ends the other.
  host_.timers().cancel(blink_);
  if (!button) return;
  // Held weakly, so a pending blink neither keeps a removed button alive nor touches one that is
  // gone.
  std::weak_ptr<engine::Image> target = button;
  blink_ = host_.performWithDelay(
      kBlinkMs,
      [this, target, times](int count) {
        // Each tick flips visibility: after 6 the button is back as it began, after 15 it is left
        // flipped until show() or playVoice() sets it.
        if (auto b = target.lock()) b->isVisible = !b->isVisible;
        if (count >= times) blink_ = {};
      },
      times);
}

void VoiceRecording::playBeep() {
  if (beep_) app_.audio().play(beep_);
}

}  // namespace activities
