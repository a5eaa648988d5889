#pragma once
// Gives memory back to the system once a burst of work is over (set-up done, a scene ended).
//
// - Freed heap: glibc keeps what was freed in its arenas, and big pictures freed in the
//   middle of the heap keep their pages resident; malloc_trim returns those pages.
// - The shader compiler's code: Mesa's software rasteriser links LLVM, whose start-up and
//   compiles touch some 50 MB of its code, idle between compiles. Those pages are clean
//   copies of the library file; dropping them costs a page fault from the page cache at the
//   next compile.

#include <cstdint>

namespace engine {

struct MemoryReleased {
  long heapKb = 0;          // resident heap given back
  long compilerCodeKb = 0;  // resident compiler code dropped
};

// Both of the above, now; a few milliseconds.
MemoryReleased releaseIdleMemory();
// How many times the process has done so (tests see when it happens).
std::uint64_t memoryReleaseCount();

}  // namespace engine
