/*
 * Passes a link to SDL only after isWebUrl has checked it as plain text: first the scheme, then
 * stray characters, then the host cut out of the authority. Nothing is looked up or fetched.
 */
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
  std::string::size_type hostAt = 0;
  if (head.starts_with("https://"))
    hostAt = 8;
  else if (head.starts_with("http://"))
    hostAt = 7;
  else
    return false;
  // Blanks and control characters never belong in a link.
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
    return false;
  // The authority runs to the first "/", "?" or "#"; without a host there is nothing to open.
  const auto authorityEnd = url.find_first_of("/?#", hostAt);
  std::string host = url.substr(
      hostAt, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - hostAt);
  // With an authority of a@b:80 this leaves b:80, and the port split below leaves b.
  if (const auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
  // A bracketed IPv6 host has colons of its own, so it must return before the port split.
  if (host.starts_with("[")) return host.find(']') != std::string::npos && host.size() > 2;
  if (const auto colon = host.find(':'); colon != std::string::npos) {
    const std::string port = host.substr(colon + 1);
    // all_of is true for an empty range, so a colon with no digits after it passes.
    if (!std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
      return false;
    host = host.substr(0, colon);
  }
  return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-' || c == '_';
  });
}

Status SystemUrlOpener::open(const std::string& url) {
  if (!isWebUrl(url)) return Error{"only http and https links can be opened"};
  if (SDL_OpenURL(url.c_str()) != 0)
    return Error{std::string("cannot open link: ") + SDL_GetError()};
  return {};
}

}  // namespace engine
