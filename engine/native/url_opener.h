#pragma once
// Opening an address in the system browser. Only http and https addresses are opened;
// anything else (file:, javascript:, the app's own scheme, text with blanks) is refused
// before it reaches the platform. Tests put a recording opener in place of SdlUrlOpener.

#include <string>

#include "engine/core/result.h"

namespace engine {

// Success when `url` is an http or https address with a host and no blanks or control
// characters; otherwise an error saying why.
Status checkOpenableUrl(const std::string& url);

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;

  // Checks the address, then hands it on. The app does not learn whether the browser
  // showed it, only whether it was refused or could not be handed over.
  Status open(const std::string& url);

 protected:
  // Called with checked addresses only.
  virtual Status openChecked(const std::string& url) = 0;
};

// SDL_OpenURL: the platform's own launcher, started without a shell.
class SdlUrlOpener final : public UrlOpener {
 protected:
  Status openChecked(const std::string& url) override;
};

}  // namespace engine
