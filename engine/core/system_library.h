#pragma once
// A library of the system's opened while the program runs instead of linked into it, for
// libraries (and their own dependencies) that nothing on the way to the first frame needs:
// linked, they join the process's global symbol scope at start, so the process takes longer
// to reach main and every later symbol lookup (the GL driver's, when it loads) scans them.
// Opened with RTLD_LOCAL, they stay out of everyone else's lookups.

#include <string>

#include "engine/core/result.h"

namespace engine {

// Opens `soname` from the system's library paths (a name with a slash is refused: it would
// be taken as a path). What opens stays open for the rest of the process.
Result<void*> openSystemLibrary(const char* soname);

// Looks `name` up in `handle` into `slot`; false when it is missing (the reason is then in
// dlErrorText()).
bool resolveSymbol(void* handle, const char* name, void*& slot);
template <class F>
bool resolveFunction(void* handle, const char* name, F& slot) {
  void* p = nullptr;
  const bool found = resolveSymbol(handle, name, p);
  slot = reinterpret_cast<F>(p);
  return found;
}

// The loader's last error, or "unknown reason".
std::string dlErrorText();

}  // namespace engine
