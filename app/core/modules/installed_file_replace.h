#pragma once

// Moving a module into the bibles folder so that the installed file is never
// half-written: the old file waits beside it as "<name>.replacing" until the
// new one has taken its name. A crash in between leaves that backup, which
// the next replacement of the target, or the next scan, puts right.

#include <filesystem>

namespace lumenar {

// Renames `staged` to `target`, keeping the old target as the backup until
// the rename has succeeded; a failed rename brings the old file back. Both
// must lie on one file system. Throws std::filesystem::filesystem_error.
void replaceInstalledFile(const std::filesystem::path& staged, const std::filesystem::path& target);

// The backup of a target: its path followed by ".replacing".
std::filesystem::path replacementBackupPath(const std::filesystem::path& target);

// For every "<name>.ormax.replacing" directly in the folder: renamed back to
// "<name>.ormax" when that is missing (the crash came before the new file
// arrived), else deleted (the new file is in place). A missing folder is
// left alone; failures are ignored, the next scan tries again.
void recoverInterruptedReplacements(const std::filesystem::path& folder);

}  // namespace lumenar
