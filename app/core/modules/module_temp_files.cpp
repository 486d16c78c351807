#include "core/modules/module_temp_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace lumenar {

namespace {

struct TempNameForm {
  std::string_view head;
  std::string_view tail;
};

constexpr TempNameForm kTempNameForms[] = {{"module-download-", ".gz"}, {"module-install-", ".ormax"}};

// An install tries this many names before it gives up.
constexpr int kCreateAttempts = 100;

[[noreturn]] void throwErrno(const char* what, const std::string& path, int error) {
  throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the file when it is a regular one that nobody holds locked and
// the name still leads to it once the lock is ours.
bool removeIfUnowned(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool removed = false;
  struct stat opened {};
  struct stat named {};
  // A file system without locks fails the lock too: its files stay.
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::lstat(path.c_str(), &named) == 0 && sameFile(opened, named)) {
    removed = ::unlink(path.c_str()) == 0;
  }
  ::close(fd);
  return removed;
}

}  // namespace

bool isModuleTempFileName(std::string_view name) {
  for (const TempNameForm& form : kTempNameForms) {
    if (name.size() > form.head.size() + form.tail.size() && name.starts_with(form.head) && name.ends_with(form.tail)) {
      return true;
    }
  }
  return false;
}

OwnedModuleTempFile::~OwnedModuleTempFile() { release(); }

void OwnedModuleTempFile::remove() const {
  ::unlink(path_.c_str());
  release();
}

void OwnedModuleTempFile::release() const {
  const int fd = lockFd_.exchange(-1);
  if (fd >= 0) ::close(fd);
}

std::shared_ptr<const OwnedModuleTempFile> createModuleTempFile(const std::string& folder, const std::string& head,
                                                                std::int64_t t, const std::string& tail, mode_t mode) {
  std::string pattern;
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    pattern = folder + "/" + head + std::to_string(t) + "-XXXXXX" + tail;
    const int created = ::mkostemps(pattern.data(), static_cast<int>(tail.size()), O_CLOEXEC);
    if (created < 0) throwErrno("cannot create a temporary module file", pattern, errno);
    // mkostemps makes the file private; an installed module is read like
    // any other document of the data folder.
    int error = ::fchmod(created, mode) != 0 ? errno : 0;
    // Close-on-exec, so that no program this one starts keeps the lock.
    const int fd = error == 0 ? ::open(pattern.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (error == 0 && fd < 0) error = errno;
    ::close(created);
    if (error == ENOENT) continue;
    if (error != 0) {
      ::unlink(pattern.c_str());
      throwErrno("cannot prepare a temporary module file", pattern, error);
    }
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat status {};
    // A sweep that came before the lock was taken removed the file: another
    // name then.
    if (::fstat(fd, &status) == 0 && status.st_nlink == 0) {
      ::close(fd);
      continue;
    }
    return std::make_shared<const OwnedModuleTempFile>(pattern, fd);
  }
  throwErrno("cannot create a temporary module file", pattern, EEXIST);
}

std::vector<std::string> removeLeftoverModuleTempFiles(const std::filesystem::path& folder) {
  std::vector<std::string> removed;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (isModuleTempFileName(name) && removeIfUnowned(it->path())) removed.push_back(name);
  }
  return removed;
}

}  // namespace lumenar
