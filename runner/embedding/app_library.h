#pragma once

// Loads the application library and finds its one entry point.

#include <string>

#include "platform/lumenar_embedding.h"

namespace lumenar {

struct AppLibrary {
  LumenarAppMainFunction entry = nullptr;
  // None when the library does not read ahead.
  LumenarAppReadAheadFunction readAhead = nullptr;
  // None when the library starts no threads of its own.
  LumenarAppStopFunction stop = nullptr;
  // Empty when the entry was found; else why not, for the user.
  std::string error;
};

// Opens the library with its symbols kept local (it brings its own copies of
// our static code) and resolved at once, so that a missing symbol shows here
// rather than at some later call. The library stays loaded until the process
// ends.
AppLibrary loadAppLibrary(const std::string& path);

}  // namespace lumenar
