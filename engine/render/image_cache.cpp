/*
 * Keeps decoded pictures in entries_, checking a file's stamp against the disk on each get() so
 * that rewritten files are decoded afresh. A miss flows through takeOffer(), which uses a result
 * left by offer() or runs the decoder, and the new entry then replaces the old one before trim()
 * enforces the byte budget. bytes_ must equal the summed pixel sizes of entries_, so code that
 * adds or removes an entry has to adjust it too. probe() answers from file headers with a table of
 * its own and falls back to get(). Nothing here takes a lock.
 */
#include "engine/render/image_cache.h"

#include <sys/stat.h>

#include "engine/render/image_size.h"

namespace engine {

namespace {

// Modification time in ns, mixed with the size and the file's inode; false when the file
// is missing.
bool fileStamp(const std::string& path, std::int64_t& stamp) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  // Seconds and nanoseconds join in one number: 2 s and 5 ns give 2000000005. The mixing below
  // means stamps can only be compared for equality, not for which is newer.
  stamp = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  // Two writes within the file system's time granularity still differ when sizes do, or
  // when the second replaced the file (atomic writes make a new one).
  stamp ^= static_cast<std::int64_t>(st.st_size) << 1;
  stamp ^= static_cast<std::int64_t>(st.st_ino) << 40;
  return true;
}

std::size_t sizeOf(const ImageCache::Entry& e) {
  return e.pixels ? e.pixels->rgba.size() : 0;
}

}  // namespace

Result<ImageCache::Entry> ImageCache::get(const std::string& path) {
  auto it = entries_.find(path);
  if (isMemoryName(path)) {
    if (it == entries_.end()) return Error{"no picture " + path};
    it->second.lastUse = ++useCounter_;
    return it->second.entry;
  }
  std::int64_t stamp = 0;
  // A file that has vanished also loses its entry, so its old pixels stop counting against the
  // budget.
  if (!fileStamp(path, stamp)) {
    if (it != entries_.end()) forget(path);
    return Error{"cannot find image " + path};
  }
  if (it != entries_.end() && it->second.entry.stamp == stamp) {
    it->second.lastUse = ++useCounter_;
    return it->second.entry;
  }
  Result<Pixels> pixels = takeOffer(path, stamp);
  // A failed decode stores nothing, so the next get() tries again.
  if (!pixels) return Error{pixels.error()};
  Entry e;
  e.natural = {static_cast<double>(pixels->width), static_cast<double>(pixels->height)};
  e.pixels = std::make_shared<const Pixels>(std::move(*pixels));
  e.stamp = stamp;
  e.version = nextVersion_++;
  // Must come after takeOffer(), because forget() erases the path's offer as well. It also
  // subtracts the old entry's bytes before the new ones are added.
  forget(path);
  bytes_ += sizeOf(e);
  entries_[path] = Slot{e, ++useCounter_};
  // The slot just stored carries the current useCounter_, which trim() refuses to evict, so the
  // picture returned is still cached.
  trim();
  return e;
}

Result<Pixels> ImageCache::takeOffer(const std::string& path, std::int64_t stamp) {
  auto it = offers_.find(path);
  if (it == offers_.end()) return decoder_(path);
  Offer offer = std::move(it->second);
  // The offer is removed before its stamp is checked, so a stale one is freed too and none is used
  // twice.
  offers_.erase(it);
  if (offer.stamp != stamp) return decoder_(path);
  return std::move(offer.decoded);
}

void ImageCache::offer(const std::string& path, std::int64_t stamp, Result<Pixels> decoded) {
  if (isMemoryName(path)) return;
  offers_.insert_or_assign(path, Offer{stamp, std::move(decoded)});
}

bool ImageCache::holds(const std::string& path, std::int64_t stamp) const {
  auto it = entries_.find(path);
  return it != entries_.end() && it->second.entry.stamp == stamp;
}

// Memory pictures count in bytes_ but are passed over here, so large ones can push out every file
// except the one used last. Each round scans all entries for the smallest lastUse.
void ImageCache::trim() {
  while (bytes_ > budget_) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (!isMemoryName(it->first) &&
          (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse))
        oldest = it;
    // Keep the newest picture even when it alone is over the budget.
    if (oldest == entries_.end() || oldest->second.lastUse == useCounter_) break;
    bytes_ -= sizeOf(oldest->second.entry);
    entries_.erase(oldest);
  }
}

std::optional<std::int64_t> ImageCache::stamp(const std::string& path) const {
  if (isMemoryName(path)) {
    if (!entries_.count(path)) return std::nullopt;
    // Matches the default stamp of an Entry, which addMemoryImage() leaves unset.
    return 0;
  }
  std::int64_t s = 0;
  if (!fileStamp(path, s)) return std::nullopt;
  return s;
}

Stage::ImageProbe ImageCache::probe() {
  // The returned function holds a plain pointer to this cache, so the cache must outlive it.
  return [this](const std::string& path) -> Result<Size> {
    std::int64_t stamp = 0;
    if (!isMemoryName(path) && fileStamp(path, stamp)) {
      if (auto it = sizes_.find(path); it != sizes_.end() && it->second.stamp == stamp)
        return it->second.size;
      if (auto size = imageSizeFromHeader(path)) {
        // Bounds the table by emptying it whole; a lost size costs only another header read.
        if (sizes_.size() > 4096) sizes_.clear();
        sizes_[path] = Probed{*size, stamp};
        return *size;
      }
    }
    // Reached by memory pictures, missing files and files whose header gives no size; here
    // learning the size may mean a full decode.
    auto e = get(path);
    if (!e) return Error{e.error()};
    return e->natural;
  };
}

// No trim() here: the bytes are counted at once, but files are evicted only at the next decode in
// get().
std::string ImageCache::addMemoryImage(Pixels pixels, Size natural) {
  std::string name = "memory:" + std::to_string(nextMemory_++);
  Entry e;
  e.natural = natural;
  e.pixels = std::make_shared<const Pixels>(std::move(pixels));
  e.version = nextVersion_++;
  bytes_ += sizeOf(e);
  entries_[name] = Slot{e, ++useCounter_};
  return name;
}

void ImageCache::dropMemoryImage(const std::string& name) {
  if (isMemoryName(name)) forget(name);
}

void ImageCache::forget(const std::string& path) {
  sizes_.erase(path);
  offers_.erase(path);
  auto it = entries_.find(path);
  if (it == entries_.end()) return;
  bytes_ -= sizeOf(it->second.entry);
  entries_.erase(it);
}

// The counters keep running, so versions and memory names handed out earlier are not reused for
// new pictures.
void ImageCache::clear() {
  entries_.clear();
  offers_.clear();
  sizes_.clear();
  bytes_ = 0;
}

}  // namespace engine
