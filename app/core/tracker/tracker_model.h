#pragma once

// A reading tracker: which chapters of the 66 books of the default canon one
// person has read, in a colour of their choice, with an optional goal and the
// two saved whole-Bible percentages from which the daily goal is measured.
// Its map form is the whole content of a tracker document:
//
//   tracker:
//     GUIDTracker: "3f9c0a..."
//     Name: "Year plan"
//     Color: 10092441
//     TargetMode: 1
//     StatLastReadProportion: 0.0
//     StatReadProportion: 1.25
//     CreatedDate: "2025-01-01"
//     StatReadDate: "2025-01-02"
//     readstatus:
//       1: "1;2;3"
//       40: "1;5.012"
//
// Reading is lenient: a value that does not read falls back to its default,
// so a hand-edited document still opens. Read-status texts are kept as they
// stand; read_status.h reads them.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/formatting/profile_id.h"
#include "core/ormax/plain_value.h"
#include "core/tracker/tracker_colors.h"
#include "core/tracker/tracker_dates.h"

namespace lumenar {

struct ReadingTrackerChanges;

struct ReadingTracker {
  std::string guid{};
  std::string name{};
  std::int64_t colorRef = defaultTrackerColorRef;
  std::optional<TrackerDate> createdDate{};
  // The last day of the goal; none: the tracker has no goal.
  std::optional<TrackerDate> targetDate{};
  // The first day of the goal.
  std::optional<TrackerDate> targetStart{};
  // 2: a fixed daily share counted from targetStart; anything else: the rest
  // spread over the days left. The program itself sets only 1 and 2.
  std::int64_t targetMode = 1;
  // The day to which statLastReadProportion belongs.
  std::optional<TrackerDate> statLastReadDate{};
  // The whole-Bible percentage after the last change made before statReadDate.
  double statLastReadProportion = 0.0;
  // The day of the latest read-status change.
  std::optional<TrackerDate> statReadDate{};
  // The whole-Bible percentage after that change.
  double statReadProportion = 0.0;
  // Book uid → read-status text; a book with nothing read has no entry.
  std::map<std::int64_t, std::string> readStatus{};
  // The document it was loaded from or saved to; never written into it.
  std::optional<std::string> filePath{};

  // The tracker map: the six fixed keys, each date that is set, then
  // "readstatus" in ascending uid order without empty texts (left out when
  // nothing remains). The proportions are reals even when whole.
  PlainMap toTrackerMap() const;

  // Throws OrmaxParseException only for a "Color" or "TargetMode" that is a
  // number but not a finite one; every other value that does not read takes
  // its default.
  static ReadingTracker fromTrackerMap(const PlainMap& map, std::optional<std::string> filePath);

  // A new tracker with the given fields replaced. createdDate cannot change.
  ReadingTracker copyWith(const ReadingTrackerChanges& changes) const;

  // "trackerValidationEmptyName" for a name that is blank,
  // "trackerValidationMissingStartDate" for mode 2 without a start date, none
  // when the tracker may be saved. The name is checked first.
  std::optional<std::string> validate() const;

  bool operator==(const ReadingTracker&) const = default;
};

struct ReadingTrackerChanges {
  std::optional<std::string> guid{};
  std::optional<std::string> name{};
  std::optional<std::int64_t> colorRef{};
  std::optional<TrackerDate> targetDate{};
  std::optional<TrackerDate> targetStart{};
  std::optional<std::int64_t> targetMode{};
  std::optional<TrackerDate> statLastReadDate{};
  std::optional<double> statLastReadProportion{};
  std::optional<TrackerDate> statReadDate{};
  std::optional<double> statReadProportion{};
  std::optional<std::map<std::int64_t, std::string>> readStatus{};
  std::optional<std::string> filePath{};
  // Each clears its date, and wins over a date given in the same change.
  bool clearTargetDate = false;
  bool clearTargetStart = false;
};

// 16 secure random bytes as 32 lower-case hexadecimal digits.
std::string generateTrackerGuid(RandomBytesSource& source = systemRandomSource());

// "tracker." + the first 10 characters of the GUID + ".ormax". Throws
// InvalidArgumentError for a GUID shorter than that.
std::string trackerOrmaxFileName(const std::string& guid);

}  // namespace lumenar
