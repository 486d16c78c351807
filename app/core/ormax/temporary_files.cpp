/*
 * Builds and parses the names of temporary files and sweeps a folder for abandoned ones. Building
 * and parsing share kMarker and the order of the parts, so a change to one must be matched in the
 * other. The sweep turns an entry's name into a pid, checks the file's type, then its owner and
 * age, and unlinks what passes. These steps go through the open folder's descriptor, so they stay
 * in that folder even if its path is renamed meanwhile.
 */
#include "core/ormax/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>

namespace lumenar {

namespace {

constexpr std::string_view kMarker = ".tmp-";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Cuts a final run of digits off the text and returns it; empty when the
// text does not end with one.
std::string_view takeTrailingDigits(std::string_view& text) {
  // For "a-42" start stops at 2: "42" is returned and "a-" stays in the text.
  std::size_t start = text.size();
  while (start > 0 && isDigit(text[start - 1])) --start;
  const std::string_view digits = text.substr(start);
  text.remove_suffix(digits.size());
  return digits;
}

bool wasWrittenBefore(const struct stat& status, std::chrono::system_clock::time_point limit) {
  const auto written = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(status.st_mtim.tv_sec) +
                                                                      std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
  return written <= limit;
}

class Folder {
 public:
  explicit Folder(const std::filesystem::path& path) : dir_(::opendir(path.c_str())) {}
  ~Folder() {
    if (dir_ != nullptr) ::closedir(dir_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  DIR* get() const { return dir_; }

 private:
  DIR* dir_;
};

}  // namespace

std::string temporarySiblingName(std::string_view fileName, long pid, unsigned long n) {
  std::string name = ".";
  name += fileName;
  name += kMarker;
  name += std::to_string(pid);
  name += '-';
  name += std::to_string(n);
  return name;
}

std::optional<long> temporarySiblingOwner(std::string_view name) {
  // Parsed from the right, because the file name may itself hold dashes, digits or the marker:
  // ".a.tmp-1-2.tmp-30-4" belongs to process 30.
  std::string_view rest = name;
  if (takeTrailingDigits(rest).empty() || !rest.ends_with('-')) return std::nullopt;
  rest.remove_suffix(1);
  const std::string_view pid = takeTrailingDigits(rest);
  if (pid.empty() || !rest.ends_with(kMarker)) return std::nullopt;
  rest.remove_suffix(kMarker.size());
  // A dot, then the name of the file it was to become.
  if (rest.size() < 2 || rest.front() != '.') return std::nullopt;
  long value = 0;
  const auto [end, error] = std::from_chars(pid.data(), pid.data() + pid.size(), value);
  // Digits that overflow a long end here, so such a name counts as foreign and its file stays.
  if (error != std::errc() || end != pid.data() + pid.size()) return std::nullopt;
  return value;
}

bool isProcessAlive(long pid) {
  // kill() takes zero and negative ids as process groups, and an id above INT_MAX would not
  // survive the cast to pid_t.
  if (pid <= 0 || pid > INT_MAX) return false;
  if (::kill(static_cast<pid_t>(pid), 0) == 0) return true;
  // EPERM means that the process exists but may not be signalled; signal 0 itself delivers
  // nothing.
  return errno == EPERM;
}

std::vector<std::string> removeLeftoverTemporaryFiles(const std::filesystem::path& folder) {
  std::vector<std::string> removed;
  const Folder dir(folder);
  if (dir.get() == nullptr) return removed;
  const int fd = ::dirfd(dir.get());
  const auto abandonedBefore = std::chrono::system_clock::now() - kAbandonedTemporaryAge;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::optional<long> owner = temporarySiblingOwner(entry->d_name);
    if (!owner) continue;
    struct stat status {};
    if (::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) continue;
    if (isProcessAlive(*owner) && !wasWrittenBefore(status, abandonedBefore)) continue;
    // Without AT_REMOVEDIR a folder that took the name meanwhile stays, and
    // a link that did is removed itself, never what it leads to.
    if (::unlinkat(fd, entry->d_name, 0) == 0) removed.emplace_back(entry->d_name);
  }
  return removed;
}

}  // namespace lumenar
