/*
 * Wraps the dynamic loader so that a failed open becomes an error message and a failed lookup
 * becomes false.
 */
#include "engine/core/system_library.h"

#include <dlfcn.h>

#include <cstring>

namespace engine {

std::string dlErrorText() {
  // Reading the message also clears it, so a second call in a row gives "unknown reason".
  const char* e = ::dlerror();
  return e ? e : "unknown reason";
}

Result<void*> openSystemLibrary(const char* soname) {
  if (std::strchr(soname, '/'))
    return Error{std::string("Cannot load ") + soname + ": not a library name"};
  void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return Error{std::string("Cannot load ") + soname + ": " + dlErrorText()};
  return handle;
}

// Clears any older error first, so dlErrorText() afterwards speaks of this lookup.
bool resolveSymbol(void* handle, const char* name, void*& slot) {
  ::dlerror();
  slot = ::dlsym(handle, name);
  return slot != nullptr;
}

}  // namespace engine
