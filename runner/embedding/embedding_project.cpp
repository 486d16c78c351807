/*
 * Joins the bundle's paths as plain strings, without checking that they exist, and finds the
 * executable's folder through /proc.
 */
#include "embedding/embedding_project.h"

#include <unistd.h>

#include <climits>

#include "platform/bundle_layout.h"

namespace lumenar {

EmbeddingProject EmbeddingProject::forBundle(const std::string& bundleDir, std::vector<std::string> arguments) {
  return EmbeddingProject{bundleDir, bundleDir + "/lib/libapp.so", programResourceFolder(bundleDir) + "/data",
                          std::move(arguments)};
}

std::optional<std::string> executableDir() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink cuts a long target silently, so a result that fills the buffer counts as a failure.
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return std::nullopt;
  std::string path(buffer, static_cast<std::size_t>(n));
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  // For "/app" the slash is at 0.
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace lumenar
