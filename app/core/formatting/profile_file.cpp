/*
 * Protects user data when a profile file cannot be read, and words the errors shown for it.
 * keepUnreadableFileAside builds a time-stamped name and tries numbered variants through
 * renameIfFree until one is free. keepPendingUnreadableFileAside repeats that before a save when
 * the move at load time failed. Errors of the file system are thrown, except in profileFileExists,
 * which turns them into an answer.
 */
#include "core/formatting/profile_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <time.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "core/base/error.h"

namespace lumenar {

namespace {

namespace fs = std::filesystem;

// The decimal digits of a non-negative value, zero-padded to `width`.
std::string decimal(int value, int width = 1) {
  // Twelve characters hold any 32-bit int, sign included.
  std::array<char, 12> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  const std::string text(digits.data(), result.ptr);
  if (static_cast<int>(text.size()) >= width) return text;
  // decimal(7, 2) gives "07"; a value wider than the width is returned uncut above.
  return std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
}

// "YYYYMMDDTHHMMSSZ".
std::string utcStamp(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  std::string out;
  auto put = [&out](int value, int width) { out += decimal(value, width); };
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 are written as "202401".
  put(utc.tm_year + 1900, 4);
  put(utc.tm_mon + 1, 2);
  put(utc.tm_mday, 2);
  out += 'T';
  put(utc.tm_hour, 2);
  put(utc.tm_min, 2);
  put(utc.tm_sec, 2);
  out += 'Z';
  return out;
}

[[noreturn]] void throwErrno(const std::string& path, int err) {
  throw fs::filesystem_error("Cannot move the unreadable file aside", path,
                             std::error_code(err, std::generic_category()));
}

// Renames unless something stands at `to`; false when it does.
bool renameIfFree(const std::string& from, const std::string& to) {
  // The kernel checks the target and renames in one step, so an entry that appears at the last
  // moment is not overwritten.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  // These three codes can mean that the flag is unsupported and lead to the fallback; any other
  // error is final.
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) throwErrno(from, errno);
  // File systems without the no-replace flag: one program instance runs, so
  // checking first is enough.
  if (profileFileExists(to)) return false;
  if (::rename(from.c_str(), to.c_str()) != 0) throwErrno(from, errno);
  return true;
}

}  // namespace

std::string profileErrorDisplayText(const std::exception_ptr& error) { return describeError(error); }

std::string profileRowErrorText(std::string_view listName, std::size_t index, std::string_view errorText) {
  std::array<char, 24> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), index);
  std::string out(listName);
  out += " row ";
  out.append(digits.data(), result.ptr);
  out += ": ";
  out += errorText;
  return out;
}

bool profileFileExists(const std::string& path) {
  std::error_code ec;
  // Does not follow a link, so a dangling one is seen as an entry of its own.
  const fs::file_status status = fs::symlink_status(path, ec);
  // Only a missing name or a non-folder within the path proves that the place is free. Other
  // errors, such as denied access, answer true.
  if (ec) return ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory;
  return fs::exists(status);
}

std::string keepUnreadableFileAside(const std::string& path, std::chrono::system_clock::time_point now) {
  const std::string base = path + ".broken-" + utcStamp(now);
  for (int n = 1;; ++n) {
    // The stamp has a resolution of one second, so two moves within the same second need the "-2"
    // suffix.
    const std::string target = n == 1 ? base : base + "-" + decimal(n);
    if (renameIfFree(path, target)) return target;
  }
}

void keepPendingUnreadableFileAside(std::optional<ProfileFileIssue>& issue, const std::string& path,
                                    std::chrono::system_clock::time_point now) {
  // An issue with keptAsidePath set is finished: whatever stands at the path now is a newer file
  // and must stay.
  if (!issue || issue->keptAsidePath || issue->path != path || !profileFileExists(path)) return;
  // If the move throws, keptAsidePath stays none and the next save tries again.
  issue->keptAsidePath = keepUnreadableFileAside(path, now);
}

void createProfileFileFolder(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  // A bare file name has no parent, and there is nothing to create.
  if (folder.empty()) return;
  std::error_code ec;
  // An error here is ignored because create_directories then meets the problem itself and throws.
  if (fs::is_directory(folder, ec)) return;
  fs::create_directories(folder);
}

}  // namespace lumenar
