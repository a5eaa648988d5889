// write_signed_in_session: prepares a data folder whose stored records say a user is signed
// in, so a script run of the app starts past the sign-in gate.
//
//   write_signed_in_session --data-dir DIR --settings FILE [--user +911234567890]
//
// The file key is the "activationfilekey" of the settings file the app will be given.

#include <cstdio>
#include <string>

#include "engine/services/settings.h"
#include "shell/signed_in_session.h"

int main(int argc, char** argv) {
  std::string dataDir, settingsFile, user = "+911234567890";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string opt = argv[i], value = argv[i + 1];
    if (opt == "--data-dir")
      dataDir = value;
    else if (opt == "--settings")
      settingsFile = value;
    else if (opt == "--user")
      user = value;
    else
      return std::fprintf(stderr, "write_signed_in_session: unknown option %s\n", opt.c_str()), 2;
  }
  if (argc % 2 == 0 || dataDir.empty() || settingsFile.empty()) {
    std::fputs("usage: write_signed_in_session --data-dir DIR --settings FILE [--user NAME]\n",
               stderr);
    return 2;
  }
  auto settings = engine::Settings::load(settingsFile);
  if (!settings)
    return std::fprintf(stderr, "write_signed_in_session: %s\n", settings.error().c_str()), 1;
  auto key = settings->text("activationfilekey");
  if (!key) return 1;  // the settings have said which key is missing

  shell::SignedInSessionOptions options;
  options.dataDir = dataDir;
  options.fileKey = *key;
  options.userName = user;
  if (auto written = shell::writeSignedInSession(options); !written)
    return std::fprintf(stderr, "write_signed_in_session: %s\n", written.error().c_str()), 1;
  return 0;
}
