/*
 * Finds the resource folder by probing the disk on each call, with nothing cached.
 */
#include "platform/bundle_layout.h"

#include <filesystem>
#include <system_error>

namespace lumenar {

namespace fs = std::filesystem;

namespace {

bool holdsContent(const fs::path& folder) {
  // The error code overload does not throw: a folder that is missing or cannot be examined counts
  // as having no content.
  std::error_code ec;
  return fs::is_directory(folder / "content", ec);
}

std::string normal(const fs::path& folder) {
  std::string text = folder.lexically_normal().string();
  // Normalising keeps a trailing slash, so "/opt/app/" becomes "/opt/app" here, while the root "/"
  // stays whole.
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

std::string programResourceFolder(const std::string& programFolder, const std::string& installedPath) {
  const fs::path program(programFolder);
  if (holdsContent(program)) return normal(program);
  const fs::path installed = program / installedPath;
  if (holdsContent(installed)) return normal(installed);
  return normal(program);
}

std::string programResourceFolder(const std::string& programFolder) {
  return programResourceFolder(programFolder, LUMENAR_INSTALLED_RESOURCES);
}

}  // namespace lumenar
