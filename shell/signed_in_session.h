#pragma once
// Writes the records of a signed-in user into a data folder, as a finished sign-in leaves
// them, so a test or a script starts past the sign-in gate. The records are written by the
// account handler itself, with the file key the run will use.

#include <string>

#include "engine/core/result.h"

namespace shell {

struct SignedInSessionOptions {
  std::string dataDir;  // the --data-dir the app will get
  std::string fileKey;  // its "activationfilekey" setting
  std::string userName = "+911234567890";
  std::string resourceDir;  // empty: the shipped assets
};

engine::Status writeSignedInSession(const SignedInSessionOptions& options);

}  // namespace shell
