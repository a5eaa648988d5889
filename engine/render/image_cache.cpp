#include "engine/render/image_cache.h"

#include <sys/stat.h>

namespace engine {

namespace {

// Modification time in ns and size; false when the file is missing.
bool fileStamp(const std::string& path, std::int64_t& stamp) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  stamp = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  // Size too: two writes within the file system's time granularity still differ in most cases.
  stamp ^= static_cast<std::int64_t>(st.st_size) << 1;
  return true;
}

}  // namespace

Result<ImageCache::Entry> ImageCache::get(const std::string& path) {
  auto it = entries_.find(path);
  if (isMemoryName(path)) {
    if (it == entries_.end()) return Error{"no picture " + path};
    return it->second;
  }
  std::int64_t stamp = 0;
  if (!fileStamp(path, stamp)) {
    if (it != entries_.end()) entries_.erase(it);
    return Error{"cannot find image " + path};
  }
  if (it != entries_.end() && it->second.stamp == stamp) return it->second;
  auto pixels = loadImageFile(path);
  if (!pixels) return Error{pixels.error()};
  Entry e;
  e.natural = {static_cast<double>(pixels->width), static_cast<double>(pixels->height)};
  e.pixels = std::make_shared<const Pixels>(std::move(*pixels));
  e.stamp = stamp;
  e.version = nextVersion_++;
  entries_[path] = e;
  return e;
}

Stage::ImageProbe ImageCache::probe() {
  return [this](const std::string& path) -> Result<Size> {
    auto e = get(path);
    if (!e) return Error{e.error()};
    return e->natural;
  };
}

std::string ImageCache::addMemoryImage(Pixels pixels, Size natural) {
  std::string name = "memory:" + std::to_string(nextMemory_++);
  Entry e;
  e.natural = natural;
  e.pixels = std::make_shared<const Pixels>(std::move(pixels));
  e.version = nextVersion_++;
  entries_[name] = e;
  return name;
}

void ImageCache::dropMemoryImage(const std::string& name) {
  if (isMemoryName(name)) entries_.erase(name);
}

void ImageCache::forget(const std::string& path) {
  entries_.erase(path);
}

void ImageCache::clear() {
  entries_.clear();
}

}  // namespace engine
