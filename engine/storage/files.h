#pragma once
// File primitives on absolute paths (Folders applies them after confining a path).
//
//   readWholeFile(path)            the whole content, refused past a size cap
//   writeFileAtomically(path, s)   temporary name in the same folder, fsync, rename, fsync
//   AtomicFile                     the same in steps, for writers that stream (recorder,
//                                  downloads): nothing replaces the old file until commit()
//   listDirectory(path, recursive) entries sorted by path; links are listed, never entered
//   emptyDirectory(path)           deletes files and links below, keeps folders, never
//                                  follows a link (walks with openat/O_NOFOLLOW)
//   moveAside(path, ".bad")        renames to path.bad, or path.bad-2, ... never over a file
//   removeStaleTemporaries(path)   deletes what interrupted AtomicFile writes left below
//   entryExists(path)              anything at the path, a link or a FIFO too

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace engine {

inline constexpr std::size_t kMaxWholeFileBytes = 256u << 20;

// Only regular files are read; anything else (a FIFO, a device, a folder) is refused
// without waiting on it.
Result<std::string> readWholeFile(const std::string& path,
                                  std::size_t maxBytes = kMaxWholeFileBytes);

// False only when nothing at all is there; an entry that cannot be checked counts as there.
bool entryExists(const std::string& path);

// The path it was moved to. Earlier copies are kept: the first free name of
// path+suffix, path+suffix+"-2", ... is taken, and nothing is ever renamed over.
Result<std::string> moveAside(const std::string& path, std::string_view suffix);

Status writeFileAtomically(const std::string& path, std::string_view data);

class AtomicFile {
 public:
  // Makes a fresh temporary file (mode 0600) beside `finalPath`.
  static Result<AtomicFile> create(const std::string& finalPath);

  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&& other) noexcept;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // Deletes the temporary file unless it was committed.
  ~AtomicFile();

  Status append(std::string_view bytes);
  // Writes at an offset (a WAV header patched at the end of a recording).
  Status writeAt(std::uint64_t offset, std::string_view bytes);
  // Flushes to disk and renames over the final path. The object is spent afterwards.
  Status commit();
  void discard();

  const std::string& temporaryPath() const { return tmpPath_; }
  const std::string& finalPath() const { return finalPath_; }

 private:
  AtomicFile(int fd, std::string tmpPath, std::string finalPath)
      : fd_(fd), tmpPath_(std::move(tmpPath)), finalPath_(std::move(finalPath)) {}

  int fd_ = -1;
  std::string tmpPath_, finalPath_;
};

enum class EntryKind { File, Directory, Link, Other };

struct DirEntry {
  std::string path;  // relative to the listed folder, "/" between levels
  EntryKind kind = EntryKind::Other;
  bool operator==(const DirEntry&) const = default;
};

Result<std::vector<DirEntry>> listDirectory(const std::string& path, bool recursive = false);

struct EmptyOutcome {
  int removed = 0;  // files and links deleted
  int failed = 0;   // entries that could not be read or deleted (each logged)
};

Result<EmptyOutcome> emptyDirectory(const std::string& path);

// Deletes the temporary files of AtomicFile (".NAME.tmp-XXXXXX") below `path` that a
// killed process left behind; call it at start-up, before anything writes. Links are never
// followed. Gives how many were deleted.
int removeStaleTemporaries(const std::string& path);

}  // namespace engine
