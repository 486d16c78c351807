/*
 * Swaps files by renames, with the backup's presence as the record of an unfinished swap. A
 * replacement settles a leftover backup, moves the old file aside, moves the new one in and
 * deletes the backup; the folder pass settles leftovers by the same rule.
 */
#include "core/modules/installed_file_replace.h"

#include <string>
#include <vector>

namespace lumenar {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBackupSuffix = ".replacing";

// The status is that of the path itself, so a link whose target is gone still counts as standing
// there.
bool standsThere(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Puts an interrupted replacement right: the backup goes back when the
// target is missing, and goes away when the target is in place.
void settleBackup(const fs::path& backup, const fs::path& target) {
  if (!standsThere(target)) {
    fs::rename(backup, target);
  } else {
    fs::remove(backup);
  }
}

}  // namespace

fs::path replacementBackupPath(const fs::path& target) {
  fs::path backup = target;
  backup += std::string(kBackupSuffix);
  return backup;
}

void replaceInstalledFile(const fs::path& staged, const fs::path& target) {
  const fs::path backup = replacementBackupPath(target);
  // Must come before the next rename: with the target missing, the leftover backup may be the only
  // copy of the old file.
  if (standsThere(backup)) settleBackup(backup, target);
  if (standsThere(target)) fs::rename(target, backup);
  try {
    fs::rename(staged, target);
  } catch (...) {
    if (!standsThere(target) && standsThere(backup)) {
      // The error code keeps a failed restore from throwing, so the caller gets the original
      // error.
      std::error_code ignored;
      fs::rename(backup, target, ignored);
    }
    throw;
  }
  if (standsThere(backup)) fs::remove(backup);
}

void recoverInterruptedReplacements(const fs::path& folder) {
  std::error_code error;
  // Collected first, because renaming and deleting during the iteration could change what it
  // visits.
  std::vector<fs::path> backups;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.ends_with(std::string(".ormax") + std::string(kBackupSuffix))) continue;
    std::error_code statusError;
    if (it->symlink_status(statusError).type() != fs::file_type::regular) continue;
    backups.push_back(it->path());
  }
  for (const fs::path& backup : backups) {
    fs::path target = backup;
    // Drops only the last extension: "a.ormax.replacing" becomes "a.ormax".
    target.replace_extension();
    try {
      settleBackup(backup, target);
    } catch (const fs::filesystem_error&) {
    }
  }
}

}  // namespace lumenar
