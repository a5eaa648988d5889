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

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace engine {

inline constexpr std::size_t kMaxWholeFileBytes = 256u << 20;

Result<std::string> readWholeFile(const std::string& path,
                                  std::size_t maxBytes = kMaxWholeFileBytes);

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

}  // namespace engine
