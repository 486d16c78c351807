#pragma once

// The tracker documents of the data root's trackers folder, one file per
// tracker: "tracker.<first 10 characters of the GUID>.ormax", unless the
// tracker was loaded from a file of another name, which it keeps for ever.
//
// Everything here reads and writes at once, on the caller's thread (the
// loop's): tracker file work is small and must never interleave with itself.
// Files are replaced whole through a temporary file and a rename, so a crash
// or a full disk leaves the previous document in place; the temporary name
// starts with "." and is never taken for a tracker.

#include <string>
#include <vector>

#include "core/paths/lumenar_data_path.h"
#include "core/tracker/tracker_model.h"

namespace lumenar {

// A tracker file that could not be loaded: the file's name and why.
struct TrackerLoadIssue {
  std::string fileName{};
  std::string reason{};

  bool operator==(const TrackerLoadIssue&) const = default;
};

struct TrackerLoadResult {
  // Sorted by name in lower case, code unit by code unit.
  std::vector<ReadingTracker> trackers{};
  // In the order of the sorted file names.
  std::vector<TrackerLoadIssue> issues{};

  bool operator==(const TrackerLoadResult&) const = default;
};

class TrackerRepository {
 public:
  explicit TrackerRepository(LumenarDataPath dataPath) : dataPath_(std::move(dataPath)) {}

  std::string trackersDirectory() const { return dataPath_.trackers(); }

  // Every file of the folder (not its subfolders; links to files count) whose
  // name starts with "tracker." and ends with ".ormax", each with its path. A
  // file that cannot be read, is no tracker document, has no GUID or holds a
  // read-status token that is not a number becomes an issue instead; the
  // others load. A missing folder gives nothing; a folder that cannot be
  // listed throws std::filesystem::filesystem_error.
  TrackerLoadResult loadAll() const;

  // Writes the tracker and returns it as written, with its file path and the
  // GUID it was saved under. A tracker with a file path goes back to that
  // file. A new one takes the name of its GUID; while that name is taken (or
  // the GUID cannot name a file) it gets a fresh GUID. Creates the folder when
  // needed. Throws std::filesystem::filesystem_error; the file on disk is then
  // as it was.
  ReadingTracker save(const ReadingTracker& tracker) const;

  // Deletes the tracker's file; nothing when it has none or it is gone.
  // Throws std::filesystem::filesystem_error when the file stays.
  void deleteTracker(const ReadingTracker& tracker) const;

  bool operator==(const TrackerRepository&) const = default;

 private:
  LumenarDataPath dataPath_;
};

}  // namespace lumenar
