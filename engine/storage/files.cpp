/*
 * Reads, replaces, lists and clears files through POSIX calls and std::filesystem. Writing runs
 * through AtomicFile: create() opens a hidden temporary file beside the target, append() and
 * writeAt() fill it, and commit() syncs it and renames it into place; an object that ends
 * uncommitted deletes it. A killed process leaves the temporary behind, and
 * removeStaleTemporaries() recognises it by the name that create() builds, so the two must change
 * together. Both deleting walks work from open folder descriptors and stay on the device they
 * started on.
 */
#include "engine/storage/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// Call it straight after the failure: a later close or unlink can overwrite errno.
std::string errnoText() {
  return std::strerror(errno);
}

// write() may take only part of the data. If it takes 4 of 10 bytes, the view drops those 4 and
// the loop offers the other 6.
Status writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error{errnoText()};
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

// Makes the rename itself durable.
void syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Nothing is reported, because the rename has already taken effect; only its survival of a power
  // cut is in question.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

Result<std::string> readWholeFile(const std::string& path, std::size_t maxBytes) {
  // Non-blocking, so a FIFO put where a file should be cannot hang the open.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Error{"cannot open " + path + ": " + errnoText()};
  // The check is made on the open descriptor, not the path, so it describes the very file that is
  // read below.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Error{"not a regular file: " + path};
  }
  // Refuses a large file before any memory is reserved for it.
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return Error{"file too large: " + path};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::string out;
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Taken before close(), which may change errno.
      std::string err = errnoText();
      ::close(fd);
      return Error{"cannot read " + path + ": " + err};
    }
    if (n == 0) break;
    // Checked again while reading, since a file can grow after fstat or report a size smaller than
    // its content.
    if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      return Error{"file too large: " + path};
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

bool entryExists(const std::string& path) {
  struct stat st {};
  // lstat looks at the entry itself, so a dangling link counts as there. ENOTDIR means a parent is
  // not a folder, so nothing can be at the path; a refusal such as EACCES gives true.
  return ::lstat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

Result<std::string> moveAside(const std::string& path, std::string_view suffix) {
  constexpr int kMaxCopies = 1000;
  for (int n = 1; n <= kMaxCopies; ++n) {
    std::string to = path + std::string(suffix) + (n == 1 ? "" : "-" + std::to_string(n));
    // The kernel tests for the name and renames in one step, so a file that appears meanwhile is
    // not overwritten.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return to;
    if (errno == EEXIST) continue;
    if (errno != EINVAL) return Error{"cannot move " + path + " aside: " + errnoText()};
    // A file system without RENAME_NOREPLACE: a hard link never replaces either.
    if (::link(path.c_str(), to.c_str()) == 0) {
      ::unlink(path.c_str());
      // Between link and unlink the file has both names. Folders cannot be hard linked, so without
      // RENAME_NOREPLACE moving one aside ends in the error below.
      return to;
    }
    if (errno == EEXIST) continue;
    return Error{"cannot move " + path + " aside: " + errnoText()};
  }
  return Error{"cannot move " + path + " aside: too many earlier copies"};
}

Status writeFileAtomically(const std::string& path, std::string_view data) {
  auto file = AtomicFile::create(path);
  if (!file) return Error{file.error()};
  // On an early return the destructor deletes the temporary file, and the old content stays as it
  // was.
  if (auto s = file->append(data); !s) return s;
  return file->commit();
}

Result<AtomicFile> AtomicFile::create(const std::string& finalPath) {
  fs::path p(finalPath);
  std::string name = p.filename().string();
  // A path ending in "/" has an empty file name and is refused here.
  if (name.empty() || name == "." || name == "..") return Error{"not a file name: " + finalPath};
  std::string folder = p.parent_path().string();
  // A bare name such as "a.txt" has no parent part. The temporary must share the target's folder,
  // as rename() cannot cross file systems.
  if (folder.empty()) folder = ".";
  // Hidden, and short enough for NAME_MAX whatever the final name's length.
  std::string tmpl = folder + "/." + name.substr(0, 200) + ".tmp-XXXXXX";
  // mkostemp writes its six characters over the Xs in `tmpl`, which from here on holds the real
  // path.
  int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return Error{"cannot write in " + folder + ": " + errnoText()};
  return AtomicFile(fd, std::move(tmpl), finalPath);
}

AtomicFile::AtomicFile(AtomicFile&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)),
      tmpPath_(std::move(o.tmpPath_)),
      finalPath_(std::move(o.finalPath_)) {
  // A moved-from string may keep its text. Left uncleared, the old object's destructor could
  // delete the file that now belongs to the new one.
  o.tmpPath_.clear();
}

AtomicFile& AtomicFile::operator=(AtomicFile&& o) noexcept {
  if (this != &o) {
    // The file held so far was not committed, so its temporary goes before the other's is taken
    // over.
    discard();
    fd_ = std::exchange(o.fd_, -1);
    tmpPath_ = std::move(o.tmpPath_);
    finalPath_ = std::move(o.finalPath_);
    o.tmpPath_.clear();
  }
  return *this;
}

AtomicFile::~AtomicFile() {
  discard();
}

Status AtomicFile::append(std::string_view bytes) {
  if (fd_ < 0) return Error{"file already closed: " + finalPath_};
  if (auto s = writeAll(fd_, bytes); !s)
    return Error{"cannot write " + finalPath_ + ": " + s.error()};
  return {};
}

// pwrite leaves the descriptor's position alone: after 100 appended bytes, writeAt(4, ...) changes
// bytes from offset 4, and the next append still starts at 100.
Status AtomicFile::writeAt(std::uint64_t offset, std::string_view bytes) {
  if (fd_ < 0) return Error{"file already closed: " + finalPath_};
  while (!bytes.empty()) {
    ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error{"cannot write " + finalPath_ + ": " + errnoText()};
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += static_cast<std::uint64_t>(n);
  }
  return {};
}

Status AtomicFile::commit() {
  if (fd_ < 0) return Error{"file already closed: " + finalPath_};
  // The data must reach the disk before the rename; otherwise a crash could leave the final name
  // on an incomplete file.
  bool synced = ::fsync(fd_) == 0;
  std::string err = synced ? "" : errnoText();
  // The descriptor is given up even if close() fails, so that discard() does not close a number
  // that may since belong to another file.
  bool closed = ::close(std::exchange(fd_, -1)) == 0;
  if (synced && !closed) err = errnoText();
  if (!synced || !closed) {
    discard();
    return Error{"cannot write " + finalPath_ + ": " + err};
  }
  if (::rename(tmpPath_.c_str(), finalPath_.c_str()) != 0) {
    err = errnoText();
    discard();
    return Error{"cannot replace " + finalPath_ + ": " + err};
  }
  // The temporary name no longer exists; clearing it leaves the destructor nothing to delete.
  tmpPath_.clear();
  std::string folder = fs::path(finalPath_).parent_path().string();
  syncFolder(folder.empty() ? "." : folder);
  return {};
}

// Can be called repeatedly, and does nothing after a successful commit, as both members are then
// reset.
void AtomicFile::discard() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!tmpPath_.empty()) {
    ::unlink(tmpPath_.c_str());
    tmpPath_.clear();
  }
}

Result<std::vector<DirEntry>> listDirectory(const std::string& path, bool recursive) {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return Error{"not a folder: " + path};
  std::vector<DirEntry> out;
  auto add = [&](const fs::directory_entry& e) {
    std::error_code sec;
    auto st = e.symlink_status(sec);
    EntryKind kind = EntryKind::Other;
    // An entry whose status cannot be read is still listed, as Other.
    if (!sec) {
      if (fs::is_symlink(st))
        kind = EntryKind::Link;
      else if (fs::is_directory(st))
        kind = EntryKind::Directory;
      else if (fs::is_regular_file(st))
        kind = EntryKind::File;
    }
    // Listing "/a" gives "/a/b/c.txt" as "b/c.txt".
    out.push_back({e.path().lexically_relative(path).generic_string(), kind});
  };
  // Neither iterator enters a linked folder unless asked to.
  if (recursive) {
    fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec);
    // A failed increment sets `ec` and ends the loop; the partial list is then dropped for an
    // error. Folders without read permission are skipped in this recursive form only.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) add(*it);
  } else {
    fs::directory_iterator it(path, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) add(*it);
  }
  if (ec) return Error{"cannot list " + path + ": " + ec.message()};
  std::sort(out.begin(), out.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.path < b.path; });
  return out;
}

namespace {

// Bounds the recursion, and with it the folder descriptors held open, one per level. The starting
// folder is depth 0, so folders up to 64 levels below it are entered.
constexpr int kMaxEmptyDepth = 64;

// Takes ownership of `fd`. Every step is relative to an open folder, and folders are opened
// with O_NOFOLLOW, so a link swapped in during the walk is never entered.
void emptyAt(int fd, const std::string& shown, dev_t device, int depth, EmptyOutcome& out) {
  // On success the stream owns `fd`, and closedir() closes it.
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    ++out.failed;
    logLine("emptyDirectory: cannot read " + shown + ": " + errnoText());
    return;
  }
  // Names are gathered before anything is deleted, because changing a folder during readdir leaves
  // it open which entries still turn up.
  std::vector<std::string> names;
  while (dirent* e = ::readdir(dir)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(std::move(n));
  }
  int dfd = ::dirfd(dir);
  for (const auto& name : names) {
    std::string entry = shown + "/" + name;
    struct stat st {};
    // Looks at a link itself, so a link to a folder is unlinked below rather than entered.
    if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      ++out.failed;
      logLine("emptyDirectory: cannot read " + entry + ": " + errnoText());
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      // A different device number marks a mount point, whose content is left alone and counted as
      // failed.
      if (st.st_dev != device || depth >= kMaxEmptyDepth) {
        ++out.failed;
        logLine("emptyDirectory: not entering " + entry);
        continue;
      }
      int sub = ::openat(dfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub < 0) {
        ++out.failed;
        logLine("emptyDirectory: cannot open " + entry + ": " + errnoText());
        continue;
      }
      // The callee closes `sub`. The folder itself stays, and only files and links add to
      // `removed`.
      emptyAt(sub, entry, device, depth + 1, out);
    } else if (::unlinkat(dfd, name.c_str(), 0) == 0) {
      ++out.removed;
    } else {
      ++out.failed;
      logLine("emptyDirectory: cannot delete " + entry + ": " + errnoText());
    }
  }
  ::closedir(dir);
}

}  // namespace

namespace {

// ".NAME.tmp-XXXXXX" as AtomicFile::create makes it (mkostemp's six letters and digits).
bool isOurTemporaryName(std::string_view name) {
  constexpr std::string_view kMark = ".tmp-";
  // The shortest match has 13 characters, such as ".a.tmp-x9Y8z7".
  if (name.size() < 1 + 1 + kMark.size() + 6 || name[0] != '.') return false;
  std::string_view tail = name.substr(name.size() - 6);
  for (char c : tail)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  // The mark must stand right before the last six characters: in ".a.txt.tmp-Ab12Cd", 17 long, it
  // is read at offset 6.
  return name.substr(name.size() - 6 - kMark.size(), kMark.size()) == kMark;
}

// Takes ownership of `fd`; the same race-free walk as emptyAt.
int removeTemporariesAt(int fd, dev_t device, int depth) {
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return 0;
  }
  std::vector<std::string> names;
  while (dirent* e = ::readdir(dir)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(std::move(n));
  }
  // Unlike emptyAt, this walk passes over what it cannot read or delete without logging or
  // counting it.
  int removed = 0;
  int dfd = ::dirfd(dir);
  for (const auto& name : names) {
    struct stat st {};
    if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (st.st_dev != device || depth >= kMaxEmptyDepth) continue;
      int sub = ::openat(dfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub >= 0) removed += removeTemporariesAt(sub, device, depth + 1);
    } else if (S_ISREG(st.st_mode) && isOurTemporaryName(name)) {
      if (::unlinkat(dfd, name.c_str(), 0) == 0) ++removed;
    }
  }
  ::closedir(dir);
  return removed;
}

}  // namespace

int removeStaleTemporaries(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return 0;
  }
  // Files are chosen by name and type alone, so the temporary of a write still in progress would
  // go too, and its commit would fail at the rename.
  const int removed = removeTemporariesAt(fd, st.st_dev, 0);
  if (removed > 0)
    logLine("storage: removed " + std::to_string(removed) +
            " temporary files left by an interrupted write in " + path);
  return removed;
}

Result<EmptyOutcome> emptyDirectory(const std::string& path) {
  EmptyOutcome out;
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    // A missing folder counts as already empty and gives zero for both counts.
    if (errno == ENOENT) return out;
    return Error{"cannot open folder " + path + ": " + errnoText()};
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return Error{"cannot read " + path + ": " + errnoText()};
  }
  // Hands over `fd`. Trouble with single entries shows up in `failed`, not as an Error, so callers
  // need to look at that count.
  emptyAt(fd, path, st.st_dev, 0, out);
  return out;
}

}  // namespace engine
