#include "core/ormax/file_bytes.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include "core/base/background_threads.h"
#include "core/base/prefault.h"
#include "core/ormax/temporary_files.h"

namespace lumenar {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void throwErrno(const char* what, const fs::path& path, int err) {
  throw fs::filesystem_error(what, path, std::error_code(err, std::generic_category()));
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now, so that a failing close is seen.
  int release() {
    const int r = ::close(fd_);
    fd_ = -1;
    return r;
  }

 private:
  int fd_;
};

fs::path resolveLinks(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_symlink(path, ec)) return path;
  const fs::path resolved = fs::weakly_canonical(path, ec);
  return ec ? path : resolved;
}

std::atomic<unsigned long> tempCounter{0};

}  // namespace

namespace {

// Reads to the end of the file, or fails once more than `maxBytes` came. A
// cancellable read gives up when the program quits, which then need not wait
// for the rest of a huge document.
std::string readOpenFile(int fd, const fs::path& path, const struct stat& st, std::size_t maxBytes,
                         bool cancellable) {
  std::string out;
  if (st.st_size > 0) {
    out.reserve(static_cast<std::size_t>(st.st_size));
    prefaultForWriting(out.data(), out.capacity());
  }
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      throwErrno("Cannot read file", path, errno);
    }
    if (n == 0) break;
    if (static_cast<std::size_t>(n) > maxBytes - out.size()) throwErrno("File too large", path, EFBIG);
    if (cancellable && backgroundThreads().stopRequested()) throwErrno("Cannot read file", path, ECANCELED);
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

}  // namespace

std::string readFileBytes(const fs::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) throwErrno("Cannot open file", path, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) st.st_size = 0;
  return readOpenFile(fd.get(), path, st, std::string().max_size(), false);
}

std::string readRegularFileBytes(const fs::path& path, std::size_t maxBytes) {
  // Without O_NONBLOCK, opening a pipe would wait for a writer.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) throwErrno("Cannot open file", path, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) throwErrno("Cannot read file", path, errno);
  if (!S_ISREG(st.st_mode)) throwErrno("Not a regular file", path, EINVAL);
  if (st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) > maxBytes) throwErrno("File too large", path, EFBIG);
  return readOpenFile(fd.get(), path, st, maxBytes, true);
}

namespace {

// Writes the bytes to a new temporary file beside `path` and flushes them to
// disk; returns its name. Nothing is left behind when this throws.
fs::path writeTemporarySibling(const fs::path& path, std::string_view bytes) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // What writes killed in their middle left here goes first.
  removeLeftoverTemporaryFiles(folder);
  fs::path temp;
  int raw = -1;
  for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
    temp = folder / temporarySiblingName(path.filename().string(), ::getpid(), tempCounter.fetch_add(1));
    raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (raw < 0 && errno != EEXIST) throwErrno("Cannot create file", path, errno);
  }
  if (raw < 0) throwErrno("Cannot create file", path, EEXIST);
  Fd fd(raw);
  const auto fail = [&](const char* what, int err) {
    ::unlink(temp.c_str());
    throwErrno(what, path, err);
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd.get(), st.st_mode & 07777);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("Cannot write file", errno);
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd.get()) != 0) fail("Cannot write file", errno);
  if (fd.release() != 0) fail("Cannot write file", errno);
  return temp;
}

// Makes a finished rename durable; a failure here loses nothing the rename
// did not already make visible, so it is not reported.
void syncFolderOf(const fs::path& path) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace

void writeFileBytesAtomically(const fs::path& requested, std::string_view bytes) {
  const fs::path path = resolveLinks(requested);
  const fs::path temp = writeTemporarySibling(path, bytes);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    throwErrno("Cannot replace file", path, err);
  }
  syncFolderOf(path);
}

bool writeFileBytesIfAbsent(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(path, ec))) return false;
  const fs::path temp = writeTemporarySibling(path, bytes);
  bool placed = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0;
  int err = placed ? 0 : errno;
  if (!placed && (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP)) {
    // Some file systems (FUSE drives among them) do not know the no-replace
    // flag; one program instance can check first without a race that matters.
    if (!fs::exists(fs::symlink_status(path, ec))) {
      placed = ::rename(temp.c_str(), path.c_str()) == 0;
      err = placed ? 0 : errno;
    } else {
      err = EEXIST;
    }
  }
  if (!placed) {
    ::unlink(temp.c_str());
    if (err == EEXIST) return false;
    throwErrno("Cannot create file", path, err);
  }
  syncFolderOf(path);
  return true;
}

}  // namespace lumenar
