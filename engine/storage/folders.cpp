/*
 * Folders::open settles the base folders once and stores them as canonical absolute paths. The
 * other methods only read those strings and build every disk path from them. Calls that look at
 * content go through resolve and confinePath. Calls that create, replace or delete one entry go
 * through resolveEntry, which confines the parent and leaves the last name unfollowed. Changes to
 * a base pass resolveWritable, which turns down the resource base. Failures travel back as Error
 * values, and the first one ends the call.
 */
#include "engine/storage/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace engine {

namespace {

// Compares whole components, so /data/ab is not within /data/a, though the string starts the same.
// A path equal to the root counts as within. Both paths must be canonical: a ".." or a trailing
// slash would upset the comparison.
bool within(const fs::path& p, const fs::path& root) {
  auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
  (void)q;
  return r == root.end();
}

std::vector<std::string> splitPath(const std::string& s) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The bound is inclusive, so "" gives one empty part and "a/" gives "a" and "". Callers have to
  // skip empty parts, which "a//b" produces as well.
  while (start <= s.size()) {
    std::size_t end = s.find('/', start);
    if (end == std::string::npos) end = s.size();
    parts.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Makes every missing level of `path` with mode 0700; existing levels are left alone.
Status makeFolders(const fs::path& path) {
  fs::path cur;
  for (const auto& part : path) {
    cur /= part;
    // EEXIST is the normal answer for the upper levels, but it also comes back when a plain file
    // holds the name. The directory check after the loop catches that for the last level.
    if (::mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST)
      return Error{"cannot make folder " + cur.string() + ": " + std::strerror(errno)};
  }
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return Error{"not a folder: " + path.string()};
  return {};
}

// A folder of the app's own: made when missing, ours, and closed to everybody else.
// `allowLink` is false where others can write beside it (/tmp).
Status makePrivateFolder(const fs::path& path, bool allowLink) {
  if (auto s = makeFolders(path); !s) return s;
  struct stat st {};
  // lstat describes the entry itself, which is the only way to notice a link here. For an allowed
  // link, stat then refills st, so that the type, owner and mode checks below judge the target and
  // not the link.
  if (::lstat(path.c_str(), &st) != 0)
    return Error{"cannot read " + path.string() + ": " + std::strerror(errno)};
  if (S_ISLNK(st.st_mode)) {
    if (!allowLink) return Error{"refusing a linked folder: " + path.string()};
    if (::stat(path.c_str(), &st) != 0) return Error{"cannot read " + path.string()};
  }
  if (!S_ISDIR(st.st_mode)) return Error{"not a folder: " + path.string()};
  if (st.st_uid != ::geteuid()) return Error{"folder belongs to someone else: " + path.string()};
  // Only the group and other bits count: 0755 & 077 is 055, so the folder is set to 0700, while
  // 0700 gives 0 and is left alone. The owner check comes first, so the mode of another user's
  // folder is never touched.
  if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0)
    return Error{"cannot make " + path.string() + " private: " + std::strerror(errno)};
  return {};
}

// XDG says relative values are to be ignored.
std::string xdgFolder(const char* var, const std::string& home, const char* fallback) {
  const char* v = std::getenv(var);
  // An unset, empty or relative value falls through to the fallback below home.
  if (v && v[0] == '/') return v;
  return home + "/" + fallback;
}

Result<std::string> privateTemporary() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string root = (tmpdir && tmpdir[0] == '/') ? tmpdir : "/tmp";
  // The user id in the name gives each user a separate folder and lets later runs find the same
  // one again: user 1000 gets /tmp/fennick-1000.
  fs::path p = fs::path(root) / ("fennick-" + std::to_string(::geteuid()));
  if (makePrivateFolder(p, false)) return p.string();
  // Somebody else holds the name: a fresh folder of our own instead.
  std::string tmpl = root + "/fennick-XXXXXX";
  // mkdtemp overwrites the six X characters in place, so tmpl holds the real name afterwards. It
  // creates the folder with mode 0700.
  if (!::mkdtemp(tmpl.data()))
    return Error{"cannot make a temporary folder in " + root + ": " + std::strerror(errno)};
  return tmpl;
}

bool usableRuntimeDir(const char* v) {
  if (!v || v[0] != '/') return false;
  struct stat st {};
  // stat follows links, so the type and owner are those of the target.
  return ::stat(v, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

Result<std::string> findResourceDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path dir = exe.parent_path();
    // Looks in the program's own folder and then in up to four parents. A program at
    // /opt/x/build/bin/app finds /opt/x/assets on the third try.
    for (int i = 0; i < 5 && !dir.empty(); ++i) {
      if (fs::is_directory(dir / "assets", ec)) return (dir / "assets").string();
      // The parent of "/" is "/" itself, so the empty test alone would not end the climb there.
      if (dir == dir.parent_path()) break;
      dir = dir.parent_path();
    }
  }
#ifdef FENNICK_DEFAULT_RESOURCE_DIR
  if (fs::is_directory(FENNICK_DEFAULT_RESOURCE_DIR, ec))
    return std::string(FENNICK_DEFAULT_RESOURCE_DIR);
#endif
  return Error{"no resource folder found (an \"assets\" folder beside the program)"};
}

Result<std::string> canonicalFolder(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::canonical(p, ec);
  if (ec || !fs::is_directory(c, ec)) return Error{"not a folder: " + p.string()};
  return c.string();
}

}  // namespace

// Walks two paths side by side: `lexical` collects the names as given and is returned, while
// `current` tracks where the links really lead. With a link a to b inside /d, "a/c" is checked at
// /d/b/c and comes back as /d/a/c.
Result<std::string> confinePath(const std::string& root, const std::string& relative) {
  // System calls stop at a NUL, so the path checked here would differ from the path opened later.
  if (relative.find('\0') != std::string::npos) return Error{"path holds a NUL byte"};
  if (!relative.empty() && relative[0] == '/') return Error{"absolute path refused: " + relative};
  std::error_code ec;
  fs::path canonRoot = fs::canonical(root, ec);
  if (ec) return Error{"base folder missing: " + root};

  fs::path lexical(root);
  fs::path current = canonRoot;
  bool missing = false;  // nothing below a missing entry can be a link
  for (const auto& part : splitPath(relative)) {
    if (part.empty() || part == ".") continue;
    // Refused even where it would stay inside, as in "a/../b", because behind a link ".." means
    // the parent of the target.
    if (part == "..") return Error{"\"..\" refused in path: " + relative};
    lexical /= part;
    // The loop goes on after a missing entry, so the remaining names are still appended and a
    // later ".." is still refused.
    if (missing) continue;
    fs::path next = current / part;
    auto st = fs::symlink_status(next, ec);
    // Tested before ec, because a missing entry sets ec too and must not be reported as a read
    // error.
    if (st.type() == fs::file_type::not_found) {
      missing = true;
      continue;
    }
    if (ec) return Error{"cannot read " + next.string() + ": " + ec.message()};
    if (fs::is_symlink(st)) {
      fs::path target = fs::canonical(next, ec);
      if (ec) return Error{"link leads nowhere in path: " + relative};
      if (!within(target, canonRoot))
        return Error{"link leads out of its folder in path: " + relative};
      // Later parts are looked up below the target, as the system would do it.
      current = target;
    } else {
      current = next;
    }
  }
  return lexical.string();
}

Result<Folders> Folders::open(const FolderOptions& options) {
  Folders f;
  std::error_code ec;
  if (options.resourceDir.empty()) {
    auto found = findResourceDir();
    if (!found) return Error{found.error()};
    auto c = canonicalFolder(*found);
    if (!c) return Error{c.error()};
    f.resource_ = *c;
  } else {
    auto c = canonicalFolder(fs::absolute(options.resourceDir, ec));
    if (!c) return Error{"resource folder: " + c.error()};
    f.resource_ = *c;
  }

  fs::path documents, temporary, caches, appData;
  if (!options.dataDir.empty()) {
    // Normalising removes "." and ".." first, so that "data/../store" does not create a stray
    // "data" folder on the way.
    fs::path base = fs::absolute(options.dataDir, ec).lexically_normal();
    // The base only has to exist: a folder already there keeps its mode, and the three folders
    // below it are the ones closed to others.
    if (auto s = makeFolders(base); !s) return Error{s.error()};
    appData = base;
    documents = base / "documents";
    temporary = base / "temporary";
    caches = base / "caches";
    for (const auto& p : {documents, temporary, caches})
      if (auto s = makePrivateFolder(p, true); !s) return Error{s.error()};
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return Error{"HOME is not set; give a data folder instead"};
    fs::path dataHome = xdgFolder("XDG_DATA_HOME", home, ".local/share");
    fs::path cacheHome = xdgFolder("XDG_CACHE_HOME", home, ".cache");
    appData = dataHome / "fennick";
    documents = appData / "documents";
    caches = cacheHome / "fennick" / "caches";
    // Parents come before children and are listed themselves, because makeFolders leaves an
    // existing level as it is and would not tighten an old "fennick" folder.
    for (const auto& p : {appData, documents, cacheHome / "fennick", caches})
      if (auto s = makePrivateFolder(p, true); !s) return Error{s.error()};
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (usableRuntimeDir(runtime)) {
      temporary = fs::path(runtime) / "fennick" / "temporary";
      for (const auto& p : {fs::path(runtime) / "fennick", temporary})
        if (auto s = makePrivateFolder(p, true); !s) return Error{s.error()};
    } else {
      auto t = privateTemporary();
      if (!t) return Error{t.error()};
      temporary = *t;
    }
  }
  for (auto [src, dst] :
       {std::pair{&documents, &f.documents_}, std::pair{&temporary, &f.temporary_},
        std::pair{&caches, &f.caches_}, std::pair{&appData, &f.appData_}}) {
    // This has to wait until all folders exist, as canonical fails on a missing path.
    auto c = canonicalFolder(*src);
    if (!c) return Error{c.error()};
    *dst = *c;
  }
  return f;
}

const std::string& Folders::path(BaseDir base) const {
  switch (base) {
    case BaseDir::Resource:
      return resource_;
    case BaseDir::Documents:
      return documents_;
    case BaseDir::Temporary:
      return temporary_;
    case BaseDir::Caches:
      return caches_;
  }
  // Reached only for a value that has no case above.
  return documents_;
}

Result<std::string> Folders::resolve(const std::string& relative, BaseDir base) const {
  return confinePath(path(base), relative);
}

PathResolverFn Folders::resolver() const {
  // Captures a copy of the whole object, so the function stays usable after this Folders is gone.
  return [self = *this](const std::string& p, BaseDir base) { return self.resolve(p, base); };
}

Result<std::string> Folders::resolveWritable(const std::string& relative, BaseDir base) const {
  if (base == BaseDir::Resource) return Error{"the resource folder is read-only"};
  return resolve(relative, base);
}

Result<std::string> Folders::resolveEntry(const std::string& relative, BaseDir base) const {
  // The folder is confined; the last name itself may be a link, which is replaced or
  // removed, never followed.
  if (relative.find('\0') != std::string::npos) return Error{"path holds a NUL byte"};
  // A trailing slash would make the system follow a link in last place, so "link/" is cut to
  // "link".
  std::string trimmed = relative;
  while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
  std::size_t slash = trimmed.rfind('/');
  std::string parent = slash == std::string::npos ? "" : trimmed.substr(0, slash);
  std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
  // "" and "/" end up with an empty name here, so the base folder itself can't be replaced or
  // deleted through this path.
  if (name.empty() || name == "." || name == "..") return Error{"not a file name: " + relative};
  // Needed although confinePath has the same check: "/x" splits into parent "" and name "x", and
  // the parent alone would pass.
  if (!relative.empty() && relative[0] == '/') return Error{"absolute path refused: " + relative};
  auto folder = resolveWritable(parent, base);
  if (!folder) return folder;
  return *folder + "/" + name;
}

Result<std::string> Folders::read(const std::string& relative, BaseDir base) const {
  auto p = resolve(relative, base);
  if (!p) return p;
  return readWholeFile(*p);
}

Status Folders::write(const std::string& relative, BaseDir base, std::string_view data) const {
  auto p = resolveEntry(relative, base);
  if (!p) return Error{p.error()};
  return writeFileAtomically(*p, data);
}

int Folders::removeStaleTemporaries() const {
  int removed = 0;
  // The engine:: prefix in the loop is required, as the plain name would find this member and not
  // the free function.
  for (const std::string* folder : {&documents_, &temporary_, &caches_})
    removed += engine::removeStaleTemporaries(*folder);
  return removed;
}

// False covers a refused path as well as a missing one, so it does not prove that the name is free
// to use.
bool Folders::exists(const std::string& relative, BaseDir base) const {
  auto p = resolve(relative, base);
  return p && ::access(p->c_str(), F_OK) == 0;
}

bool Folders::isDirectory(const std::string& relative, BaseDir base) const {
  auto p = resolve(relative, base);
  std::error_code ec;
  return p && fs::is_directory(*p, ec);
}

Status Folders::remove(const std::string& relative, BaseDir base) const {
  auto p = resolveEntry(relative, base);
  if (!p) return Error{p.error()};
  // The C function unlinks files and links and removes a folder only when it is empty.
  if (::remove(p->c_str()) != 0)
    return Error{"cannot delete " + relative + ": " + std::strerror(errno)};
  return {};
}

Status Folders::createDirectory(const std::string& name, const std::string& parent,
                                BaseDir base) const {
  std::string rel = parent.empty() ? name : parent + "/" + name;
  auto p = resolveEntry(rel, base);
  if (!p) return Error{p.error()};
  if (::mkdir(p->c_str(), 0700) == 0) return {};
  // Saved at once, because the directory check below can overwrite errno.
  int err = errno;
  std::error_code ec;
  if (err == EEXIST && fs::is_directory(*p, ec)) return {};
  return Error{"cannot make folder " + rel + ": " + std::strerror(err)};
}

Result<std::vector<DirEntry>> Folders::list(const std::string& relative, BaseDir base,
                                            bool recursive) const {
  auto p = resolve(relative, base);
  if (!p) return Error{p.error()};
  return listDirectory(*p, recursive);
}

Result<EmptyOutcome> Folders::empty(const std::string& relative, BaseDir base) const {
  // Uses resolveWritable and not resolveEntry, so that "" can name the base folder itself.
  auto p = resolveWritable(relative, base);
  if (!p) return Error{p.error()};
  return emptyDirectory(*p);
}

}  // namespace engine
