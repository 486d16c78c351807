#pragma once

// What the profile stores share: where an unreadable profile file goes so that
// the defaults written after it never replace the user's data, and the text
// in which a failed load is shown.

#include <chrono>
#include <exception>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumenar {

// A profile file that a load could not use.
struct ProfileFileIssue {
  // The file at its usual place.
  std::string path;
  // The display form of the error that made it unreadable.
  std::string error;
  // Where the file now lies; none while it still stands at `path` because
  // moving it failed (a later save tries again before writing).
  std::optional<std::string> keptAsidePath;

  bool operator==(const ProfileFileIssue&) const = default;
};

// The display form of an error, as describeError gives it: "FormatException:
// <message>" for a format error, "Invalid argument(s): <message>" for a wrong
// document type, "TypeError: <message>" for a value of the wrong kind, the
// message itself for anything else.
std::string profileErrorDisplayText(const std::exception_ptr& error);

// "<list name> row <index>: <error text>", the message of a rejected row.
std::string profileRowErrorText(std::string_view listName, std::size_t index, std::string_view errorText);

// Whether anything stands at the path (a dangling link counts). A path that
// cannot even be examined counts as taken, so that nothing is written over it.
bool profileFileExists(const std::string& path);

// Renames the file to "<path>.broken-<UTC time as YYYYMMDDTHHMMSSZ>", adding
// "-2", "-3", ... when that name is taken, and returns the new path. Never
// replaces an existing entry. Throws std::filesystem::filesystem_error when
// the file cannot be moved.
std::string keepUnreadableFileAside(const std::string& path, std::chrono::system_clock::time_point now);

// Makes the issue's file safe before a save over `path`: when the issue names
// that path and its file still stands there (moving it failed at load time),
// it is moved aside now and the issue updated. Throws when it still cannot be
// moved, so that a change never replaces an unreadable file silently.
void keepPendingUnreadableFileAside(std::optional<ProfileFileIssue>& issue, const std::string& path,
                                    std::chrono::system_clock::time_point now);

// Creates the folder that holds the file, with any missing parents.
void createProfileFileFolder(const std::string& path);

// The first load of a profile file, shared by the stores.
// - A missing file: `fallback` is written there (write(path, list)) and
//   returned.
// - A readable file: read(path) is returned.
// - A file that cannot be read: `issue` is set, the file is moved aside and
//   `fallback` is written in its place and returned, as on a first start.
//   When the file cannot be moved, nothing is written and `fallback` is
//   returned with the issue's keptAsidePath none.
// A failed write is thrown; `issue` is already set by then.
template <class P, class Read, class Write>
std::vector<P> loadOrSeedProfileFile(const std::string& path, Read&& read, const std::vector<P>& fallback,
                                     Write&& write, std::chrono::system_clock::time_point now,
                                     std::optional<ProfileFileIssue>& issue) {
  issue.reset();
  if (profileFileExists(path)) {
    try {
      return read(path);
    } catch (const std::exception&) {
      issue = ProfileFileIssue{path, profileErrorDisplayText(std::current_exception()), std::nullopt};
    }
    try {
      issue->keptAsidePath = keepUnreadableFileAside(path, now);
    } catch (const std::exception&) {
      return fallback;
    }
  }
  write(path, fallback);
  return fallback;
}

}  // namespace lumenar
