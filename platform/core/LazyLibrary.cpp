/*
 * Opens shared libraries and looks up their symbols, recording a failed open for the loader.
 */
#include "platform/core/LazyLibrary.h"

#include <dlfcn.h>

namespace fp {

void* SymbolLoader::open(const std::string& file) {
  if (failed()) return nullptr;
  void* handle = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    // Reading dlerror clears it, so its result is kept.
    const char* why = dlerror();
    fail("cannot load " + what_ + " " + file + ": " + (why ? why : "unknown error"));
  }
  return handle;
}

void* SymbolLoader::symbol(void* handle, const char* name) { return handle ? dlsym(handle, name) : nullptr; }

}  // namespace fp
