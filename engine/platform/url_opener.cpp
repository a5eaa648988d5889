#include "engine/platform/url_opener.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_misc.h>

#include <algorithm>
#include <cctype>

namespace engine {

bool isWebUrl(const std::string& url) {
  std::string head = url.substr(0, 8);
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool web = head.starts_with("http://") || head.starts_with("https://");
  const std::string::size_type hostAt = head.starts_with("https://") ? 8 : 7;
  // A host must follow, and control characters never belong in a link.
  return web && url.size() > hostAt && std::none_of(url.begin(), url.end(), [](unsigned char c) {
           return c < 0x20 || c == 0x7f;
         });
}

Status SystemUrlOpener::open(const std::string& url) {
  if (!isWebUrl(url)) return Error{"only http and https links can be opened"};
  if (SDL_OpenURL(url.c_str()) != 0)
    return Error{std::string("cannot open link: ") + SDL_GetError()};
  return {};
}

}  // namespace engine
