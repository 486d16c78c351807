/*
 * Keeps the tracker list in step with the files behind it. A public operation takes its turn with
 * beginOperation and holds it until the coroutine ends, then waits for the list to settle before
 * it uses repository_, which build() sets. Creating, editing and deleting write the file and load
 * the whole folder again; a read-status change publishes an edited copy of the list instead. The
 * free functions at the end prepare tracker values and save nothing.
 */
#include "features/tracker/providers/tracker_providers.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/formatting/formatting_text.h"
#include "core/state/loop_task.h"
#include "core/tracker/tracker_stats.h"

namespace lumenar {

namespace {

constexpr const char* kDuplicateName = "trackerValidationDuplicateName";
constexpr const char* kNotFound = "trackerValidationNotFound";

// The folder is read on a later turn of the loop, so that no caller runs
// file work inside its own call.
Task<TrackerLoadResult> loadOnLoop(EventLoop& loop, TrackerRepository repository) {
  // The lambda owns its repository because it runs after this function has returned.
  auto load = [repository = std::move(repository)] { return repository.loadAll(); };
  return runOnLoop(loop, std::move(load));
}

// The form in which names are compared: " Plan " and "plan" give the same key.
std::string nameKey(const std::string& name) { return toLowerRoot(trimSpaces(name)); }

bool hasDuplicateName(const std::vector<ReadingTracker>& list, const ReadingTracker& tracker) {
  const std::string key = nameKey(tracker.name);
  return std::any_of(list.begin(), list.end(), [&](const ReadingTracker& other) {
    // The tracker's own entry is skipped by GUID, so an edit that keeps its name does not clash
    // with itself.
    return other.guid != tracker.guid && nameKey(other.name) == key;
  });
}

auto byGuid(const std::string& guid) {
  // The GUID is captured by reference and must outlive the predicate. The callers pass their own
  // by-value parameter, which lives in the coroutine's frame.
  return [&guid](const ReadingTracker& tracker) { return tracker.guid == guid; };
}

}  // namespace

TrackerRepository computeTrackerRepository(Ref& ref) { return TrackerRepository(ref.watch(lumenarDataPathProvider)); }

Task<std::vector<ReadingTracker>> TrackersNotifier::build() {
  Ref& context = ref();
  repository_ = context.read(trackerRepositoryProvider);
  TrackerLoadResult loaded = co_await loadOnLoop(loop(), *repository_);
  // A newer load decides what the issues are.
  if (context.isCurrent()) loadIssues_ = std::move(loaded.issues);
  co_return std::move(loaded.trackers);
}

Task<void> TrackersNotifier::reloadNow() {
  // The state from before the loading mark, kept so that a failed load can put it back.
  const AsyncValue<std::vector<ReadingTracker>> before = state();
  setState(before.reloading());
  TrackerLoadResult loaded;
  try {
    loaded = co_await loadOnLoop(loop(), *repository_);
  } catch (...) {
    // Nothing stays marked as loading after a failed reload.
    setState(before);
    throw;
  }
  // Reached only after a successful load, so a failed one leaves the earlier issues in place along
  // with the earlier list.
  loadIssues_ = std::move(loaded.issues);
  setData(std::move(loaded.trackers));
}

Task<void> TrackersNotifier::reload() {
  auto turn = co_await beginOperation();
  // The first load settles first, so that a reload after it failed tries
  // again rather than replacing a load still under way.
  try {
    co_await awaitState();
  } catch (...) {
  }
  co_await reloadNow();
}

Task<std::optional<std::string>> TrackersNotifier::upsert(ReadingTracker tracker) {
  // Validation needs no list, so an invalid tracker is refused without waiting for a turn.
  if (auto code = tracker.validate()) co_return code;
  auto turn = co_await beginOperation();
  const std::vector<ReadingTracker> list = co_await awaitState();
  // Checked inside the turn, on the list the previous operation left. If two new trackers named
  // "Plan" are queued, the second therefore sees the first and is refused.
  if (hasDuplicateName(list, tracker)) co_return std::string(kDuplicateName);
  repository_->save(tracker);
  co_await reloadNow();
  co_return std::nullopt;
}

Task<std::optional<std::string>> TrackersNotifier::deleteTracker(std::string guid) {
  auto turn = co_await beginOperation();
  const std::vector<ReadingTracker> list = co_await awaitState();
  const auto found = std::find_if(list.begin(), list.end(), byGuid(guid));
  if (found == list.end()) co_return std::string(kNotFound);
  repository_->deleteTracker(*found);
  co_await reloadNow();
  co_return std::nullopt;
}

Task<std::optional<ReadingTracker>> TrackersNotifier::updateReadStatus(std::int64_t bookUid, std::string guid,
                                                                       bool read, TrackerDate now,
                                                                       std::int64_t chapter) {
  auto turn = co_await beginOperation();
  // A copy to edit. The published list stays untouched until setData, so a save that throws
  // changes nothing on screen.
  std::vector<ReadingTracker> list = co_await awaitState();
  const auto found = std::find_if(list.begin(), list.end(), byGuid(guid));
  if (found == list.end()) co_return std::nullopt;
  // Written first: the list shows only what the file holds.
  ReadingTracker changed = repository_->save(applyReadStatusChange(*found, bookUid, chapter, read, now));
  *found = changed;
  setData(std::move(list));
  co_return changed;
}

ReadingTracker newTrackerDraft(TrackerDate now) {
  ReadingTracker draft;
  draft.guid = generateTrackerGuid();
  draft.createdDate = now;
  return draft;
}

ReadingTracker applyTrackerGoalToggle(const ReadingTracker& tracker, bool enabled, TrackerDate now) {
  // The clear flags remove both dates, while the mode is set to 1 whichever way the goal is
  // switched.
  if (!enabled) return tracker.copyWith({.targetMode = 1, .clearTargetDate = true, .clearTargetStart = true});
  const auto target = makeTrackerDate(static_cast<int>(now.year()) + 1, static_cast<unsigned>(now.month()),
                                      static_cast<unsigned>(now.day()));
  // When no target date could be made, the clear flag removes the old one, so a goal does not keep
  // an outdated end. Otherwise 15 May 2024 gives a target of 15 May 2025.
  return tracker.copyWith({.targetDate = target, .targetStart = now, .targetMode = 1, .clearTargetDate = !target});
}

}  // namespace lumenar
