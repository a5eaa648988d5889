/*
 * Checks an address and hands it to the system browser. open() logs and returns a refusal, and
 * only an address that passed reaches the virtual openChecked(), which SdlUrlOpener passes on to
 * SDL.
 */
#include "engine/native/url_opener.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_misc.h>

#include <cctype>

#include "engine/core/log.h"

namespace engine {

namespace {

// Only `s` is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(const std::string& s, const char* prefix) {
  std::size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= s.size()) return false;
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

Status checkOpenableUrl(const std::string& url) {
  std::size_t rest = 0;
  if (startsWithNoCase(url, "https://"))
    rest = 8;
  else if (startsWithNoCase(url, "http://"))
    rest = 7;
  else
    return Error{"only http and https addresses can be opened"};
  for (char c : url) {
    // As a signed char, a byte from 0x80 up would be negative and count as a control character.
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b == 0x7F) return Error{"the address holds blanks or control characters"};
  }
  // The host runs up to the first '/', '?' or '#'.
  const std::size_t end = url.find_first_of("/?#", rest);
  // With no delimiter the host is all that remains.
  const std::string host = url.substr(rest, end == std::string::npos ? end : end - rest);
  if (host.empty() || host.front() == '@' || host.front() == ':')
    return Error{"the address names no host"};
  return Status::success();
}

Status UrlOpener::open(const std::string& url) {
  if (Status ok = checkOpenableUrl(url); !ok) {
    logLine("openUrl: refused: " + ok.error());
    return ok;
  }
  return openChecked(url);
}

Status SdlUrlOpener::openChecked(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    // Copied at once, as later SDL calls can replace the error text.
    const std::string why = SDL_GetError();
    logLine("openUrl: " + why);
    return Error{why};
  }
  return Status::success();
}

}  // namespace engine
