#include "features/settings/repositories/atomic_file.h"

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

// Follows a chain of symbolic links to the entry that a write should replace,
// so that a settings file kept elsewhere through a link stays linked.
fs::path followLinks(fs::path path) {
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    fs::path target = fs::read_symlink(path, ec);
    if (ec) return path;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

void ensureFolder(const fs::path& folder) {
  if (folder.empty()) return;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return;
  fs::create_directories(folder);
  if (!fs::is_directory(folder)) fail("cannot create folder", folder, ENOTDIR);
}

// A temporary file beside the target, removed on destruction unless it was
// renamed into place.
class TempFile {
 public:
  TempFile(const fs::path& target, mode_t mode) {
    static std::atomic<unsigned> counter{0};
    const std::string prefix =
        "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 1000; ++attempt) {
      path_ = target.parent_path() / (prefix + std::to_string(counter++));
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd_ >= 0) return;
      if (errno != EEXIST) fail("cannot create temporary file", path_, errno);
    }
    fail("cannot create temporary file", path_, EEXIST);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!placed_) ::unlink(path_.c_str());
  }

  void write(const char* data, std::size_t size) {
    while (size > 0) {
      ssize_t n = ::write(fd_, data, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        fail("cannot write", path_, errno);
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
  }

  void chmod(mode_t mode) {
    if (::fchmod(fd_, mode) != 0) fail("cannot set permissions", path_, errno);
  }

  // Flushes and closes; a full disk may only show here.
  void finish() {
    if (::fsync(fd_) != 0) fail("cannot flush", path_, errno);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail("cannot close", path_, errno);
  }

  const fs::path& path() const { return path_; }
  void markPlaced() { placed_ = true; }

 private:
  fs::path path_;
  int fd_ = -1;
  bool placed_ = false;
};

// Makes a finished rename durable; a failure here loses nothing that the
// rename did not already make visible, so it is not reported.
void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void writeFileAtomically(const std::string& path, std::string_view content) {
  const fs::path target = followLinks(path);
  ensureFolder(target.parent_path());

  struct stat old {};
  const bool hadFile = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  TempFile temp(target, 0666);
  if (hadFile) temp.chmod(old.st_mode & 07777);
  temp.write(content.data(), content.size());
  temp.finish();
  if (::rename(temp.path().c_str(), target.c_str()) != 0) fail("cannot replace", target, errno);
  temp.markPlaced();
  syncFolder(target.parent_path());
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

  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) fail("cannot open", source, errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{in};

  TempFile temp(target, 0666);
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("cannot read", source, errno);
    }
    if (n == 0) break;
    temp.write(buffer, static_cast<std::size_t>(n));
  }
  temp.finish();
  if (!renameIfAbsent(temp.path().string(), destination)) return false;
  temp.markPlaced();
  syncFolder(target.parent_path());
  return true;
}

}  // namespace lumenar
