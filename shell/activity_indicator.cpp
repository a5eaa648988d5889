/*
 * Builds the busy overlay and takes it down again. create puts a half-transparent black rectangle,
 * a spinner and a caption on the stage's overlay layer and returns the object holding them. They
 * stay there until destroy runs, at the latest from the destructor when the last shared_ptr goes.
 */
#include "shell/activity_indicator.h"

#include "engine/display/stage.h"
#include "shell/app.h"

namespace shell {

// Each pointer is tested because create fills them one by one, so an overlay dropped halfway is
// cleaned up too.
void BusyOverlay::destroy() {
  if (_overlay) {
    _overlay->onTouch = nullptr;
    _overlay->onTap = nullptr;
    _overlay->removeSelf();
  }
  _overlay_event_listener = nullptr;
  if (_spinner) _spinner->removeSelf();
  if (_textField) _textField->removeSelf();
  _overlay.reset();
  _spinner.reset();
  _textField.reset();
}

bool BusyOverlay::touch(engine::TouchEvent&) {
  return true;
}

std::shared_ptr<BusyOverlay> ActivityIndicator::create(const std::string& caption) {
  engine::Stage& stage = app_.stage();
  engine::Group* layer = stage.overlayLayer().get();
  auto overlay = std::make_shared<BusyOverlay>(app_);

  overlay->_overlay =
      stage.newRect(layer, 512, 342, engine::Stage::kContentWidth, engine::Stage::kContentHeight);
  overlay->_overlay->name = "busyOverlay";
  overlay->_overlay->fill = engine::Paint::solid({0, 0, 0, 1});
  overlay->_overlay->alpha = 0.5;
  // The listener gets a raw pointer because the overlay stores it: a shared_ptr captured here
  // would form a cycle, and the destructor would never run.
  BusyOverlay* self = overlay.get();
  overlay->_overlay_event_listener = [self](engine::TouchEvent& e) { return self->touch(e); };
  overlay->_overlay->onTouch = overlay->_overlay_event_listener;
  // Taps reach listeners apart from touches; the veil stops them too.
  overlay->_overlay->onTap = [](engine::TapEvent&) { return true; };

  overlay->_spinner =
      engine::Spinner::make(stage, app_.timers(), layer, 512, 342, engine::Color{1, 1, 1, 1});
  overlay->_spinner->view()->name = "busySpinner";

  engine::TextStyle style;
  style.fontSize = kCaptionSize;
  overlay->_textField = stage.newText(layer, caption, 512, 342 + engine::Spinner::kSize, style);
  overlay->_textField->name = "busyCaption";
  overlay->_textField->color = engine::Color{1, 1, 1, 1};
  return overlay;
}

}  // namespace shell
