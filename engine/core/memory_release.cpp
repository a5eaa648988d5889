#include "engine/core/memory_release.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

std::atomic<std::uint64_t> releases{0};

long residentKb() {
  std::ifstream in("/proc/self/statm");
  long size = 0, resident = 0;
  in >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A debugger's breakpoints are written into code pages; dropping those would lose them.
bool traced() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("TracerPid:", 0) == 0) return std::stol(line.substr(10)) != 0;
  return false;
}

// The executable mappings of the compiler's library. (/proc/self/maps, not smaps: smaps
// walks every page table and costs ten times as much.)
std::vector<std::pair<unsigned long, unsigned long>> compilerCode() {
  std::vector<std::pair<unsigned long, unsigned long>> out;
  std::ifstream in("/proc/self/maps");
  std::string line;
  while (std::getline(in, line)) {
    // "start-end perms offset dev inode path"
    std::istringstream fields(line);
    std::string range, perms, offset, dev, inode, path;
    fields >> range >> perms >> offset >> dev >> inode >> path;
    if (perms.size() < 4 || perms[2] != 'x' || perms[3] != 'p') continue;
    if (path.find("/libLLVM") == std::string::npos) continue;
    unsigned long start = 0, end = 0;
    if (std::sscanf(range.c_str(), "%lx-%lx", &start, &end) == 2 && end > start)
      out.emplace_back(start, end);
  }
  return out;
}

}  // namespace

MemoryReleased releaseIdleMemory() {
  ++releases;
  MemoryReleased released;
  const long before = residentKb();
  malloc_trim(0);
  const long trimmed = residentKb();
  released.heapKb = std::max(0L, before - trimmed);
  if (traced()) return released;
  // Code pages are never written, so each is the file's own and comes back from the page
  // cache when it runs again.
  for (const auto& [start, end] : compilerCode())
    madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
  released.compilerCodeKb = std::max(0L, trimmed - residentKb());
  return released;
}

std::uint64_t memoryReleaseCount() {
  return releases;
}

}  // namespace engine
