/*
 * Reads notification JSON and passes the result to a single listener, queueing what comes before
 * one is set. Text given to deliver() is parsed and then takes the same path as a ready
 * Notification. launchArgsFrom() uses the same parser but returns its notification to the caller,
 * so it does not pass through the queue.
 */
#include "engine/services/push.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/storage/json.h"

namespace engine {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

const std::string* Notification::customValue(std::string_view key) const {
  for (const auto& [k, v] : custom)
    if (sameIgnoringCase(k, key)) return &v;
  return nullptr;
}

Result<Notification> parseNotification(std::string_view json) {
  // The ordered parser keeps the keys as written, which customValue() relies on: with
  // {"URL":"a","url":"b"}, asking for "url" gives "a".
  auto doc = parseOrderedJson(json);
  if (!doc) return Error{"notification: " + doc.error()};
  if (!doc->is_object()) return Error{"notification: not a JSON object"};
  Notification n;
  // A "type" that is absent or not text, such as 5, leaves the default "remote"; "custom" is
  // stricter, and a wrong kind there is an error.
  if (auto it = doc->find("type"); it != doc->end() && it->is_string()) n.type = *it;
  if (auto it = doc->find("alert"); it != doc->end() && it->is_string()) n.alert = *it;
  if (auto it = doc->find("custom"); it != doc->end()) {
    if (!it->is_object()) return Error{"notification: \"custom\" is not a JSON object"};
    for (const auto& [k, v] : it->items())
      n.custom.emplace_back(k, v.is_string() ? v.get<std::string>() : v.dump());
  }
  return n;
}

Result<LaunchArgs> launchArgsFrom(const CommandLine& commandLine) {
  LaunchArgs args;
  args.url = commandLine.url;
  if (commandLine.notification) {
    auto n = parseNotification(*commandLine.notification);
    if (!n) return Error{n.error()};
    args.notification = std::move(*n);
  }
  return args;
}

void PushService::setListener(Listener listener) {
  listener_ = std::move(listener);
  while (listener_ && !pending_.empty()) {
    // Taken off the queue before the call, so the same notification is not at the front while the
    // listener runs.
    Notification n = std::move(pending_.front());
    pending_.pop_front();
    listener_(n);
  }
}

void PushService::deliver(Notification notification) {
  if (listener_) {
    listener_(notification);
    return;
  }
  pending_.push_back(std::move(notification));
  // The 17th waiting notification pushes out the first, leaving 16.
  if (pending_.size() > kMaxPending) {
    pending_.pop_front();
    logLine("push: too many notifications before a listener; dropped the oldest");
  }
}

Status PushService::deliver(std::string_view json) {
  auto n = parseNotification(json);
  if (!n) return Error{n.error()};
  deliver(std::move(*n));
  return {};
}

}  // namespace engine
