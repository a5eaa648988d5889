#pragma once
// The app's base folders and the file operations the app calls on them.
//
//   auto folders = Folders::open({.resourceDir = "", .dataDir = ""});  // XDG folders
//   folders->write("version.txt", BaseDir::Documents, "2");
//   stage.setPathResolver(folders->resolver());
//
// Resource is the shipped assets folder and is read-only. Documents, temporary and caches
// are private to the app (made 0700): under XDG_DATA_HOME/fennick/documents,
// XDG_CACHE_HOME/fennick/caches and XDG_RUNTIME_DIR/fennick/temporary (or a private folder
// in /tmp), or all under one --data-dir.
//
// Every path the app names is relative to a base and confined to it: absolute paths, ".."
// and symbolic links that lead out of the base are refused. A path is taken literally, so
// "assets/close_btn.png" in the resource base is <resource>/assets/close_btn.png.
//
// Checks are made when the path is resolved; the folders are the app's own, so nobody else
// can swap a link in between. Emptying a folder does its own race-free walk and never
// follows a link.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/base_dir.h"
#include "engine/core/result.h"
#include "engine/storage/files.h"

namespace engine {

struct FolderOptions {
  std::string resourceDir;  // empty: the "assets" folder beside the program (or a parent)
  std::string dataDir;      // empty: the user's XDG folders
};

// Same signature as Stage::PathResolver.
using PathResolverFn = std::function<Result<std::string>(const std::string& path, BaseDir base)>;

// `relative` inside `root`, or an error when it is absolute, holds "..", or passes through
// a symbolic link whose target is outside `root` (or does not exist). "" and "." give the
// root itself. The answer is the lexical path root/relative (links are not replaced).
Result<std::string> confinePath(const std::string& root, const std::string& relative);

class Folders {
 public:
  // Finds or makes the four bases.
  static Result<Folders> open(const FolderOptions& options);

  const std::string& path(BaseDir base) const;
  // The app's private data folder (the parent of documents): --data-dir or
  // XDG_DATA_HOME/fennick. Logs of the stand-in services go here.
  const std::string& appData() const { return appData_; }

  Result<std::string> resolve(const std::string& relative, BaseDir base) const;
  // The entry itself: its folder is confined, the last name may be a link (to be renamed
  // or removed, never followed).
  Result<std::string> resolveEntry(const std::string& relative, BaseDir base) const;
  PathResolverFn resolver() const;

  Result<std::string> read(const std::string& relative, BaseDir base) const;
  // Whole-file write under a temporary name, then renamed over the old file.
  Status write(const std::string& relative, BaseDir base, std::string_view data) const;
  bool exists(const std::string& relative, BaseDir base) const;
  bool isDirectory(const std::string& relative, BaseDir base) const;
  // A file, a link (never its target) or an empty folder.
  Status remove(const std::string& relative, BaseDir base) const;
  // Makes `name` inside `parent` ("" for the base itself) when the parent exists. An
  // existing folder is kept as it is.
  Status createDirectory(const std::string& name, const std::string& parent, BaseDir base) const;
  Result<std::vector<DirEntry>> list(const std::string& relative, BaseDir base,
                                     bool recursive = false) const;
  // Deletes every file and link below the folder and keeps the folders. A missing folder
  // is empty already.
  Result<EmptyOutcome> empty(const std::string& relative, BaseDir base) const;
  // Deletes the temporary files interrupted writes left in documents, temporary and caches.
  // Once at start-up, before anything writes.
  int removeStaleTemporaries() const;

 private:
  Result<std::string> resolveWritable(const std::string& relative, BaseDir base) const;

  std::string resource_, documents_, temporary_, caches_, appData_;
};

}  // namespace engine
