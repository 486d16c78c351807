/*
 * Converts between a generic document and a reading tracker, checking type, version, field and
 * GUID in that order, so the first failure decides the exception. The tracker is held beside the
 * reader, and updateContent copies it back.
 */
#include "core/tracker/ormax_tracker.h"

#include <utility>

#include "core/ormax/ormax_errors.h"

namespace lumenar {

namespace {

constexpr const char* kTrackerType = "tracker";
constexpr const char* kTrackerField = "tracker";

}  // namespace

OrmaxTracker OrmaxTracker::fromReader(const OrmaxReader& reader, std::optional<std::string> filePath) {
  requireOrmaxType(reader, kTrackerType);
  requireOrmaxBodyVersion(reader, {"1.0"});
  const PlainValue* field = reader.fields().find(kTrackerField);
  PlainMap map;
  // A missing or null field leaves the map empty instead of raising a type error.
  if (field != nullptr && !field->isNull()) {
    if (!field->isMap()) {
      throw OrmaxValueTypeError("The field \"tracker\" must hold a map (got " + plainKindName(*field) + ").");
    }
    map = field->asMap();
  }
  ReadingTracker tracker = ReadingTracker::fromTrackerMap(map, std::move(filePath));
  if (tracker.guid.empty()) throw OrmaxParseException("Tracker GUIDTracker is missing.");
  return OrmaxTracker(reader, std::move(tracker));
}

OrmaxTracker OrmaxTracker::fromTracker(const ReadingTracker& tracker) {
  PlainMap fields;
  fields.set(kTrackerField, PlainValue(tracker.toTrackerMap()));
  // The fields hold nothing but the tracker map.
  return OrmaxTracker(OrmaxReader::fromComponents(kTrackerType, std::move(fields)), tracker);
}

void OrmaxTracker::updateContent() {
  // Replaces the whole map with one built from tracker_.
  reader_.fields().set(kTrackerField, PlainValue(tracker_.toTrackerMap()));
  reader_.setContent("");
}

}  // namespace lumenar
