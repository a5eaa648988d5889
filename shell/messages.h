#pragma once
// App-wide messages and utilities that draw over whatever scene shows: the bottom message,
// the one-button alert, the background music starter and the two folder operations.

#include <string>

#include "engine/core/base_dir.h"

namespace shell {

class App;

// A rounded message near the bottom for `durationMs` (then removed 200 ms later); a new
// message replaces the one that is up at once.
void showMsg(App& app, const std::string& text, double durationMs = 3000);
void removeMsg(App& app);
// The native alert with one "OK".
void showAlert(App& app, const std::string& title, const std::string& text);
// Restarts the looping music on channel 1 at volume 0.8 and sets `isSoundOn`.
void loadBgSound(App& app);
// Deletes every file below the folder, keeping the folders; always true.
bool emptyTheDirectory(App& app, const std::string& path,
                       engine::BaseDir base = engine::BaseDir::Documents);
// Makes folder `name` inside `parent` (or the base itself when parent is "") if that exists.
void createDirectory(App& app, const std::string& name, const std::string& parent,
                     engine::BaseDir base = engine::BaseDir::Documents);

}  // namespace shell
