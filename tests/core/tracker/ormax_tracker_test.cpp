/*
 * Takes reading trackers through their text form and back. Parsing goes from text to OrmaxReader
 * to OrmaxTracker to a plain ReadingTracker; writing goes the other way, with updateContent called
 * before the reader is serialized. The small helpers wrap both directions so that each test deals
 * only with text and trackers. The tests cover a lossless round trip, what is dropped or
 * defaulted, which documents are refused and with which message, and dates at both ends of the
 * calendar.
 */
#include "core/tracker/ormax_tracker.h"

#include <gtest/gtest.h>

#include "core/ormax/ormax_errors.h"
#include "core/tracker/tracker_stats.h"
#include "core/tracker/tracker_test_dates.h"

namespace lumenar {
namespace {

using testing::ymd;

// Every field a tracker document holds, in the form the writer gives it.
constexpr const char* kFullDocument =
    "---\n"
    "ormax:\n"
    "  type: \"tracker\"\n"
    "  version: 1.0\n"
    "tracker:\n"
    "  GUIDTracker: \"00112233445566778899aabbccddeeff\"\n"
    "  Name: \"Année \\\"plan\\\"\"\n"
    "  Color: 4699135\n"
    "  TargetMode: 2\n"
    "  StatLastReadProportion: 1.25\n"
    "  StatReadProportion: 3.0\n"
    "  CreatedDate: \"2024-12-31\"\n"
    "  TargetDate: \"2025-12-31\"\n"
    "  TargetStart: \"0987-01-01\"\n"
    "  StatLastReadDate: \"2025-01-09\"\n"
    "  StatReadDate: \"2025-01-10\"\n"
    "  readstatus:\n"
    "    1: \"1;2;3\"\n"
    "    40: \"1;5.012\"\n"
    "---\n";

// updateContent has to run before serialize, so that the reader's text holds the tracker's fields.
std::string written(const ReadingTracker& tracker) {
  OrmaxTracker document = OrmaxTracker::fromTracker(tracker);
  document.updateContent();
  return document.reader().serialize();
}

// The path is not part of the text, so a caller that wants it in the tracker has to pass it in.
ReadingTracker read(const std::string& text, std::optional<std::string> path = std::nullopt) {
  return OrmaxTracker::fromReader(OrmaxReader::parse(text), std::move(path)).tracker();
}

// The header lines go inside the ormax map and need two spaces of indent; fields start at column 0
// as maps of their own. Both must end in a newline, or the next line would be joined to them.
std::string document(const std::string& header, const std::string& fields) {
  return "---\normax:\n" + header + fields + "---\n";
}

TEST(OrmaxTracker, ARoundTripKeepsEveryField) {
  const ReadingTracker tracker = read(kFullDocument, "/data/trackers/tracker.0011223344.ormax");
  EXPECT_EQ(tracker.guid, "00112233445566778899aabbccddeeff");
  EXPECT_EQ(tracker.name, "Année \"plan\"");
  EXPECT_EQ(tracker.colorRef, 4699135);
  EXPECT_EQ(tracker.targetMode, 2);
  EXPECT_EQ(tracker.statLastReadProportion, 1.25);
  EXPECT_EQ(tracker.statReadProportion, 3.0);
  EXPECT_EQ(tracker.createdDate, ymd(2024, 12, 31));
  EXPECT_EQ(tracker.targetDate, ymd(2025, 12, 31));
  // Years are written with four digits, so 987 has to come back from "0987" and go out in that
  // form again.
  EXPECT_EQ(tracker.targetStart, ymd(987, 1, 1));
  EXPECT_EQ(tracker.statLastReadDate, ymd(2025, 1, 9));
  EXPECT_EQ(tracker.statReadDate, ymd(2025, 1, 10));
  EXPECT_EQ(tracker.readStatus, (std::map<std::int64_t, std::string>{{1, "1;2;3"}, {40, "1;5.012"}}));
  EXPECT_EQ(tracker.filePath, "/data/trackers/tracker.0011223344.ormax");

  EXPECT_EQ(written(tracker), kFullDocument) << "the path is never written";
  // The path is handed over a second time because the written text has lost it.
  EXPECT_EQ(read(written(tracker), tracker.filePath), tracker);
}

TEST(OrmaxTracker, WritingBuildsAFreshDocument) {
  // Holds things the tracker has no field for: an author, a notes entry, an Extra key and a body
  // after the front matter. It also lists book 40 before book 5.
  const std::string loaded = document("  type: tracker\n  version: 1\n  author: someone\n",
                                      "notes: keep me?\n"
                                      "tracker:\n  GUIDTracker: abcdefghijkl\n  Name: Plan\n  Extra: 1\n"
                                      "  readstatus:\n    40: '3'\n    5: '1; 2'\n") +
                             "a body\n";
  const std::string text = written(read(loaded));
  // None of the unknown parts survive. Missing fields come out as defaults, such as colour
  // 10092441 and target mode 1, while missing dates are left out altogether. Books are ordered as
  // numbers, since as text "40" would come before "5", and the chapter text "1; 2" keeps its inner
  // space.
  EXPECT_EQ(text,
            "---\normax:\n  type: \"tracker\"\n  version: 1.0\ntracker:\n"
            "  GUIDTracker: \"abcdefghijkl\"\n  Name: \"Plan\"\n  Color: 10092441\n  TargetMode: 1\n"
            "  StatLastReadProportion: 0.0\n  StatReadProportion: 0.0\n"
            "  readstatus:\n    5: \"1; 2\"\n    40: \"3\"\n---\n");
}

TEST(OrmaxTracker, ReadingFailures) {
  struct Case {
    const char* label;
    std::string text;
    std::string message;
  };
  // The smallest valid tracker part, so that in the header cases only the header can be at fault.
  const std::string fields = "tracker:\n  GUIDTracker: g\n";
  // Version 2 and version 3 fail with different messages: 2 is refused for this type, 3 is refused
  // as an ormax version. A missing tracker map and an empty GUID share one message, because either
  // way there is no GUID.
  const std::vector<Case> cases = {
      {"version 2", document("  type: tracker\n  version: 2\n", fields), "unsupported version for this type"},
      {"version 3", document("  type: tracker\n  version: 3\n", fields), "unsupported ormax.version: 3"},
      {"type bible", document("  type: bible\n", fields), "Expected ORMAX type tracker"},
      {"no type", document("  version: 1.0\n", fields), "Expected ORMAX type tracker"},
      {"no tracker field", document("  type: tracker\n", "other: 1\n"), "Tracker GUIDTracker is missing."},
      {"empty GUID", document("  type: tracker\n", "tracker:\n  GUIDTracker: ''\n"), "Tracker GUIDTracker is missing."},
      {"tracker not a map", document("  type: tracker\n", "tracker: [1, 2]\n"),
       "The field \"tracker\" must hold a map (got List)."},
      {"type not text", document("  type: [tracker]\n", fields), "ormax.type must be a string (got List)."},
      {"colour not finite", document("  type: tracker\n", fields + "  Color: .inf\n"),
       "Tracker Color is not a finite number."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      read(c.text);
      // Records the failure without throwing, so by default the loop goes on to the remaining
      // cases.
      ADD_FAILURE() << "did not throw";
    } catch (const std::exception& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  // The loop catches std::exception and compares text only; these two lines pin the exception
  // types that callers can catch.
  EXPECT_THROW(read(document("  type: bible\n", fields)), OrmaxTypeException);
  EXPECT_THROW(read(document("  type: tracker\n  version: 2.0\n", fields)), OrmaxParseException);
}

TEST(OrmaxTracker, LenientDocumentsLoad) {
  // No version, a GUID of blanks, and no other field.
  const ReadingTracker blank = read(document("  type: tracker\n", "tracker:\n  GUIDTracker: '   '\n"));
  // Only an empty GUID counts as missing. Blanks are kept as they are, without trimming.
  EXPECT_EQ(blank.guid, "   ");
  EXPECT_EQ(blank.name, "");
  // Version 1 as a number, 0.1 as text.
  EXPECT_NO_THROW(read(document("  type: tracker\n  version: 1\n", "tracker:\n  GUIDTracker: g\n")));
  EXPECT_NO_THROW(read(document("  type: tracker\n  version: '0.1'\n", "tracker:\n  GUIDTracker: g\n")));
}

// A document from elsewhere may hold the calendar's first and last days; they
// load, write back and give goal figures without failing.
TEST(OrmaxTracker, DatesAtTheCalendarsEnds) {
  const ReadingTracker tracker =
      read(document("  type: tracker\n", "tracker:\n  GUIDTracker: g\n  TargetMode: 2\n"
                                         "  CreatedDate: 0001-01-01\n  TargetStart: 0001-01-01\n"
                                         "  TargetDate: 9999-12-31\n  StatReadDate: 9999-12-31\n"
                                         "  StatLastReadDate: 0001-01-01\n  StatReadProportion: 1.0\n"
                                         "  readstatus:\n    1: 1;2\n"));
  EXPECT_EQ(tracker.targetStart, kFirstTrackerDate);
  EXPECT_EQ(tracker.targetDate, kLastTrackerDate);
  EXPECT_EQ(read(written(tracker)), tracker);
  // Stands for no goal met, no whole number and no percentage due.
  const TrackerGoalFigures noGoal{false, 0, 0.0};
  // The first day has no day before it and the last has none after it, so date arithmetic must not
  // step outside the calendar.
  for (TrackerDate today : {kFirstTrackerDate, ymd(2025, 1, 10), kLastTrackerDate}) {
    // Over the whole calendar the fixed share rounds to 0.
    EXPECT_EQ(computeTrackerGoal(tracker, 0.17, today), noGoal);
  }
  // Mode 1 spreads what is still unread over the days left. From 2025 to the end of 9999 that is
  // about 2.9 million days, so the daily share again rounds to 0.
  const ReadingTracker restSpread = tracker.copyWith({.targetMode = 1});
  EXPECT_EQ(computeTrackerGoal(restSpread, 0.17, ymd(2025, 1, 10)), noGoal);
  // On the last day the whole rest is due; Genesis 1 and 2 count 0.17.
  const TrackerStats last = computeTrackerStats(restSpread, kLastTrackerDate);
  EXPECT_EQ(last.totalPercent, 0.17);
  // With a single day left the remainder is not divided, so 0.17 % falls far short of the goal.
  EXPECT_FALSE(last.dailyGoalMet);
  EXPECT_EQ(last.dailyProgressPercent, 0.17);
}

}  // namespace
}  // namespace lumenar
