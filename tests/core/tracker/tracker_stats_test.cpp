/*
 * Works through the reading statistics, the daily goal and the bookkeeping behind it, with the
 * current day passed in so that results do not depend on the clock. The helpers build trackers for
 * two kinds of goal: a fixed daily share from a start date, or the rest spread over the days left.
 * The second kind needs the total at the start of today, which comes from two saved pairs of date
 * and proportion that applyReadStatusChange keeps up to date.
 */
#include "core/tracker/tracker_stats.h"

#include <gtest/gtest.h>

#include "core/bible_catalog/default_book_table.h"
#include "core/tracker/read_status.h"
#include "core/tracker/tracker_format.h"
#include "core/tracker/tracker_test_dates.h"

namespace lumenar {
namespace {

using testing::ymd;

// Chapter 0 stands for the whole book here, and the empty text is a book with nothing read yet.
std::string wholeBook(std::int64_t uid) { return ReadStatusCodec::setReadStatus(uid, 0, true, ""); }

ReadingTracker reading(std::map<std::int64_t, std::string> status) {
  ReadingTracker tracker;
  tracker.guid = "0123456789abcdef";
  tracker.readStatus = std::move(status);
  return tracker;
}

ReadingTracker fixedShareGoal(TrackerDate start, TrackerDate target) {
  ReadingTracker tracker = reading({});
  tracker.targetMode = 2;
  tracker.targetStart = start;
  tracker.targetDate = target;
  return tracker;
}

// A rest-spread goal whose total at the start of `today` was `base`.
ReadingTracker restSpreadGoal(TrackerDate target, TrackerDate lastChange, double base) {
  // The last change must not fall on today, or the base is taken from the other saved pair
  // instead. The mode stays at its default of 1.
  ReadingTracker tracker = reading({});
  tracker.targetDate = target;
  tracker.statReadDate = lastChange;
  tracker.statReadProportion = base;
  return tracker;
}

constexpr TrackerGoalFigures kNoGoal{false, 0, 0.0};

TEST(TrackerStats, StaticChapterCountsComeFromTheDefaultTable) {
  EXPECT_EQ(TrackerStats::totalChapters(), 1189);
  EXPECT_EQ(TrackerStats::totalChaptersOt(), 929);
  EXPECT_EQ(TrackerStats::totalChaptersNt(), 260);
}

TEST(TrackerStats, CompleteBooksCountAndShareInTheWhole) {
  const TrackerStats genesis = computeTrackerStats(reading({{1, wholeBook(1)}}), ymd(2025, 1, 1));
  // The book percent is compared with a tolerance for floating-point error, the rounded total
  // exactly. That total of 4.75 is more than 50 of 1189 chapters (4.21), so books do not weigh by
  // their number of chapters.
  EXPECT_NEAR(genesis.bookPercents.at(1), 100.0, 1e-9);
  EXPECT_EQ(genesis.otBooksComplete, 1);
  EXPECT_EQ(genesis.otChaptersRead, 50);
  EXPECT_EQ(genesis.totalPercent, 4.75);
  EXPECT_EQ(genesis.ntPercent, 0.0);
  EXPECT_EQ(genesis.ntBooksComplete, 0);

  const TrackerStats two = computeTrackerStats(reading({{2, wholeBook(2)}, {3, wholeBook(3)}}), ymd(2025, 1, 1));
  EXPECT_EQ(two.otBooksComplete, 2);
  EXPECT_EQ(formatTrackerPercent(two.bookPercents.at(2)), "100%");
  EXPECT_EQ(formatTrackerPercent(two.bookPercents.at(3)), "100%");
  EXPECT_EQ(two.otChaptersRead, 40 + 27);
}

TEST(TrackerStats, VersesOfAChapterCountByTheirShare) {
  // Genesis 1 whole (2.08) and 16 of the 25 verses of Genesis 2 (1.57 × 16/25).
  const TrackerStats stats = computeTrackerStats(reading({{1, "1;2.016"}}), ymd(2025, 1, 1));
  // The exact sum is 2.08 + 1.0048 = 3.0848, so the expected 3.08 depends on rounding to two
  // decimals. The total is 3.08 percent of the 4.75 that Genesis is worth, 0.1463, rounded to
  // 0.15. Chapter 2 is unfinished, so one chapter counts as read.
  EXPECT_NEAR(stats.bookPercents.at(1), 3.08, 1e-9);
  EXPECT_EQ(stats.totalPercent, 0.15);
  EXPECT_EQ(stats.otChaptersRead, 1);
  EXPECT_EQ(stats.otBooksComplete, 0);
}

TEST(TrackerStats, TokensOutsideTheBookAndBooksOutsideTheCanonAreIgnored) {
  // Genesis has 50 chapters, so 0, 51, -1 and 0.5 name none of them, yet the book keeps an entry
  // of 0.0. Book 67 must be skipped without parsing its text, since a word under book 1 throws.
  // Book 40 has an empty text and gets no entry.
  const TrackerStats stats =
      computeTrackerStats(reading({{1, "0;51;-1;0.5"}, {67, "not a number"}, {0, "1"}, {40, ""}}), ymd(2025, 1, 1));
  EXPECT_EQ(stats.bookPercents, (std::map<std::int64_t, double>{{1, 0.0}}));
  EXPECT_EQ(stats.totalPercent, 0.0);
  EXPECT_EQ(stats.otChaptersRead, 0);
}

TEST(TrackerStats, TheWholeBible) {
  std::map<std::int64_t, std::string> all;
  for (std::int64_t uid = 1; uid <= kDefaultBookCount; ++uid) all[uid] = wholeBook(uid);
  const TrackerStats stats = computeTrackerStats(reading(all), ymd(2025, 1, 1));
  EXPECT_EQ(stats.totalPercent, 100.0);
  EXPECT_EQ(stats.otPercent, 100.0);
  EXPECT_EQ(stats.ntPercent, 100.0);
  EXPECT_EQ(stats.otBooksComplete, 39);
  EXPECT_EQ(stats.ntBooksComplete, 27);
  EXPECT_EQ(stats.otChaptersRead, TrackerStats::totalChaptersOt());
  EXPECT_EQ(stats.ntChaptersRead, TrackerStats::totalChaptersNt());
  EXPECT_EQ(stats.dailyGoalMet, false) << "no target date, no goal";
}

TEST(TrackerStats, ATokenThatIsNoNumberFailsTheStatistics) {
  EXPECT_THROW(computeTrackerStats(reading({{1, "1;x"}}), ymd(2025, 1, 1)), ReadStatusFormatException);
  EXPECT_THROW(applyReadStatusChange(reading({{1, "nan"}}), 1, 2, true, ymd(2025, 1, 1)), ReadStatusFormatException);
}

TEST(TrackerGoal, FixedDailyShareFromTheStartDate) {
  // 1 January to 31 December 2025: 365 days, 0.274 a day; on 10 January the
  // share due runs from 2.466 to 2.74.
  const ReadingTracker tracker = fixedShareGoal(ymd(2025, 1, 1), ymd(2025, 12, 31));
  const TrackerDate today = ymd(2025, 1, 10);
  // The daily share is rounded to three decimals: 2.5 / 0.274 = 9.124, so the tenth share,
  // today's, is 12.41 percent filled; the unrounded 0.27397 would give 12.5. For 1.0 the quotient
  // is 3.65, whose 3 whole shares are six behind the nine due before today. For 5.0 it is 18.25,
  // eight beyond the ten due by the day's end.
  EXPECT_EQ(computeTrackerGoal(tracker, 2.5, today), (TrackerGoalFigures{false, 0, 12.41}));
  EXPECT_EQ(computeTrackerGoal(tracker, 1.0, today), (TrackerGoalFigures{false, -6, 64.96}));
  EXPECT_EQ(computeTrackerGoal(tracker, 5.0, today), (TrackerGoalFigures{true, 8, 24.82}));
  // Mode 2 without a start date spreads the rest instead.
  ReadingTracker noStart = tracker;
  noStart.targetStart.reset();
  EXPECT_NE(computeTrackerGoal(noStart, 5.0, today), computeTrackerGoal(tracker, 5.0, today));
}

TEST(TrackerGoal, ATargetBeforeTheStartFollowsTheFormulas) {
  // Two days before the start: a daily share of -100.
  const ReadingTracker tracker = fixedShareGoal(ymd(2025, 1, 10), ymd(2025, 1, 8));
  // With both days counted, the span is -2 + 1 = -1 days. The days ahead are (5 + 100) / -100 =
  // -1.05, rounded down to -2, and the percent is 5 / -100, which keeps its sign as -5.0.
  EXPECT_EQ(computeTrackerGoal(tracker, 5.0, ymd(2025, 1, 10)), (TrackerGoalFigures{true, -2, -5.0}));
}

TEST(TrackerGoal, RestSpreadOverTheDaysLeft) {
  // 89 days left after today, 9 at the start of today, 12 now: 0.98 a day.
  const TrackerDate today = ymd(2025, 1, 10);
  const ReadingTracker tracker = restSpreadGoal(ymd(2025, 4, 9), ymd(2025, 1, 9), 9.0);
  // The rest is measured from the current total and today counts as a day: 88 / 90 = 0.98. The 3
  // read today are 3.06 shares: today's own, two more, and 6.12 percent of the next.
  EXPECT_EQ(computeTrackerGoal(tracker, 12.0, today), (TrackerGoalFigures{true, 2, 6.12}));
  EXPECT_EQ(computeTrackerGoal(tracker, 9.0, today), (TrackerGoalFigures{false, 0, 0.0}));
  // After the target date the whole rest (88) is today's share.
  EXPECT_EQ(computeTrackerGoal(tracker, 12.0, ymd(2025, 5, 1)), (TrackerGoalFigures{false, 0, 3.41}));
  // Any mode but 2 spreads the rest.
  ReadingTracker mode3 = tracker;
  mode3.targetMode = 3;
  EXPECT_EQ(computeTrackerGoal(mode3, 12.0, today), (TrackerGoalFigures{true, 2, 6.12}));
}

TEST(TrackerGoal, ACompleteBibleMeetsAnyGoal) {
  const ReadingTracker tracker = restSpreadGoal(ymd(2025, 4, 9), ymd(2025, 1, 9), 9.0);
  // The limit is strictly above 99, and passing it gives fixed figures: no days ahead, 100
  // percent. Without a target date there is still no goal, even at 100.
  EXPECT_EQ(computeTrackerGoal(tracker, 99.01, ymd(2025, 1, 10)), (TrackerGoalFigures{true, 0, 100.0}));
  EXPECT_NE(computeTrackerGoal(tracker, 99.0, ymd(2025, 1, 10)), (TrackerGoalFigures{true, 0, 100.0}));
  EXPECT_EQ(computeTrackerGoal(reading({}), 100.0, ymd(2025, 1, 10)), kNoGoal);
  EXPECT_TRUE(isTrackerBibleComplete(99.01));
  EXPECT_TRUE(isTrackerBibleComplete(100.0));
  EXPECT_FALSE(isTrackerBibleComplete(99.0));
}

// The daily share is a divisor: when it rounds to 0 or is no number at all,
// there are no goal figures rather than a division by zero.
TEST(TrackerGoal, ADailyShareOfZeroOrNoNumberGivesNoFigures) {
  const TrackerDate today = ymd(2025, 1, 10);
  // The target the day before the start: 100 / 0.
  EXPECT_EQ(computeTrackerGoal(fixedShareGoal(ymd(2025, 1, 10), ymd(2025, 1, 9)), 5.0, today), kNoGoal);
  // The calendar's ends: 100 / 3652059 rounds to 0.
  EXPECT_EQ(computeTrackerGoal(fixedShareGoal(kFirstTrackerDate, kLastTrackerDate), 5.0, today), kNoGoal);
  // Here the total is zero too, so the division would be 0 / 0, which gives NaN rather than
  // infinity.
  EXPECT_EQ(computeTrackerGoal(fixedShareGoal(kFirstTrackerDate, kLastTrackerDate), 0.0, kLastTrackerDate), kNoGoal);
  // The rest spread over millions of days rounds to 0 as well.
  EXPECT_EQ(computeTrackerGoal(restSpreadGoal(kLastTrackerDate, kFirstTrackerDate, 0.0), 5.0, today), kNoGoal);
  // A target at the calendar's start is long past: the whole rest is due.
  EXPECT_EQ(computeTrackerGoal(restSpreadGoal(kFirstTrackerDate, kLastTrackerDate, 5.0), 5.0, today),
            (TrackerGoalFigures{false, 0, 0.0}));
  // The rest is 100 - 5 = 95, and the 5 gained since the base of 0 are 5.26 percent of it. In the
  // case above, the last change lies after today and still supplies the base, so nothing counts as
  // read today.
  EXPECT_EQ(computeTrackerGoal(restSpreadGoal(kFirstTrackerDate, kFirstTrackerDate, 0.0), 5.0, kLastTrackerDate),
            (TrackerGoalFigures{false, 0, 5.26}));
}

TEST(TrackerGoal, TheTotalAtTheStartOfToday) {
  const TrackerDate today = ymd(2025, 1, 10);
  ReadingTracker tracker = reading({});
  tracker.statLastReadProportion = 3.0;
  tracker.statReadProportion = 7.0;
  // With no saved date the current total is returned, so today's progress comes out as zero.
  EXPECT_EQ(mode1PastProgress(tracker, today, 9.0), 9.0) << "never changed";
  tracker.statLastReadDate = ymd(2025, 1, 1);
  EXPECT_EQ(mode1PastProgress(tracker, today, 9.0), 3.0);
  tracker.statReadDate = ymd(2025, 1, 9);
  EXPECT_EQ(mode1PastProgress(tracker, today, 9.0), 7.0) << "last changed yesterday";
  tracker.statReadDate = today;
  // Once today has a change, the latest pair already includes today's reading, so the older pair
  // has to be used.
  EXPECT_EQ(mode1PastProgress(tracker, today, 9.0), 3.0) << "changed today";
}

TEST(ReadStatusChange, RollsTheSavedTotalsForwardOnANewDay) {
  ReadingTracker tracker = reading({{1, "1"}});
  tracker.statLastReadDate = ymd(2025, 1, 1);
  tracker.statLastReadProportion = 0.0;
  tracker.statReadDate = ymd(2025, 1, 9);
  tracker.statReadProportion = 0.1;

  // The pair of 9 January moves to the older fields before the new total replaces it; in the other
  // order the 0.1 would be lost.
  const ReadingTracker nextDay = applyReadStatusChange(tracker, 1, 2, true, ymd(2025, 1, 10));
  EXPECT_EQ(nextDay.readStatus, (std::map<std::int64_t, std::string>{{1, "1;2"}}));
  EXPECT_EQ(nextDay.statLastReadDate, ymd(2025, 1, 9));
  EXPECT_EQ(nextDay.statLastReadProportion, 0.1);
  EXPECT_EQ(nextDay.statReadDate, ymd(2025, 1, 10));
  EXPECT_EQ(nextDay.statReadProportion, computeTrackerStats(nextDay, ymd(2025, 1, 10)).totalPercent);

  // Later the same day only the latest pair moves, also when nothing changed.
  const ReadingTracker again = applyReadStatusChange(nextDay, 1, 2, true, ymd(2025, 1, 10));
  EXPECT_EQ(again.readStatus, nextDay.readStatus);
  // A second shift on the same day would put today's own total into the older pair and hide what
  // was read today.
  EXPECT_EQ(again.statLastReadDate, ymd(2025, 1, 9));
  EXPECT_EQ(again.statLastReadProportion, 0.1);

  // Unmarking the whole book removes its entry.
  const ReadingTracker cleared = applyReadStatusChange(again, 1, 0, false, ymd(2025, 1, 10));
  EXPECT_TRUE(cleared.readStatus.empty());
  EXPECT_EQ(cleared.statReadProportion, 0.0);

  // Marking the whole book writes every chapter.
  const ReadingTracker whole = applyReadStatusChange(cleared, 66, 0, true, ymd(2025, 1, 10));
  EXPECT_EQ(whole.readStatus.at(66), wholeBook(66));
  EXPECT_EQ(whole.statReadProportion, computeTrackerStats(whole, ymd(2025, 1, 10)).totalPercent);
}

TEST(ReadStatusChange, SavesTheOldPairOnlyOnANewDay) {
  ReadingTracker tracker = reading({});
  EXPECT_EQ(saveOldStatBeforeChange(tracker, ymd(2025, 1, 10)), tracker) << "never changed";
  tracker.statReadDate = ymd(2025, 1, 10);
  tracker.statReadProportion = 4.0;
  EXPECT_EQ(saveOldStatBeforeChange(tracker, ymd(2025, 1, 10)), tracker);
  const ReadingTracker saved = saveOldStatBeforeChange(tracker, ymd(2025, 1, 11));
  EXPECT_EQ(saved.statLastReadDate, ymd(2025, 1, 10));
  EXPECT_EQ(saved.statLastReadProportion, 4.0);
}

}  // namespace
}  // namespace lumenar
