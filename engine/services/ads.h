#pragma once
// Interstitial ads stand-in with the shape of a real ads service.
//
//   Ads ads(stage);
//   ads.init(unit, [](const AdEvent& e) { ... });   // e.phase: loaded, shown, failed, closed
//   ads.load(unit);                                // preload; "loaded"
//   ads.show(unit);                                // the interstitial; "shown", then "closed"
//
// Every request is marked child-directed; requests() keeps what was asked, so tests can
// see the flag. show() draws a plain interstitial on the stage's overlay layer (a veil over
// the whole visible area and a caption); the veil swallows every touch and tap, and a
// finger lifted on it closes the ad. A show without a preloaded ad requests one itself.
// Listener calls happen inside the call that caused them, after the state has changed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/stage.h"

namespace engine {

struct AdRequest {
  std::string unit;
  std::string kind;           // "load" or "show"
  bool childDirected = true;  // always: the app is for children
  bool testMode = false;
};

struct AdEvent {
  std::string phase;  // "loaded", "shown", "failed" or "closed"
  std::string unit;
  bool isError = false;
  std::string response;  // why it failed
};

class Ads {
 public:
  using Listener = std::function<void(const AdEvent&)>;

  explicit Ads(Stage& stage) : stage_(stage) {}
  ~Ads();
  Ads(const Ads&) = delete;
  Ads& operator=(const Ads&) = delete;

  void init(const std::string& unit, Listener listener);
  void load(const std::string& unit, bool testMode = false);
  void show(const std::string& unit);
  // Takes a showing interstitial down, as a tap on it does.
  void close();

  bool isInitialized() const { return !unit_.empty(); }
  bool isLoaded() const { return loaded_; }
  bool isShowing() const { return static_cast<bool>(interstitial_); }
  const std::vector<AdRequest>& requests() const { return requests_; }
  // The interstitial's touch catcher while it shows, else null.
  DisplayObject* veil() const { return veil_.get(); }

  // For tests: every later request finds no ad ("failed").
  void setNoFill(bool noFill) { noFill_ = noFill; }

 private:
  bool request(const std::string& unit, const char* kind, bool testMode);
  void emit(const std::string& phase, const std::string& unit, const std::string& why = "");
  void draw();
  void takeDown();

  Stage& stage_;
  std::string unit_;
  Listener listener_;
  bool loaded_ = false;
  bool noFill_ = false;
  std::vector<AdRequest> requests_;
  GroupPtr interstitial_;
  std::shared_ptr<Rect> veil_;
  std::string shownUnit_;
};

}  // namespace engine
