#pragma once
// Alerts drawn by the engine on the overlay layer: a title, a message and a row of buttons
// on a rounded panel over a veil that takes every touch. The app keeps running under an
// alert; the pressed button's number (1 for the first) comes back through a callback,
// after the alert has closed.
//
// At most one alert with a given title and message is up: showing it again answers the one
// that is up (its callback stays, the new one is dropped), so a back key pressed twice
// opens one exit alert.
//
// Objects are named for the harness: "alert" (the whole), "alertVeil", "alertPanel",
// "alertTitle", "alertMessage", and "alertButton1", "alertButton2", ... with their labels
// "alertButtonText1", ...

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/shapes.h"

namespace engine {

class Input;
class Stage;

struct AlertHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const AlertHandle&) const = default;
};

class Alerts {
 public:
  using Callback = std::function<void(int button)>;

  Alerts(Stage& stage, Input& input);
  ~Alerts();
  Alerts(const Alerts&) = delete;
  Alerts& operator=(const Alerts&) = delete;

  // Shows an alert above everything on screen. Without buttons it gets one "OK".
  AlertHandle show(const std::string& title, const std::string& message,
                   std::vector<std::string> buttons, Callback onButton = {});
  // Closes the alert without calling back; false when it was not up. Clears the handle.
  bool cancel(AlertHandle& handle);
  void cancelAll();

  bool isOpen(const AlertHandle& handle) const;
  std::size_t openCount() const;
  // The alert's group while it is up, else null.
  GroupPtr viewOf(const AlertHandle& handle) const;

  // Keeps the alerts above whatever was put on the overlay layer after them, and their
  // veils over the whole visible area. The engine calls it each frame before drawing.
  void update();

 private:
  struct Alert {
    std::string title, message;
    Callback onButton;
    GroupPtr view;
    std::shared_ptr<Rect> veil;
    std::vector<std::shared_ptr<Rect>> buttons;
    int tapPending = 0;  // button whose tap, following its release, answers the alert
  };

  Group& layer();
  void prune() const;
  Bounds veilArea() const;
  bool onButtonTouch(std::uint64_t id, int index, TouchEvent& e);
  bool onButtonTap(std::uint64_t id, int index);
  void setPressed(std::uint64_t id, int index, bool pressed);
  void answer(std::uint64_t id, int index);

  Stage& stage_;
  Input& input_;
  GroupPtr layer_;
  std::uint64_t nextId_ = 1;
  mutable std::map<std::uint64_t, Alert> open_;
};

}  // namespace engine
