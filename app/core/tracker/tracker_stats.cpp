/*
 * Works out how much of the Bible a tracker has read and how that compares with its goal. Each
 * book's status text is turned into a percentage of that book, weighted by the book's share of the
 * whole, and summed by testament; the total then feeds one of two goal formulas. Those formulas
 * rely on two saved pairs of day and percentage, which applyReadStatusChange keeps up to date. The
 * day is passed in as `today`, so nothing here reads the clock.
 */
#include "core/tracker/tracker_stats.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/bible_catalog/default_book_table.h"
#include "core/tracker/read_status.h"

namespace lumenar {

namespace {

double r2(double x) { return std::round(x * 100.0) / 100.0; }
// Three decimals for the fixed daily share: 100 over 365 days is 0.274, where two decimals would
// give 0.27 and fall about 1.5 points short over the year.
double r3(double x) { return std::round(x * 1000.0) / 1000.0; }

// A whole number of days; the goal formulas keep them far inside the range,
// so saturating only guards against what a file might hold.
std::int64_t toDays(double x) {
  constexpr double kLimit = 1e15;
  // NaN would pass through the clamp, and converting it, or a value beyond the integer's range, is
  // undefined behaviour.
  if (std::isnan(x)) return 0;
  return static_cast<std::int64_t>(std::clamp(x, -kLimit, kLimit));
}

bool isOldTestament(std::int64_t uid) { return uid <= kLastOldTestamentUid; }

double bookProportionOf(const BibleBook& book) { return book.bookProportion.value_or(0.0); }

// Each uid of the range must be in the default table, as the lookup result is used without a test.
std::int64_t chaptersOf(std::int64_t firstUid, std::int64_t lastUid) {
  std::int64_t count = 0;
  for (std::int64_t uid = firstUid; uid <= lastUid; ++uid) count += defaultBookByUid(uid)->chapterCount();
  return count;
}

// What one book's status text adds up to.
struct BookReading {
  // A percentage of this book, not of the Bible; computeTrackerStats does the weighting.
  double percent = 0.0;
  std::int64_t wholeChapters = 0;
};

BookReading readBook(const BibleBook& book, std::string_view text) {
  static const std::vector<double> kNoProportions;
  static const std::vector<std::int64_t> kNoVerses;
  const std::vector<double>& shares = book.chapterProportions ? *book.chapterProportions : kNoProportions;
  const std::vector<std::int64_t>& verses = book.verseCounts ? *book.verseCounts : kNoVerses;
  BookReading reading;
  for (double token : ReadStatusCodec::parse(text)) {
    const ReadStatusToken split = splitReadStatusToken(token);
    // Chapters count from 1. This test keeps the index below inside `shares`, and it skips every
    // token when a book has no proportions.
    if (split.chapter < 1 || split.chapter > static_cast<double>(shares.size())) continue;
    const auto index = static_cast<std::size_t>(split.chapter) - 1;
    // No verse count means the whole chapter was read. Partly read chapters add to the percentage
    // only, never to the chapter count.
    if (split.verses < 1) {
      reading.percent += shares[index];
      ++reading.wholeChapters;
      continue;
    }
    const std::int64_t chapterVerses = index < verses.size() ? verses[index] : 0;
    if (chapterVerses < 1) continue;
    // Rounded to two decimals per chapter: with a share of 4.0, 12 of 31 verses give 1.548 and
    // count as 1.55.
    reading.percent +=
        std::round(shares[index] * static_cast<double>(split.verses) / static_cast<double>(chapterVerses) * 100.0) /
        100.0;
  }
  return reading;
}

// A daily share of 0 would divide by zero below; one that is not finite (a
// target the day before the start) means nothing.
bool isUsableDailyShare(double daily) { return std::isfinite(daily) && daily != 0.0; }

// Compares the total with what is due at the start and the end of today. With ten days from start
// to target the share is 10, so on the third day 20 is due at the start and 30 at the end. A total
// of 15 is one day behind, 25 is on course but not yet met, and 45 is one day ahead.
TrackerGoalFigures fixedShareGoal(double total, TrackerDate start, TrackerDate target, TrackerDate today) {
  const double span = static_cast<double>(trackerDateDifference(start, target));
  // The added 1 counts both the first and the last day.
  const double daily = r3(100.0 / (span + 1.0));
  if (!isUsableDailyShare(daily)) return {};
  const double day = static_cast<double>(trackerDateDifference(start, today));
  const double dueStart = day * daily;
  const double dueEnd = (day + 1.0) * daily;
  TrackerGoalFigures goal;
  goal.dailyGoalMet = total >= dueEnd;
  if (total < dueStart) {
    goal.goalDayOffset = -toDays(std::ceil((dueStart - total) / daily));
  } else if (total > dueEnd) {
    goal.goalDayOffset = toDays(std::floor((total - dueEnd) / daily));
  }
  // Whole ten-thousandths give an exact remainder, which doubles would not. A usable share is at
  // least 0.001 in size, so `m` is never 0.
  const auto t = static_cast<std::int64_t>(std::round(total * 10000.0));
  const auto m = static_cast<std::int64_t>(std::round(daily * 10000.0));
  std::int64_t rest = t % m;
  // `%` takes the sign of `t`, so a negative remainder is moved up into the range from 0 to the
  // size of `m`.
  if (rest < 0) rest += m < 0 ? -m : m;
  goal.dailyProgressPercent = r2(static_cast<double>(rest) / static_cast<double>(m) * 100.0);
  return goal;
}

// Shares out what is still unread over the days left and measures today's reading against it. With
// a total of 40, a base of 25 and nine days to the target, the share is 60 / 10 = 6 and 15 is
// done. That is two full shares and half of a third: goal met, progress 50, offset 1.
TrackerGoalFigures restSpreadGoal(const ReadingTracker& tracker, double total, TrackerDate target, TrackerDate today) {
  const double base = mode1PastProgress(tracker, today, total);
  const std::int64_t left = trackerDateDifference(today, target);
  // Today counts as a reading day. Once the target has passed, all that remains is due in one day.
  const double divisor = left < 0 ? 1.0 : static_cast<double>(left) + 1.0;
  const double daily = r2((100.0 - total) / divisor);
  const double done = total - base;
  // A small rest over a long time rounds to a share of 0: 20 points over 5000 days are 0.004 a
  // day.
  if (!isUsableDailyShare(daily) || !std::isfinite(done)) return {};
  TrackerGoalFigures goal;
  goal.dailyGoalMet = done >= daily;
  const double k = std::floor(done / daily);
  goal.dailyProgressPercent = r2((done - k * daily) / daily * 100.0);
  // The first full share is today's own goal, so only those after it count as days ahead.
  goal.goalDayOffset = k > 0 ? toDays(k) - 1 : toDays(k);
  return goal;
}

}  // namespace

std::int64_t TrackerStats::totalChapters() {
  static const std::int64_t count = chaptersOf(1, kDefaultBookCount);
  return count;
}

std::int64_t TrackerStats::totalChaptersOt() {
  static const std::int64_t count = chaptersOf(1, kLastOldTestamentUid);
  return count;
}

std::int64_t TrackerStats::totalChaptersNt() { return totalChapters() - totalChaptersOt(); }

TrackerStats computeTrackerStats(const ReadingTracker& tracker, TrackerDate today) {
  const std::vector<BibleBook>& table = defaultBookTable();
  double weightOt = 0.0;
  double weightNt = 0.0;
  for (const BibleBook& book : table) (isOldTestament(book.uid) ? weightOt : weightNt) += bookProportionOf(book);

  TrackerStats stats;
  double sumOt = 0.0;
  double sumNt = 0.0;
  // Walks the table rather than the tracker's entries, so status texts under unknown uids have no
  // effect.
  for (const BibleBook& book : table) {
    const auto status = tracker.readStatus.find(book.uid);
    if (status == tracker.readStatus.end() || status->second.empty()) continue;
    const BookReading reading = readBook(book, status->second);
    const bool ot = isOldTestament(book.uid);
    stats.bookPercents[book.uid] = reading.percent;
    (ot ? stats.otChaptersRead : stats.ntChaptersRead) += reading.wholeChapters;
    // Summed chapter shares may miss 100 by a tiny floating-point error, so the rounded value is
    // compared.
    if (r2(reading.percent) == 100.0) ++(ot ? stats.otBooksComplete : stats.ntBooksComplete);
    // The book's contribution in points of the whole Bible, rounded before summing: a book worth
    // 3.21 points and read to 40 percent adds 1.28.
    const double share = std::round(bookProportionOf(book) * reading.percent / 100.0 * 100.0) / 100.0;
    (ot ? sumOt : sumNt) += share;
  }
  stats.totalPercent = r2(sumOt + sumNt);
  stats.otPercent = weightOt == 0.0 ? 0.0 : r2(sumOt / weightOt * 100.0);
  stats.ntPercent = weightNt == 0.0 ? 0.0 : r2(sumNt / weightNt * 100.0);

  const TrackerGoalFigures goal = computeTrackerGoal(tracker, stats.totalPercent, today);
  stats.dailyGoalMet = goal.dailyGoalMet;
  stats.goalDayOffset = goal.goalDayOffset;
  stats.dailyProgressPercent = goal.dailyProgressPercent;
  return stats;
}

TrackerGoalFigures computeTrackerGoal(const ReadingTracker& tracker, double totalPercent, TrackerDate today) {
  if (!tracker.targetDate) return {};
  // Comes before both formulas, so a finished tracker shows a met goal whatever its dates say.
  if (isTrackerBibleComplete(totalPercent)) return {true, 0, 100.0};
  if (tracker.targetMode == 2 && tracker.targetStart) {
    return fixedShareGoal(totalPercent, *tracker.targetStart, *tracker.targetDate, today);
  }
  return restSpreadGoal(tracker, totalPercent, *tracker.targetDate, today);
}

bool isTrackerBibleComplete(double percent) { return percent >= 100.0 || 100.0 - percent < 1.0; }

// Picks the percentage that stood before today's reading. If the latest change was on another day,
// its result is that base; if it was today, its result already includes today's reading and the
// older pair is used. With neither date saved the base is the total itself, so nothing counts as
// done today.
double mode1PastProgress(const ReadingTracker& tracker, TrackerDate today, double totalPercent) {
  if (tracker.statReadDate) {
    return *tracker.statReadDate != today ? tracker.statReadProportion : tracker.statLastReadProportion;
  }
  return tracker.statLastReadDate ? tracker.statLastReadProportion : totalPercent;
}

ReadingTracker saveOldStatBeforeChange(const ReadingTracker& tracker, TrackerDate today) {
  // Only the first change of a day moves the pair. If yesterday ended at 4 percent, today's first
  // change saves that 4 and later ones leave it alone, so the base holds all day.
  if (!tracker.statReadDate || *tracker.statReadDate == today) return tracker;
  return tracker.copyWith(
      {.statLastReadDate = tracker.statReadDate, .statLastReadProportion = tracker.statReadProportion});
}

ReadingTracker applyReadStatusChange(const ReadingTracker& tracker, std::int64_t bookUid, std::int64_t chapter,
                                     bool read, TrackerDate today) {
  // Must run before the new percentage is stored below, which would overwrite the earlier day's
  // figure.
  ReadingTracker next = saveOldStatBeforeChange(tracker, today);
  const auto current = next.readStatus.find(bookUid);
  // `current` points into next.readStatus, so it has to be used before `next` is replaced further
  // down.
  const std::string text = ReadStatusCodec::setReadStatus(
      bookUid, chapter, read, current == next.readStatus.end() ? std::string_view() : current->second);
  std::map<std::int64_t, std::string> status = next.readStatus;
  if (text.empty()) {
    status.erase(bookUid);
  } else {
    status[bookUid] = text;
  }
  next = next.copyWith({.readStatus = std::move(status)});
  // Computed from the updated texts, and only the total is taken; the goal figures in this result
  // still rest on the old dates.
  const TrackerStats stats = computeTrackerStats(next, today);
  return next.copyWith({.statReadDate = today, .statReadProportion = stats.totalPercent});
}

}  // namespace lumenar
