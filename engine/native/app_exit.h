#pragma once
// "End the app", as the app asks for it. The engine owns the loop, so it supplies the hook:
// deliver the exit event to the app, then leave the loop. Only the first request counts;
// a request made before the hook is set is kept and passed on when it is set.

#include <functional>

namespace engine {

class AppExit {
 public:
  using Hook = std::function<void()>;

  void setHook(Hook hook);
  void request();
  bool isRequested() const { return requested_; }

 private:
  Hook hook_;
  bool requested_ = false;
  bool delivered_ = false;
};

}  // namespace engine
