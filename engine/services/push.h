#pragma once
// Push notifications and launch arguments.
//
// On the desktop a notification is JSON: {"custom": {"url": "https://..."}, "alert": "..."}.
// The one that started the app comes from --notification; later ones arrive through
// PushService::deliver() (the test harness calls it). The launch link comes from --url.
//
//   auto launch = launchArgsFrom(commandLine);     // url and notification, both optional
//   push.setListener(onNotification);             // also hands over earlier deliveries
//   push.deliver(R"({"custom":{"queryglobals":"1"}})");

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/result.h"
#include "engine/services/command_line.h"

namespace engine {

struct Notification {
  std::string type = "remote";
  std::string alert;
  // Custom keys in the order the JSON gives them; values that are not text are kept as
  // their JSON text.
  std::vector<std::pair<std::string, std::string>> custom;

  // The value of the first custom key that reads `key` in any letter case.
  const std::string* customValue(std::string_view key) const;
};

Result<Notification> parseNotification(std::string_view json);

struct LaunchArgs {
  std::optional<std::string> url;
  std::optional<Notification> notification;
};

Result<LaunchArgs> launchArgsFrom(const CommandLine& commandLine);

class PushService {
 public:
  using Listener = std::function<void(const Notification&)>;
  static constexpr std::size_t kMaxPending = 16;

  void setListener(Listener listener);
  // Hands the notification to the listener at once, or keeps it (the newest kMaxPending)
  // until one is set.
  void deliver(Notification notification);
  Status deliver(std::string_view json);

 private:
  Listener listener_;
  std::deque<Notification> pending_;
};

}  // namespace engine
