/*
 * Opens a shared library with dlopen and looks up one required and two optional symbols, returning
 * either the function pointers or an error text.
 */
#include "embedding/app_library.h"

#include <dlfcn.h>

namespace lumenar {

AppLibrary loadAppLibrary(const std::string& path) {
  dlerror();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // Read once into a variable, since dlerror clears its message when it is read.
    const char* why = dlerror();
    return {.error = "Cannot load the application library " + path + ": " + (why ? why : "unknown error")};
  }
  void* symbol = dlsym(handle, LUMENAR_APP_ENTRY_SYMBOL);
  if (!symbol) {
    dlclose(handle);
    return {.error = "The application library " + path + " has no entry point " LUMENAR_APP_ENTRY_SYMBOL};
  }
  AppLibrary library;
  library.entry = reinterpret_cast<LumenarAppMainFunction>(symbol);
  // Null is accepted here and below.
  library.readAhead = reinterpret_cast<LumenarAppReadAheadFunction>(dlsym(handle, LUMENAR_APP_READ_AHEAD_SYMBOL));
  library.stop = reinterpret_cast<LumenarAppStopFunction>(dlsym(handle, LUMENAR_APP_STOP_SYMBOL));
  return library;
}

}  // namespace lumenar
