#pragma once
// A URL opener that only remembers what it was asked to open.

#include <string>
#include <vector>

#include "engine/platform/url_opener.h"

namespace engine {

class RecordingUrlOpener final : public UrlOpener {
 public:
  Status open(const std::string& url) override {
    opened.push_back(url);
    if (!isWebUrl(url)) return Error{"only http and https links can be opened"};
    return failWith.empty() ? Status{} : Status{Error{failWith}};
  }
  std::vector<std::string> opened;  // every call, refused ones included
  std::string failWith;             // non-empty: answer this error
};

}  // namespace engine
