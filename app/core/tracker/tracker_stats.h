#pragma once

// The figures every tracker screen shows for one day, computed over the
// default book table whatever edition is read: the percentage read of the
// whole Bible, of each testament and of each book, the books and chapters
// read, and the state of the daily goal. And the one way a tracker's read
// status changes, which also rolls its two saved whole-Bible percentages
// forward.
//
// Percentages are rounded to two decimals, halves away from zero. A
// read-status token that is not a number throws ReadStatusFormatException
// (read_status.h) out of every function here.

#include <cstdint>
#include <map>

#include "core/tracker/tracker_dates.h"
#include "core/tracker/tracker_model.h"

namespace lumenar {

struct TrackerStats {
  double totalPercent = 0.0;
  double otPercent = 0.0;
  double ntPercent = 0.0;
  // Each book that has a status text, unrounded.
  std::map<std::int64_t, double> bookPercents{};
  std::int64_t otBooksComplete = 0;
  std::int64_t ntBooksComplete = 0;
  // Whole chapters only.
  std::int64_t otChaptersRead = 0;
  std::int64_t ntChaptersRead = 0;
  bool dailyGoalMet = false;
  // Whole days ahead of the goal (positive) or behind it (negative).
  std::int64_t goalDayOffset = 0;
  // Progress within the current day's share, two decimals.
  double dailyProgressPercent = 0.0;

  // The chapters of the default table: all 66 books, books 1 to 39, 40 to 66.
  static std::int64_t totalChapters();
  static std::int64_t totalChaptersOt();
  static std::int64_t totalChaptersNt();

  bool operator==(const TrackerStats&) const = default;
};

// The figures of the tracker on that day; the goal's are computeTrackerGoal's
// for the day's total.
TrackerStats computeTrackerStats(const ReadingTracker& tracker, TrackerDate today);

// The state of the daily goal.
struct TrackerGoalFigures {
  bool dailyGoalMet = false;
  std::int64_t goalDayOffset = 0;
  double dailyProgressPercent = 0.0;

  bool operator==(const TrackerGoalFigures&) const = default;
};

// The goal on that day for a whole-Bible total, by the first case that
// applies: with a target date and a complete Bible, met with progress 100;
// mode 2 with a start date, a fixed daily share 100 / (days from start to
// target + 1) counted from the start; any other mode with a target date, the
// rest spread over the days left (at least one) and measured from the total at
// the start of today; no target date, not met.
//
// A daily share that rounds to 0 or is not a number (a goal span longer than
// the figures can hold, a target the day before the start) gives no goal
// figures: not met, offset 0, progress 0.
TrackerGoalFigures computeTrackerGoal(const ReadingTracker& tracker, double totalPercent, TrackerDate today);

// Above 99 counts as the whole Bible.
bool isTrackerBibleComplete(double percent);

// The whole-Bible percentage at the start of today, from which the rest-spread
// goal measures today's reading: the last change's total when it was made
// before today, the total before today's first change when it was made today;
// `totalPercent` when nothing was ever changed.
double mode1PastProgress(const ReadingTracker& tracker, TrackerDate today, double totalPercent);

// On the first change of a new day, the latest change's day and total become
// the saved "before" pair; otherwise the tracker is unchanged.
ReadingTracker saveOldStatBeforeChange(const ReadingTracker& tracker, TrackerDate today);

// The tracker with the chapter (0: the whole book) marked read or unread, and
// statReadDate / statReadProportion set to today and the new total, also when
// the text did not change.
ReadingTracker applyReadStatusChange(const ReadingTracker& tracker, std::int64_t bookUid, std::int64_t chapter,
                                     bool read, TrackerDate today);

}  // namespace lumenar
