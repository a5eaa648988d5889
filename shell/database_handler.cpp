/*
 * Opens a database from the documents folder, first copying it there from the resource folder if
 * absent. Each failing step logs its error and ends init with isOpen() false, so callers must
 * check that or db() for null.
 */
#include "shell/database_handler.h"

#include "engine/core/log.h"
#include "shell/app.h"

namespace shell {

void DatabaseHandler::init() {
  calls_.push_back("init");
  if (isOpen()) return;
  engine::Folders& folders = app_.folders();
  // An existing copy is kept, even if the resource file differs.
  if (!folders.exists(kFileName, engine::BaseDir::Documents)) {
    auto data = folders.read(kFileName, engine::BaseDir::Resource);
    if (!data) {
      engine::logLine("country database: " + data.error());
      return;
    }
    if (auto written = folders.write(kFileName, engine::BaseDir::Documents, *data); !written) {
      engine::logLine("country database: " + written.error());
      return;
    }
  }
  auto path = folders.resolve(kFileName, engine::BaseDir::Documents);
  if (!path) {
    engine::logLine("country database: " + path.error());
    return;
  }
  auto opened = engine::Database::open(*path);
  if (!opened) {
    engine::logLine("country database: " + opened.error());
    return;
  }
  db_.emplace(std::move(*opened));
}

// Also fine when init failed or never ran; the call is noted regardless.
void DatabaseHandler::closeDb() {
  calls_.push_back("closeDb");
  if (db_) db_->close();
  db_.reset();
}

}  // namespace shell
