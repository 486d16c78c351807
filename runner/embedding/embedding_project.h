#pragma once

// Where the application library and its assets lie in the program's bundle,
// and the arguments the library receives.

#include <optional>
#include <string>
#include <vector>

namespace lumenar {

struct EmbeddingProject {
  std::string bundleDir;
  std::string libraryPath;  // lib/libapp.so beside the executable
  std::string dataDir;      // data/ in the resource folder (platform/bundle_layout.h)
  std::vector<std::string> arguments;

  // The default places in the bundle rooted at bundleDir.
  static EmbeddingProject forBundle(const std::string& bundleDir, std::vector<std::string> arguments);
};

// The folder of the running executable (the link /proc/self/exe), or none.
std::optional<std::string> executableDir();

}  // namespace lumenar
