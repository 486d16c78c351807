#include "features/settings/repositories/atomic_file.h"

#include "core/ormax/file_bytes.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace lumenar {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
  throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

void ensureFolder(const fs::path& folder) {
  if (folder.empty()) return;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return;
  fs::create_directories(folder);
  if (!fs::is_directory(folder)) fail("cannot create folder", folder, ENOTDIR);
}

}  // namespace

void writeFileAtomically(const std::string& path, std::string_view content) {
  std::error_code ec;
  fs::path target(path);
  if (fs::is_symlink(fs::symlink_status(target, ec))) target = fs::weakly_canonical(target, ec);
  ensureFolder(target.parent_path());
  writeFileBytesAtomically(path, content);
}

bool renameIfAbsent(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) fail("cannot rename", from, errno);
  // Some file systems (FUSE drives among them) do not know the no-replace
  // flag; a single-instance program can check first without a race that
  // matters.
  std::error_code ec;
  if (fs::exists(fs::symlink_status(to, ec))) return false;
  if (::rename(from.c_str(), to.c_str()) != 0) fail("cannot rename", from, errno);
  return true;
}

bool copyFileIfAbsent(const std::string& source, const std::string& destination) {
  const fs::path target(destination);
  std::error_code ec;
  if (fs::exists(fs::symlink_status(target, ec))) return false;
  ensureFolder(target.parent_path());

  // Only regular files are copied: a folder or a device in the factory
  // content folder is not content.
  if (!fs::is_regular_file(fs::path(source), ec)) fail("cannot copy", source, ec ? ec.value() : EINVAL);
  return writeFileBytesIfAbsent(target, readFileBytes(source));
}

}  // namespace lumenar
