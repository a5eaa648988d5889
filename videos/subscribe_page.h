#pragma once
// The subscribe page: links for grown-ups to the maker's video channel, social network page
// and web site (settings "videoChannelLink", "socialPageLink", "makerLink"), over a veil
// that takes every touch. It belongs to no scene; only its close button removes it.
//
//   app.module<SubscribePage>().create();   // createSubscriptionPage

#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/display/events.h"
#include "engine/display/shapes.h"

namespace shell {
class App;
}

namespace videos {

class SubscribePage {
 public:
  explicit SubscribePage(shell::App& app) : app_(app) {}
  ~SubscribePage() { remove(); }
  SubscribePage(const SubscribePage&) = delete;
  SubscribePage& operator=(const SubscribePage&) = delete;

  // createSubscriptionPage: a page that is up is drawn anew.
  void create();
  // removeSubscriptionPage.
  void remove();
  bool isUp() const { return !objects_.empty(); }
  // Brings the seven objects to the front in their own order.
  void toFront();

 private:
  bool subscribeTouch(engine::TouchEvent& touch);
  void open(const char* setting);

  shell::App& app_;
  std::vector<engine::DisplayPtr> objects_;  // veil, panel, text, three links, close
};

}  // namespace videos
