/*
 * Converts a reading tracker to and from the map that a tracker document holds, and supplies its
 * changed copies, its check before saving and its file name. One table of date keys drives both
 * writing and reading, so the two directions cannot drift apart. Reading goes through small
 * helpers that turn absent or unreadable values into none, and fromTrackerMap then fills in the
 * defaults. Trackers are changed by copying: copyWith leaves the original as it was.
 */
#include "core/tracker/tracker_model.h"

#include <cmath>
#include <string_view>

#include "core/base/error.h"
#include "core/formatting/lenient_values.h"
#include "core/ormax/ormax_errors.h"
#include "core/ormax/ormax_text.h"
#include "core/tracker/tracker_format.h"

namespace lumenar {

namespace {

constexpr std::size_t kFileNameGuidLength = 10;

// The dates of the map, in the order they are written.
struct DateKey {
  const char* key;
  // A pointer to member, so one loop can reach each date field. A date added to this table is both
  // written and read.
  std::optional<TrackerDate> ReadingTracker::*field;
};
constexpr DateKey kDateKeys[] = {
    {"CreatedDate", &ReadingTracker::createdDate},
    {"TargetDate", &ReadingTracker::targetDate},
    {"TargetStart", &ReadingTracker::targetStart},
    {"StatLastReadDate", &ReadingTracker::statLastReadDate},
    {"StatReadDate", &ReadingTracker::statReadDate},
};

std::string textOf(const PlainValue* value) {
  if (value == nullptr || value->isNull()) return {};
  return plainToText(*value);
}

// The lenient integer of the profile readers, except that a number which is
// not finite fails: it cannot stand for any colour or mode.
std::optional<std::int64_t> integerOf(const PlainMap& map, const char* key) {
  const PlainValue* value = map.find(key);
  // Tested before lenientInt, so that such a number stops the whole load instead of quietly
  // turning into the default.
  if (value != nullptr && value->isReal() && !std::isfinite(value->asReal())) {
    throw OrmaxParseException(std::string("Tracker ") + key + " is not a finite number.");
  }
  return lenientInt(value);
}

// A real; an integer as a real; any other value's text as a decimal number.
// A value that is not finite does not read: the daily goal is computed from
// these proportions.
std::optional<double> realOf(const PlainValue* value) {
  if (value == nullptr || value->isNull()) return std::nullopt;
  if (value->isInt()) return static_cast<double>(value->asInt());
  if (value->isReal()) {
    if (!std::isfinite(value->asReal())) return std::nullopt;
    return value->asReal();
  }
  // Text such as " 12.5 " reads as 12.5, while "1e3" has an exponent and gives none, which
  // fromTrackerMap turns into 0.
  return parseTrackerDecimal(trimOrmaxText(plainToText(*value)));
}

// Builds the uid-to-text map and drops entries whose key is no integer or whose text is null or
// empty. Uids are not checked against the book table: an unknown one is kept and written back, and
// computeTrackerStats passes over it. When two keys read as the same uid, the later entry wins.
std::map<std::int64_t, std::string> readStatusOf(const PlainValue* value) {
  std::map<std::int64_t, std::string> status;
  if (value == nullptr || !value->isMap()) return status;
  for (const auto& [key, text] : value->asMap()) {
    const PlainValue keyValue{key};
    const auto uid = lenientInt(&keyValue);
    if (!uid || text.isNull()) continue;
    std::string statusText = plainToText(text);
    if (!statusText.empty()) status[*uid] = std::move(statusText);
  }
  return status;
}

}  // namespace

PlainMap ReadingTracker::toTrackerMap() const {
  PlainMap map;
  map.set("GUIDTracker", PlainValue(guid));
  map.set("Name", PlainValue(name));
  map.set("Color", PlainValue(colorRef));
  map.set("TargetMode", PlainValue(targetMode));
  map.set("StatLastReadProportion", PlainValue(statLastReadProportion));
  map.set("StatReadProportion", PlainValue(statReadProportion));
  for (const DateKey& date : kDateKeys) {
    // An unset date leaves its key out, and parseTrackerDate reads a missing key as none, so the
    // absence survives saving and loading.
    if (const auto& day = this->*date.field) map.set(date.key, PlainValue(formatTrackerDate(*day)));
  }
  PlainMap status;
  for (const auto& [uid, text] : readStatus) {
    // Empty texts can be present when a caller has filled the map directly; readStatusOf would
    // drop them on the next load anyway.
    if (!text.empty()) status.set(std::to_string(uid), PlainValue(text));
  }
  if (!status.empty()) map.set("readstatus", PlainValue(std::move(status)));
  return map;
}

ReadingTracker ReadingTracker::fromTrackerMap(const PlainMap& map, std::optional<std::string> filePath) {
  ReadingTracker tracker;
  tracker.readStatus = readStatusOf(map.find("readstatus"));
  tracker.guid = textOf(map.find("GUIDTracker"));
  tracker.name = textOf(map.find("Name"));
  tracker.colorRef = integerOf(map, "Color").value_or(defaultTrackerColorRef);
  for (const DateKey& date : kDateKeys) tracker.*date.field = parseTrackerDate(map.find(date.key));
  // Any integer is kept, even one the program does not set; computeTrackerGoal treats everything
  // but 2 as the mode that spreads the rest.
  tracker.targetMode = integerOf(map, "TargetMode").value_or(1);
  tracker.statLastReadProportion = realOf(map.find("StatLastReadProportion")).value_or(0.0);
  tracker.statReadProportion = realOf(map.find("StatReadProportion")).value_or(0.0);
  tracker.filePath = std::move(filePath);
  return tracker;
}

ReadingTracker ReadingTracker::copyWith(const ReadingTrackerChanges& changes) const {
  // An unset change means "keep", so a copy retains every field not named, filePath included.
  ReadingTracker next = *this;
  if (changes.guid) next.guid = *changes.guid;
  if (changes.name) next.name = *changes.name;
  if (changes.colorRef) next.colorRef = *changes.colorRef;
  if (changes.targetDate) next.targetDate = changes.targetDate;
  if (changes.targetStart) next.targetStart = changes.targetStart;
  // Must follow the two assignments above, so that a clear flag beats a date given in the same
  // change. The other optional fields have no such flag and cannot be emptied here.
  if (changes.clearTargetDate) next.targetDate.reset();
  if (changes.clearTargetStart) next.targetStart.reset();
  if (changes.targetMode) next.targetMode = *changes.targetMode;
  if (changes.statLastReadDate) next.statLastReadDate = changes.statLastReadDate;
  if (changes.statLastReadProportion) next.statLastReadProportion = *changes.statLastReadProportion;
  if (changes.statReadDate) next.statReadDate = changes.statReadDate;
  if (changes.statReadProportion) next.statReadProportion = *changes.statReadProportion;
  if (changes.readStatus) next.readStatus = *changes.readStatus;
  if (changes.filePath) next.filePath = changes.filePath;
  return next;
}

std::optional<std::string> ReadingTracker::validate() const {
  if (trimOrmaxText(name).empty()) return "trackerValidationEmptyName";
  // Without a start date computeTrackerGoal would fall back to the other mode, so the tracker's
  // figures would not match its setting.
  if (targetMode == 2 && !targetStart) return "trackerValidationMissingStartDate";
  return std::nullopt;
}

std::string generateTrackerGuid(RandomBytesSource& source) { return generateProfileId(source); }

std::string trackerOrmaxFileName(const std::string& guid) {
  // substr would accept a shorter GUID and yield a shorter name without complaint, so the length
  // is tested first.
  if (guid.size() < kFileNameGuidLength) {
    throw InvalidArgumentError("A tracker GUID needs at least 10 characters to name its file.");
  }
  // Only the first ten characters count: "3f9c0a12b7de" gives "tracker.3f9c0a12b7.ormax", and two
  // GUIDs that begin alike share a name.
  return "tracker." + guid.substr(0, kFileNameGuidLength) + ".ormax";
}

}  // namespace lumenar
