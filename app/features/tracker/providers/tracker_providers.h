#pragma once

// The trackers of the data root, held by one notifier: loaded from the
// trackers folder on first use and again after every creation, edit and
// deletion; a read-status change writes its tracker and replaces it in the
// list in place. The screens change trackers only through these operations.
//
//   auto& trackers = container.notifier(trackersProvider);
//   trackers.upsert(newTrackerDraft(trackerToday()).copyWith({.name = "Plan"}));
//   trackers.updateReadStatus(1, guid, true, trackerToday(), 3);   // Genesis 3 read
//
// The operations run one at a time, in call order, each reading the list the
// one before it left: two quick taps on two chapters both count. Each writes
// its file synchronously on the loop. A refused change answers with a code
// (see below) and changes nothing; a failed write fails the operation with
// the file system's error, leaves the file as it was and the list as it was.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/paths/lumenar_data_path_provider.h"
#include "core/state/container.h"
#include "core/tracker/tracker_dates.h"
#include "core/tracker/tracker_model.h"
#include "features/tracker/repositories/tracker_repository.h"

namespace lumenar {

TrackerRepository computeTrackerRepository(Ref& ref);
inline constexpr auto trackerRepositoryProvider =
    makeProvider<TrackerRepository>("trackerRepositoryProvider", &computeTrackerRepository);

class TrackersNotifier : public AsyncNotifier<std::vector<ReadingTracker>> {
 public:
  // Loads through the repository of that moment, which the operations then
  // keep using.
  Task<std::vector<ReadingTracker>> build() override;

  // Loads the list again, keeping the previous one (marked loading) meanwhile.
  // When the folder cannot be listed the error goes to the caller and the
  // previous list is back, no longer loading.
  Task<void> reload();

  // Creates or edits a tracker, then reloads. "trackerValidationEmptyName",
  // "trackerValidationMissingStartDate" (ReadingTracker::validate) or
  // "trackerValidationDuplicateName" when another tracker's name, trimmed and
  // in lower case, is the same.
  Task<std::optional<std::string>> upsert(ReadingTracker tracker);

  // Deletes the tracker's file, then reloads. "trackerValidationNotFound" when
  // no tracker has the GUID. (delete is a keyword.)
  Task<std::optional<std::string>> deleteTracker(std::string guid);

  // Marks a chapter (0: the whole book) read or unread on the day `now`
  // (applyReadStatusChange), writes the tracker and puts it at its place in
  // the list, which is not sorted again. The changed tracker, or none when no
  // tracker has the GUID.
  Task<std::optional<ReadingTracker>> updateReadStatus(std::int64_t bookUid, std::string guid, bool read,
                                                       TrackerDate now, std::int64_t chapter = 0);

  // The tracker files that the latest load could not read, so that a screen
  // can name them. Known once the list holds a value.
  const std::vector<TrackerLoadIssue>& loadIssues() const { return loadIssues_; }

 private:
  Task<void> reloadNow();

  std::optional<TrackerRepository> repository_;
  std::vector<TrackerLoadIssue> loadIssues_;
};

inline constexpr auto trackersProvider = makeNotifierProvider<TrackersNotifier>("trackersProvider");

// A tracker not saved yet: a fresh GUID, no name, the default colour, created
// on `now`, mode 1, nothing read, no file.
ReadingTracker newTrackerDraft(TrackerDate now);

// Switched on, the goal runs from `now` to the same day a year later (29
// February to 1 March) in mode 1; switched off, both dates go and the mode is
// 1.
ReadingTracker applyTrackerGoalToggle(const ReadingTracker& tracker, bool enabled, TrackerDate now);

}  // namespace lumenar
