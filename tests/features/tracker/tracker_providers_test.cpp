/*
 * Checks the cell that holds the list of reading trackers, together with the files behind it. Each
 * test works in its own temporary data folder and drives the asynchronous operations by running a
 * manual event loop. After an operation the tests compare three things: the result, the list in
 * the cell and the file on disk. Refused changes come back as a code, while failed reads and
 * writes arrive as errors, and both must leave the previous list in place. The last two tests
 * cover the plain functions that make a draft and switch its goal.
 */
#include "features/tracker/providers/tracker_providers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/tracker/ormax_tracker.h"
#include "core/tracker/read_status.h"
#include "core/tracker/tracker_test_dates.h"
#include "features/settings/cell_test_support.h"
#include "support/temp_folder.h"
#include "features/tracker/tracker_files.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;
using testing::errorOf;
using testing::settle;
using testing::namesOf;
using testing::trackerDocument;
using testing::ymd;

using Code = std::optional<std::string>;

// A fixed day, so that no expected date depends on the clock.
const TrackerDate kToday = ymd(2025, 3, 9);

// Gives each test a fresh folder and loop, and wraps the notifier's operations so that they run to
// their end before returning. The containers belong to the tests and are gone before the folder
// and the loop they use.
class TrackersCell : public ::testing::Test {
 protected:
  // Builds a container on the test folder without starting a load; trackers are looked for in its
  // "trackers" subfolder.
  std::unique_ptr<Container> open() {
    return std::make_unique<Container>(
        loop, std::vector<Override>{overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(folder.path()))});
  }

  // A container whose list has loaded.
  std::unique_ptr<Container> loaded() {
    // The read starts the load and draining the loop finishes it. Success is not checked here, so
    // this also serves the test whose first load fails.
    auto container = open();
    container->read(trackersProvider);
    loop.drain();
    return container;
  }

  TrackersNotifier& trackers(Container& container) { return container.notifier(trackersProvider); }
  AsyncValue<std::vector<ReadingTracker>> cell(Container& container) { return container.read(trackersProvider); }
  // Returns a copy, so a list kept from before an operation can be compared with the one after it.
  std::vector<ReadingTracker> list(Container& container) { return cell(container).value(); }

  // No value means the tracker was saved; otherwise the result is the code of the refusal. Tests
  // of failed writes call the notifier themselves and pass the settled result to errorOf.
  Code upsert(Container& container, ReadingTracker tracker) {
    return settle(loop, trackers(container).upsert(std::move(tracker))).get();
  }
  Code remove(Container& container, std::string guid) {
    return settle(loop, trackers(container).deleteTracker(std::move(guid))).get();
  }
  // Chapter 0 stands for the whole book. The result is the changed tracker, or nothing when the
  // guid is unknown.
  std::optional<ReadingTracker> tap(Container& container, std::int64_t book, const std::string& guid, bool read,
                                    std::int64_t chapter) {
    return settle(loop, trackers(container).updateReadStatus(book, guid, read, kToday, chapter)).get();
  }

  // The tracker as its file holds it.
  ReadingTracker stored(const ReadingTracker& tracker) {
    // Reads the file anew instead of asking the cell. The tracker must already have a file path,
    // so a draft cannot be passed.
    return OrmaxTracker::fromReader(OrmaxReader::fromFile(*tracker.filePath), tracker.filePath).tracker();
  }

  // Every call makes a new guid, so two drafts of the same name are still different trackers.
  ReadingTracker draft(const std::string& name) { return newTrackerDraft(kToday).copyWith({.name = name}); }

  TempFolder folder;
  ManualEventLoop loop;
};

TEST_F(TrackersCell, LoadsOnFirstUse) {
  folder.write("trackers/tracker.b.ormax", trackerDocument("bbbbbbbbbbbb", "beta"));
  folder.write("trackers/tracker.a.ormax", trackerDocument("aaaaaaaaaaaa", "Alpha"));
  // A status that is no valid number makes this one document unreadable.
  folder.write("trackers/tracker.x.ormax", trackerDocument("xxxxxxxxxxxx", "X", "  readstatus:\n    1: inf\n"));
  auto container = open();
  // The first read only starts the load; nothing is in the list until the loop runs.
  EXPECT_TRUE(cell(*container).isLoading());
  loop.drain();
  EXPECT_EQ(namesOf(list(*container)), (std::vector<std::string>{"Alpha", "beta"}));
  // One bad file does not fail the load. It is left out of the list and reported by file name with
  // the reason.
  const std::vector<TrackerLoadIssue> issues = {{"tracker.x.ormax", "FormatException: Invalid double: inf"}};
  EXPECT_EQ(trackers(*container).loadIssues(), issues);
}

TEST_F(TrackersCell, CreatingAndRenaming) {
  auto container = loaded();
  EXPECT_TRUE(list(*container).empty());

  const ReadingTracker plan = draft("Plan");
  EXPECT_EQ(upsert(*container, plan), std::nullopt);
  ASSERT_EQ(list(*container).size(), 1u);
  const ReadingTracker created = list(*container)[0];
  EXPECT_EQ(created.guid, plan.guid);
  EXPECT_EQ(created.createdDate, kToday);
  // The file is named after the guid and not after the tracker's name, which is why a rename can
  // keep it.
  EXPECT_EQ(created.filePath, folder.path("trackers/" + trackerOrmaxFileName(plan.guid)));
  EXPECT_EQ(stored(created), created);

  // Renaming the tracker itself is no duplicate, and keeps its file.
  EXPECT_EQ(upsert(*container, created.copyWith({.name = "PLAN"})), std::nullopt);
  EXPECT_EQ(namesOf(list(*container)), std::vector<std::string>{"PLAN"});
  EXPECT_EQ(folder.list("trackers"), std::vector<std::string>{trackerOrmaxFileName(plan.guid)});
  EXPECT_FALSE(cell(*container).isLoading());
}

TEST_F(TrackersCell, RefusalsChangeNothing) {
  auto container = loaded();
  ASSERT_EQ(upsert(*container, draft("plan")), std::nullopt);
  const auto before = list(*container);
  const auto files = folder.list("trackers");

  ReadingTracker noStart = draft("Other");
  // Mode 2 needs a start date, and a new draft has none.
  noStart.targetMode = 2;
  // Names are compared without regard to case or outer spaces, so all three spellings collide with
  // the stored "plan". A name of spaces alone counts as empty.
  const std::vector<std::pair<ReadingTracker, std::string>> cases = {
      {draft("Plan"), "trackerValidationDuplicateName"},
      {draft("plan "), "trackerValidationDuplicateName"},
      {draft(" PLAN"), "trackerValidationDuplicateName"},
      {draft("   "), "trackerValidationEmptyName"},
      {noStart, "trackerValidationMissingStartDate"},
  };
  for (const auto& [tracker, code] : cases) {
    SCOPED_TRACE("\"" + tracker.name + "\"");
    EXPECT_EQ(upsert(*container, tracker), code);
    // A refusal must touch neither the list nor the folder, so both are checked after every case.
    EXPECT_EQ(list(*container), before);
    EXPECT_EQ(folder.list("trackers"), files);
  }
  EXPECT_EQ(remove(*container, "no such guid"), "trackerValidationNotFound");
  EXPECT_EQ(list(*container), before);
  EXPECT_EQ(folder.list("trackers"), files);
}

TEST_F(TrackersCell, ANewTrackerWhoseFileNameIsTakenIsSavedUnderAFreshGuid) {
  ReadingTracker tracker = draft("Plan");
  // Takes the file name that the draft's guid would lead to, before the draft is saved.
  folder.write("trackers/" + trackerOrmaxFileName(tracker.guid), "someone else's file");
  auto container = loaded();
  EXPECT_EQ(upsert(*container, tracker), std::nullopt);
  ASSERT_EQ(list(*container).size(), 1u);
  const ReadingTracker saved = list(*container)[0];
  // The file name comes from the guid, so avoiding the taken name means changing the guid. Callers
  // must therefore use the guid from the list after a save and not the draft's.
  EXPECT_NE(saved.guid, tracker.guid);
  // The new guid must be in the document too, or the next load would bring back the old one.
  EXPECT_EQ(stored(saved).guid, saved.guid);
  EXPECT_EQ(folder.read("trackers/" + trackerOrmaxFileName(tracker.guid)), "someone else's file");
}

TEST_F(TrackersCell, TappingChaptersWritesAtOnceAndKeepsTheListOrder) {
  folder.write("trackers/tracker.a.ormax", trackerDocument("aaaaaaaaaaaa", "Alpha"));
  folder.write("trackers/tracker.b.ormax", trackerDocument("bbbbbbbbbbbb", "beta"));
  auto container = loaded();
  // Another program renames beta; the list is not read again for a tap.
  folder.write("trackers/tracker.b.ormax", trackerDocument("bbbbbbbbbbbb", "0 first now"));

  const auto changed = tap(*container, 1, "bbbbbbbbbbbb", true, 3);
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->readStatus, (std::map<std::int64_t, std::string>{{1, "3"}}));
  EXPECT_EQ(changed->statReadDate, kToday);
  // The proportion is worked out again with the tap and saved with the tracker.
  EXPECT_EQ(changed->statReadProportion, 0.08);
  EXPECT_EQ(namesOf(list(*container)), (std::vector<std::string>{"Alpha", "beta"}));
  EXPECT_EQ(list(*container)[1], *changed);
  // The tap writes the tracker as the list knows it, so the file carries the name beta again.
  EXPECT_EQ(stored(*changed), *changed);

  // Unmarking a chapter, then an unknown tracker, which changes nothing.
  EXPECT_EQ(tap(*container, 1, "bbbbbbbbbbbb", false, 3)->readStatus, (std::map<std::int64_t, std::string>{}));
  const std::string fileBefore = folder.read("trackers/tracker.a.ormax");
  EXPECT_EQ(tap(*container, 1, "nobody", true, 3), std::nullopt);
  EXPECT_EQ(folder.read("trackers/tracker.a.ormax"), fileBefore);
}

// Two taps in quick succession, before the loop has run: the second starts
// from what the first wrote.
TEST_F(TrackersCell, QuickTapsNeverOverwriteEachOther) {
  folder.write("trackers/tracker.a.ormax", trackerDocument("aaaaaaaaaaaa", "Alpha"));
  auto container = loaded();
  // All three calls are made before any is settled. If each one started from the list as it was at
  // the call, the last write would drop the chapters of the others.
  auto first = trackers(*container).updateReadStatus(1, "aaaaaaaaaaaa", true, kToday, 1);
  auto second = trackers(*container).updateReadStatus(1, "aaaaaaaaaaaa", true, kToday, 2);
  auto third = trackers(*container).updateReadStatus(40, "aaaaaaaaaaaa", true, kToday, 0);
  settle(loop, std::move(first)).get();
  settle(loop, std::move(second)).get();
  const ReadingTracker last = *settle(loop, std::move(third)).get();
  // Both chapters of book 1 are there, and the whole-book tap on book 40 did not disturb them.
  EXPECT_EQ(last.readStatus.at(1), "1;2");
  EXPECT_EQ(last.readStatus.at(40), ReadStatusCodec::setReadStatus(40, 0, true, ""));
  EXPECT_EQ(stored(last), last);
  EXPECT_EQ(list(*container)[0], last);
}

TEST_F(TrackersCell, WholeBookToggles) {
  folder.write("trackers/tracker.a.ormax", trackerDocument("aaaaaaaaaaaa", "Alpha", "  readstatus:\n    1: 3.012\n"));
  auto container = loaded();
  const auto whole = tap(*container, 1, "aaaaaaaaaaaa", true, 0);
  // The expected text is built from an empty status, so marking the whole book must leave nothing
  // of the earlier "3.012".
  EXPECT_EQ(whole->readStatus.at(1), ReadStatusCodec::setReadStatus(1, 0, true, ""));
  EXPECT_EQ(whole->statReadProportion, 4.75);
  // Decodes the status from the file again, where 1 means the whole book is read.
  EXPECT_EQ(ReadStatusCodec::bookStatus(1, stored(*whole).readStatus.at(1)), 1);

  const auto none = tap(*container, 1, "aaaaaaaaaaaa", false, 0);
  EXPECT_TRUE(none->readStatus.empty());
  // With no book left, the key itself goes from the document.
  EXPECT_EQ(folder.read("trackers/tracker.a.ormax").find("readstatus"), std::string::npos);
  EXPECT_EQ(none->statReadProportion, 0.0);
}

TEST_F(TrackersCell, Deleting) {
  auto container = loaded();
  ASSERT_EQ(upsert(*container, draft("One")), std::nullopt);
  ASSERT_EQ(upsert(*container, draft("Two")), std::nullopt);
  // Kept as a copy, because its guid and path are still needed once it has left the list.
  const ReadingTracker one = list(*container)[0];
  EXPECT_EQ(remove(*container, one.guid), std::nullopt);
  EXPECT_EQ(namesOf(list(*container)), std::vector<std::string>{"Two"});
  EXPECT_FALSE(fs::exists(*one.filePath));
  // A guid no longer in the list is refused, unlike the missing file below, which is no obstacle.
  EXPECT_EQ(remove(*container, one.guid), "trackerValidationNotFound");

  // A file already removed by someone else: the delete still succeeds.
  const ReadingTracker two = list(*container)[0];
  fs::remove(*two.filePath);
  EXPECT_EQ(remove(*container, two.guid), std::nullopt);
  EXPECT_TRUE(list(*container).empty());
}

// The temporary file of a write is named after the target with a few
// characters more; for a name near the system's limit it cannot be made, so
// the write fails whoever runs the test.
TEST_F(TrackersCell, AFailedWriteKeepsTheFileAndTheListAndLeavesNothingBusy) {
  // The name has 8 + 236 + 6 = 250 characters. Where names may have 255, the file itself can be
  // made, but a temporary name more than five characters longer cannot.
  const std::string longName = "tracker." + std::string(236, 'x') + ".ormax";
  folder.write("trackers/" + longName, trackerDocument("aaaaaaaaaaaa", "Alpha", "  readstatus:\n    1: 1;2\n"));
  auto container = loaded();
  const std::string before = folder.read("trackers/" + longName);
  const auto listBefore = list(*container);

  // Goes to the notifier directly, because the error is wanted here as a value to check.
  auto tapped = settle(loop, trackers(*container).updateReadStatus(1, "aaaaaaaaaaaa", true, kToday, 3));
  EXPECT_NE(errorOf(std::move(tapped)), "");
  EXPECT_EQ(folder.read("trackers/" + longName), before);
  EXPECT_EQ(list(*container), listBefore);
  EXPECT_FALSE(cell(*container).isLoading());
  EXPECT_EQ(folder.list("trackers"), std::vector<std::string>{longName}) << "no temporary file remains";

  // A rename writes to the same long file name, so it fails in the same way and must leave the old
  // name in the list.
  auto renamed = settle(loop, trackers(*container).upsert(listBefore[0].copyWith({.name = "Renamed"})));
  EXPECT_NE(errorOf(std::move(renamed)), "");
  EXPECT_EQ(folder.read("trackers/" + longName), before);
  EXPECT_EQ(list(*container), listBefore);

  // The next operation runs: no turn was left held.
  EXPECT_EQ(upsert(*container, draft("Other")), std::nullopt);
  EXPECT_EQ(namesOf(list(*container)), (std::vector<std::string>{"Alpha", "Other"}));
}

TEST_F(TrackersCell, AFolderThatCannotBeWrittenFailsTheChange) {
  // The load comes first, while there is no trackers folder at all, which counts as an empty list.
  auto container = loaded();
  // A plain file under the folder's name keeps the folder from being made, whatever the
  // permissions of the user.
  folder.write("trackers", "a file where the folder should be");
  auto created = settle(loop, trackers(*container).upsert(draft("Plan")));
  EXPECT_NE(errorOf(std::move(created)), "");
  EXPECT_TRUE(list(*container).empty());
  EXPECT_FALSE(cell(*container).isLoading());
  EXPECT_EQ(folder.read("trackers"), "a file where the folder should be");
}

TEST_F(TrackersCell, AFailedReloadKeepsThePreviousListAndATryAgainWorks) {
  folder.write("trackers/tracker.a.ormax", trackerDocument("aaaaaaaaaaaa", "Alpha"));
  auto container = loaded();
  // Moving the folder aside keeps the tracker for the second reload, while the file put in its
  // place makes the first one fail.
  fs::rename(folder.path("trackers"), folder.path("aside"));
  folder.write("trackers", "a file where the folder should be");
  auto failed = settle(loop, trackers(*container).reload());
  EXPECT_NE(errorOf(std::move(failed)), "");
  EXPECT_FALSE(cell(*container).isLoading());
  EXPECT_EQ(namesOf(list(*container)), std::vector<std::string>{"Alpha"});

  // The file has to go first, since a folder cannot be renamed onto it.
  fs::remove(folder.path("trackers"));
  fs::rename(folder.path("aside"), folder.path("trackers"));
  folder.write("trackers/tracker.b.ormax", trackerDocument("bbbbbbbbbbbb", "Beta"));
  EXPECT_EQ(errorOf(settle(loop, trackers(*container).reload())), "");
  EXPECT_EQ(namesOf(list(*container)), (std::vector<std::string>{"Alpha", "Beta"}));
}

TEST_F(TrackersCell, AFirstLoadThatFailsHoldsItsErrorUntilAReload) {
  folder.write("trackers", "a file where the folder should be");
  auto container = loaded();
  // There is no earlier list to fall back on, so the cell holds the error itself.
  EXPECT_TRUE(cell(*container).hasError());
  fs::remove(folder.path("trackers"));
  EXPECT_EQ(errorOf(settle(loop, trackers(*container).reload())), "");
  // With the file gone there is no folder either, and that loads as an empty list and clears the
  // error.
  EXPECT_TRUE(list(*container).empty());
}

TEST_F(TrackersCell, AReloadKeepsTheListWhileItLoads) {
  folder.write("trackers/tracker.a.ormax", trackerDocument("aaaaaaaaaaaa", "Alpha"));
  auto container = loaded();
  std::vector<std::pair<bool, std::vector<std::string>>> seen;
  Subscription subscription = container->listen(trackersProvider, [&](const AsyncValue<std::vector<ReadingTracker>>& v) {
    // Notes an empty list when there is no value, so a reload that dropped the list while loading
    // would show up as a difference.
    seen.emplace_back(v.isLoading(), v.hasValue() ? namesOf(v.value()) : std::vector<std::string>{});
  });
  folder.write("trackers/tracker.b.ormax", trackerDocument("bbbbbbbbbbbb", "Beta"));
  EXPECT_EQ(errorOf(settle(loop, trackers(*container).reload())), "");
  // Exactly two notices are expected: the old list marked as loading, then the new one. Listening
  // does not report the value already there.
  const std::vector<std::pair<bool, std::vector<std::string>>> expected = {
      {true, {"Alpha"}}, {false, {"Alpha", "Beta"}}};
  EXPECT_EQ(seen, expected);
}

TEST(TrackerDrafts, ANewDraft) {
  const ReadingTracker a = newTrackerDraft(kToday);
  EXPECT_EQ(a.guid.size(), 32u);
  // The guid does not depend on the day alone; two drafts of the same day differ.
  EXPECT_NE(a.guid, newTrackerDraft(kToday).guid);
  EXPECT_EQ(a.name, "");
  EXPECT_EQ(a.colorRef, 10092441);
  EXPECT_EQ(a.createdDate, kToday);
  EXPECT_EQ(a.targetMode, 1);
  EXPECT_EQ(a.statReadProportion, 0.0);
  EXPECT_EQ(a.statLastReadProportion, 0.0);
  EXPECT_TRUE(a.readStatus.empty());
  // A draft has no file path until it is saved, and no goal until one is switched on.
  EXPECT_FALSE(a.targetDate || a.targetStart || a.statReadDate || a.statLastReadDate || a.filePath);
}

TEST(TrackerDrafts, GoalToggle) {
  ReadingTracker tracker = newTrackerDraft(kToday);
  // Starts from mode 2 to show that switching the goal on sets the mode back to 1.
  tracker.targetMode = 2;
  const ReadingTracker on = applyTrackerGoalToggle(tracker, true, ymd(2028, 2, 29));
  EXPECT_EQ(on.targetStart, ymd(2028, 2, 29));
  // The goal is one calendar year after the start. 29 February 2028 has no counterpart in 2029 and
  // moves on to 1 March, while 9 March 2025 simply gives 9 March 2026.
  EXPECT_EQ(on.targetDate, ymd(2029, 3, 1));
  EXPECT_EQ(on.targetMode, 1);
  EXPECT_EQ(applyTrackerGoalToggle(tracker, true, kToday).targetDate, ymd(2026, 3, 9));

  // The mode is set to 2 once more, so that switching off is seen to reset it as well as to clear
  // both dates.
  const ReadingTracker off = applyTrackerGoalToggle(on.copyWith({.targetMode = 2}), false, kToday);
  EXPECT_EQ(off.targetStart, std::nullopt);
  EXPECT_EQ(off.targetDate, std::nullopt);
  EXPECT_EQ(off.targetMode, 1);
}

}  // namespace
}  // namespace lumenar
