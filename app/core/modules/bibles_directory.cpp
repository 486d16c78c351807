/*
 * Scans one folder level and stops at the first match; a folder that cannot be read ends the scan
 * with false.
 */
#include "core/modules/bibles_directory.h"

#include <string>

namespace lumenar {

bool biblesDirectoryHasAnyOrmax(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return false;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->path().filename().string().ends_with(".ormax")) continue;
    // Separate from `error`, so an entry whose status cannot be read is skipped and the scan goes
    // on.
    std::error_code statusError;
    if (it->symlink_status(statusError).type() == fs::file_type::regular && !statusError) return true;
  }
  return false;
}

}  // namespace lumenar
