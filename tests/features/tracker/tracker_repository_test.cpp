/*
 * These tests run a tracker repository against real files in a temporary folder and compare what
 * it lists, reports, writes and removes. Each call to repository() builds a new object on the same
 * data root, so a save, a load and a delete share nothing but the files on disk. Loading returns
 * the readable trackers sorted by name, next to a list of issues for the files that could not be
 * read. The indexes used on loaded trackers follow from that name order, so renaming a tracker in
 * a test can move it.
 */
#include "features/tracker/repositories/tracker_repository.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/tracker/tracker_stats.h"
#include "support/temp_folder.h"
#include "features/tracker/tracker_files.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;
using testing::namesOf;
using testing::trackerDocument;

class TrackerRepositoryTest : public ::testing::Test {
 protected:
  TrackerRepository repository() const { return TrackerRepository(LumenarDataPath::fromRoot(folder.path())); }
  std::string trackerFile(const std::string& name) const { return folder.path("trackers/" + name); }

  TempFolder folder;
};

TEST_F(TrackerRepositoryTest, TheFolderIsTheDataRootsTrackersFolder) {
  EXPECT_EQ(repository().trackersDirectory(), folder.path() + "/trackers");
  EXPECT_EQ(repository().loadAll(), TrackerLoadResult{}) << "a missing folder holds nothing";
  EXPECT_FALSE(folder.exists("trackers")) << "loading creates nothing";
}

TEST_F(TrackerRepositoryTest, OnlyFilesNamedLikeTrackersLoadSortedByName) {
  // This name fails on its capital T and the next one on its upper-case extension, so matching is
  // case-sensitive. Both hold valid documents, which leaves the name as the reason they are
  // skipped.
  folder.write("trackers/Tracker.A.ormax", trackerDocument("aaaaaaaaaaaa", "A"));
  folder.write("trackers/tracker.b.ORMAX", trackerDocument("bbbbbbbbbbbb", "B"));
  folder.write("trackers/notes.txt", trackerDocument("cccccccccccc", "C"));
  // A folder is skipped even when its name matches, and the file written under sub/ shows that the
  // search does not descend.
  folder.mkdir("trackers/tracker.c.ormax");
  folder.write("trackers/sub/tracker.d.ormax", trackerDocument("dddddddddddd", "D"));
  folder.write("trackers/tracker.anything.ormax", trackerDocument("eeeeeeeeeeee", "beta"));
  folder.write("trackers/tracker.0123456789.ormax", trackerDocument("0123456789ab", "Alpha"));
  folder.write("elsewhere/plan.ormax", trackerDocument("ffffffffffff", "alpha linked"));
  // The name of the link decides, not that of its target: plan.ormax would not match by itself.
  // The dangling link after it is passed over.
  fs::create_symlink(folder.path("elsewhere/plan.ormax"), trackerFile("tracker.link.ormax"));
  fs::create_symlink(folder.path("elsewhere/gone.ormax"), trackerFile("tracker.dangling.ormax"));
  // What a write interrupted by a crash leaves behind is never a tracker.
  folder.write("trackers/.tracker.0123456789.ormax.tmp-12-0", trackerDocument("0123456789ab", "Half written"));

  const TrackerLoadResult loaded = repository().loadAll();
  // The order comes from the names inside the documents. By file name (0123456789, anything, link)
  // it would be Alpha, beta, alpha linked.
  EXPECT_EQ(namesOf(loaded.trackers), (std::vector<std::string>{"Alpha", "alpha linked", "beta"}));
  EXPECT_EQ(loaded.trackers[2].filePath, trackerFile("tracker.anything.ormax"));
  EXPECT_EQ(loaded.trackers[1].filePath, trackerFile("tracker.link.ormax"));
  // Skipped entries are not issues; those are kept for files that match by name and then fail to
  // read.
  EXPECT_TRUE(loaded.issues.empty());
}

TEST_F(TrackerRepositoryTest, NamesSortIgnoringCase) {
  folder.write("trackers/tracker.1.ormax", trackerDocument("111111111111", "beta"));
  folder.write("trackers/tracker.2.ormax", trackerDocument("222222222222", "Alpha"));
  folder.write("trackers/tracker.3.ormax", trackerDocument("333333333333", "Évangiles"));
  folder.write("trackers/tracker.4.ormax", trackerDocument("444444444444", "Zèle"));
  // A plain byte order would put Zèle before beta, as Z is below b. With case ignored z follows b,
  // and É still comes last because accents are not folded to their base letter.
  EXPECT_EQ(namesOf(repository().loadAll().trackers), (std::vector<std::string>{"Alpha", "beta", "Zèle", "Évangiles"}));
}

// A tracker that cannot be read is named, with the reason, instead of being
// listed; every other tracker still loads.
TEST_F(TrackerRepositoryTest, UnreadableTrackersAreReportedByFileName) {
  folder.write("trackers/tracker.good.ormax", trackerDocument("goodgoodgood", "Good"));
  folder.write("trackers/tracker.token.ormax",
               trackerDocument("tokentokento", "Token", "  readstatus:\n    1: \"1;nan;3\"\n"));
  // The C library's strtod would accept 0x1p3 as 8, and nan as a number too; the reader must
  // refuse both spellings.
  folder.write("trackers/tracker.hex.ormax", trackerDocument("hexhexhexhex", "Hex", "  readstatus:\n    40: 0x1p3\n"));
  folder.write("trackers/tracker.bible.ormax", "---\normax:\n  type: bible\n---\n");
  folder.write("trackers/tracker.noguid.ormax", "---\normax:\n  type: tracker\ntracker:\n  Name: x\n---\n");
  folder.write("trackers/tracker.yaml.ormax", "---\ntracker: [\n---\n");
  folder.write("trackers/tracker.colour.ormax", trackerDocument("colourcolour", "Colour", "  Color: .nan\n"));

  const TrackerLoadResult loaded = repository().loadAll();
  EXPECT_EQ(namesOf(loaded.trackers), std::vector<std::string>{"Good"});
  std::vector<std::string> files;
  for (const auto& issue : loaded.issues) files.push_back(issue.fileName);
  // Issues come in file name order whatever order the directory is listed in, which is what makes
  // the indexes below stable: 0 is bible, 2 is hex, 3 is noguid and 4 is token.
  EXPECT_EQ(files, (std::vector<std::string>{"tracker.bible.ormax", "tracker.colour.ormax", "tracker.hex.ormax",
                                             "tracker.noguid.ormax", "tracker.token.ormax", "tracker.yaml.ormax"}));
  EXPECT_EQ(loaded.issues[0].reason, "Invalid argument(s): Expected ORMAX type tracker");
  EXPECT_EQ(loaded.issues[2].reason, "FormatException: Invalid double: 0x1p3");
  EXPECT_EQ(loaded.issues[3].reason, "FormatException: Tracker GUIDTracker is missing.");
  EXPECT_EQ(loaded.issues[4].reason, "FormatException: Invalid double: nan");
}

TEST_F(TrackerRepositoryTest, DatesAtTheCalendarsEndsLoad) {
  folder.write("trackers/tracker.ends.ormax",
               trackerDocument("endsendsends", "Ends",
                               "  TargetMode: 2\n  CreatedDate: 0001-01-01\n  TargetStart: 0001-01-01\n"
                               "  TargetDate: 9999-12-31\n  StatReadDate: 9999-12-31\n  readstatus:\n    1: 1;2\n"));
  const TrackerLoadResult loaded = repository().loadAll();
  // An ASSERT, because the next line indexes the first tracker and must not run on an empty list.
  ASSERT_EQ(loaded.trackers.size(), 1u);
  // The target runs from the first day to the last, 3,652,059 days counting both ends, so the
  // statistics have to do their date arithmetic at the limits of the range as well as load the
  // file. The two chapters in the readstatus entry still count.
  const TrackerStats stats = computeTrackerStats(loaded.trackers[0], kLastTrackerDate);
  EXPECT_EQ(stats.otChaptersRead, 2);
  EXPECT_FALSE(stats.dailyGoalMet);
  EXPECT_EQ(stats.dailyProgressPercent, 0.0);
}

// A missing folder loads as empty, but a path that exists and is no folder throws, so the caller
// can tell the two apart.
TEST_F(TrackerRepositoryTest, AFolderThatCannotBeListedFailsTheLoad) {
  folder.write("trackers", "a file where the folder should be");
  EXPECT_THROW(repository().loadAll(), fs::filesystem_error);
}

TEST_F(TrackerRepositoryTest, SavingNamesNewFilesAfterTheGuidAndKeepsLoadedPaths) {
  ReadingTracker tracker;
  tracker.guid = "0123456789abcdef0123456789abcdef";
  tracker.name = "Plan";
  const ReadingTracker saved = repository().save(tracker);
  EXPECT_EQ(saved.guid, tracker.guid);
  // The file name takes the first ten characters of the GUID, here 0123456789.
  EXPECT_EQ(saved.filePath, trackerFile("tracker.0123456789.ormax"));
  EXPECT_EQ(repository().loadAll().trackers, std::vector<ReadingTracker>{saved});
  EXPECT_EQ(folder.list("trackers"), std::vector<std::string>{"tracker.0123456789.ormax"}) << "no temporary file";

  folder.write("trackers/tracker.anything.ormax", trackerDocument("eeeeeeeeeeee", "Other"));
  // Index 0 is Other because it sorts before Plan. Once renamed to Renamed it sorts after Plan,
  // hence index 1 in the last check.
  ReadingTracker other = repository().loadAll().trackers[0];
  ASSERT_EQ(other.name, "Other");
  // The loaded tracker carries its filePath, so saving goes back to tracker.anything.ormax instead
  // of making a file named after its GUID.
  repository().save(other.copyWith({.name = "Renamed"}));
  EXPECT_EQ(folder.list("trackers"), (std::vector<std::string>{"tracker.0123456789.ormax", "tracker.anything.ormax"}));
  EXPECT_EQ(repository().loadAll().trackers[1].name, "Renamed");
}

TEST_F(TrackerRepositoryTest, ANewTrackerWhoseNameIsTakenGetsAFreshGuid) {
  // Any existing file takes the name, even one that does not parse. It must keep its content, so
  // the new tracker gives way by changing its GUID, and callers have to go on with the returned
  // copy.
  folder.write("trackers/tracker.0123456789.ormax", "not even a tracker");
  ReadingTracker tracker;
  tracker.guid = "0123456789abcdef0123456789abcdef";
  tracker.name = "Plan";
  const ReadingTracker saved = repository().save(tracker);
  EXPECT_NE(saved.guid, tracker.guid);
  EXPECT_EQ(saved.filePath, trackerFile(trackerOrmaxFileName(saved.guid)));
  EXPECT_EQ(folder.read("trackers/tracker.0123456789.ormax"), "not even a tracker");
  const auto loaded = repository().loadAll().trackers;
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].guid, saved.guid);

  // A GUID that cannot name a file inside the folder is replaced as well.
  for (const std::string guid : {"short", "../../../../escape"}) {
    // The loop changes the original tracker, which never received a filePath, so each save takes
    // the path for new files. The first GUID is shorter than the ten characters a name needs; the
    // second is long enough but would put slashes into it.
    tracker.guid = guid;
    const ReadingTracker renamed = repository().save(tracker);
    EXPECT_EQ(renamed.guid.size(), 32u);
    EXPECT_EQ(fs::path(*renamed.filePath).parent_path(), fs::path(folder.path("trackers")));
  }
}

TEST_F(TrackerRepositoryTest, DeletingRemovesTheFileOnly) {
  folder.write("trackers/tracker.anything.ormax", trackerDocument("eeeeeeeeeeee", "Plan"));
  folder.write("trackers/tracker.other.ormax", trackerDocument("ffffffffffff", "Other"));
  // Other sorts before Plan, so Plan is at index 1.
  const ReadingTracker plan = repository().loadAll().trackers[1];
  repository().deleteTracker(plan);
  EXPECT_EQ(folder.list("trackers"), std::vector<std::string>{"tracker.other.ormax"});
  EXPECT_NO_THROW(repository().deleteTracker(plan)) << "already gone";
  EXPECT_NO_THROW(repository().deleteTracker(ReadingTracker{})) << "never saved";
}

}  // namespace
}  // namespace lumenar
