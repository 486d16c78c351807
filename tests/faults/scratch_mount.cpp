/*
 * Mounts a small tmpfs and breaks it on purpose, so that writes fail with the kernel's own errors.
 * The process first enters a private mount namespace, and the outcome is kept in one flag that
 * tests check before mounting. Each ScratchMount then owns a temporary folder and the mount on it;
 * apply brings on a fault and lift undoes it, the two space faults by means of files in .filler at
 * the mount's root. Data in a sibling folder can therefore be captured with snapshotOf without the
 * fillers showing, and describeDifference puts two captures into words.
 */
#include "faults/scratch_mount.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace lumenar::faults {

namespace fs = std::filesystem;

namespace {

bool& available() {
  static bool value = false;
  return value;
}

// Takes the reason from errno, so nothing that may change errno can stand between the failed call
// and this one. Callers that clean up first save the value and put it back.
[[noreturn]] void fail(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

constexpr std::size_t kPage = 4096;

}  // namespace

void enterPrivateMountNamespace() {
  std::string whyNot;
  if (::geteuid() != 0) {
    whyNot = "not running as root";
  } else if (::unshare(CLONE_NEWNS) != 0) {
    whyNot = std::string("no mount namespace: ") + std::strerror(errno);
  } else if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    // Without this a mount made here could still show on the host.
    whyNot = std::string("mounts stay shared: ") + std::strerror(errno);
  }
  // The flag is set only when all three steps worked. If just the last one failed, the process is
  // already in its new namespace, but the tests still skip.
  available() = whyNot.empty();
  if (!whyNot.empty()) {
    std::fprintf(stderr, "fault tests: %s, so the tests that mount a file system are skipped\n", whyNot.c_str());
  }
}

bool mountsAvailable() { return available(); }

const char* faultName(Fault fault) {
  switch (fault) {
    case Fault::fullDisk:
      return "fullDisk";
    case Fault::noInodes:
      return "noInodes";
    case Fault::readOnly:
      return "readOnly";
  }
  return "?";
}

ScratchMount::ScratchMount(std::size_t bytes, std::size_t inodes) {
  // mkdtemp writes the final name over the X characters in place, so the string has to be
  // modifiable.
  std::string pattern = (fs::temp_directory_path() / "lumenar-faults-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) fail("mkdtemp");
  point_ = pattern;
  // The default arguments give "size=8388608,nr_inodes=4096,mode=0755".
  const std::string options = "size=" + std::to_string(bytes) + ",nr_inodes=" + std::to_string(inodes) + ",mode=0755";
  if (::mount("lumenar-faults", point_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    // The destructor does not run for a constructor that throws, so the folder is removed here,
    // and rmdir may overwrite the errno that fail reports.
    const int error = errno;
    ::rmdir(point_.c_str());
    errno = error;
    fail("mount tmpfs on " + point_);
  }
  mounted_ = true;
}

ScratchMount::~ScratchMount() {
  // A lazy unmount succeeds even while a file on the mount is still open, and it uncovers the
  // empty folder for rmdir.
  if (mounted_) ::umount2(point_.c_str(), MNT_DETACH);
  ::rmdir(point_.c_str());
}

std::string ScratchMount::path(const std::string& relative) const {
  return relative.empty() ? point_ : point_ + "/" + relative;
}

void ScratchMount::fill(std::size_t leaveFree) {
  fs::create_directories(path(".filler"));
  const std::string file = path(".filler/blocks");
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) fail("open " + file);
  // When space runs out partway through a chunk, write returns a short count, which the loop adds
  // up; the following write then fails with ENOSPC and ends it.
  const std::vector<char> chunk(std::size_t{1} << 20, 'f');
  off_t size = 0;
  for (;;) {
    const ssize_t n = ::write(fd, chunk.data(), chunk.size());
    if (n > 0) {
      size += n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  const int error = errno;
  if (error != ENOSPC) {
    ::close(fd);
    errno = error;
    fail("fill " + file);
  }
  // Whole pages are given back by shortening the filler: 5000 becomes 4096, 49152 stays 49152, and
  // anything below 4096 frees nothing. A request larger than the filler empties it.
  const off_t keep = size - static_cast<off_t>(leaveFree / kPage * kPage);
  if (leaveFree > 0 && ::ftruncate(fd, keep < 0 ? 0 : keep) != 0) fail("truncate " + file);
  ::close(fd);
}

void ScratchMount::useUpInodes() {
  fs::create_directories(path(".filler"));
  for (int n = 0;; ++n) {
    const std::string file = path(".filler/i" + std::to_string(n));
    // O_EXCL makes an existing name an error, so a second call without freeSpace in between throws
    // at i0.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      continue;
    }
    if (errno == ENOSPC) return;
    fail("create " + file);
  }
}

void ScratchMount::freeSpace() { fs::remove_all(path(".filler")); }

void ScratchMount::makeReadOnly() {
  // A remount replaces the mount's flags, so nosuid and nodev are given again. It fails with EBUSY
  // while a file on the mount is open for writing.
  if (::mount(nullptr, point_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0) {
    fail("remount read-only " + point_);
  }
}

void ScratchMount::makeWritable() {
  if (::mount(nullptr, point_.c_str(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV, nullptr) != 0) {
    fail("remount writable " + point_);
  }
}

void ScratchMount::apply(Fault fault) {
  switch (fault) {
    case Fault::fullDisk:
      return fill();
    case Fault::noInodes:
      return useUpInodes();
    case Fault::readOnly:
      return makeReadOnly();
  }
}

void ScratchMount::lift(Fault fault) {
  if (fault == Fault::readOnly) return makeWritable();
  freeSpace();
}

FolderSnapshot snapshotOf(const std::string& root) {
  FolderSnapshot snapshot;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string relative = fs::relative(it->path(), root).string();
    const fs::file_status status = it->symlink_status();
    if (fs::is_symlink(status)) {
      snapshot[relative] = "-> " + fs::read_symlink(it->path()).string();
    } else if (fs::is_directory(status)) {
      snapshot[relative] = "<folder>";
    } else if (fs::is_regular_file(status)) {
      std::ifstream in(it->path(), std::ios::binary);
      snapshot[relative] = std::string(std::istreambuf_iterator<char>(in), {});
    } else {
      snapshot[relative] = "<special>";
    }
  }
  // An iteration error also ends the loop, so a partial snapshot is thrown away here. A root that
  // does not exist takes the same path.
  if (ec) throw fs::filesystem_error("snapshot", root, ec);
  return snapshot;
}

std::string describeDifference(const FolderSnapshot& expected, const FolderSnapshot& actual) {
  std::string out;
  // Cuts long contents for the message: 100 bytes show as the first 40 followed by "... (100
  // bytes)".
  auto shortly = [](const std::string& bytes) {
    return bytes.size() <= 40 ? bytes : bytes.substr(0, 40) + "... (" + std::to_string(bytes.size()) + " bytes)";
  };
  for (const auto& [name, bytes] : expected) {
    auto found = actual.find(name);
    if (found == actual.end()) {
      out += "  gone: " + name + "\n";
    } else if (found->second != bytes) {
      out += "  changed: " + name + ": " + shortly(bytes) + " became " + shortly(found->second) + "\n";
    }
  }
  // Changed entries were reported by the first loop, so this one looks only for names that
  // `expected` lacks.
  for (const auto& [name, bytes] : actual) {
    if (!expected.contains(name)) out += "  added: " + name + " (" + shortly(bytes) + ")\n";
  }
  return out;
}

}  // namespace lumenar::faults
