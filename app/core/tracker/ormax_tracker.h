#pragma once

// The tracker document: an ormax document of type "tracker" whose one field,
// "tracker", holds the tracker map (tracker_model.h), with an empty body.
// Writing always builds a fresh document: other header keys, fields, keys of
// the tracker map and body text of a loaded document are not carried over.

#include <optional>
#include <string>

#include "core/ormax/ormax_reader.h"
#include "core/tracker/tracker_model.h"

namespace lumenar {

class OrmaxTracker : public Ormax {
 public:
  // Throws OrmaxTypeException "Expected ORMAX type tracker" for another type,
  // OrmaxValueTypeError for a type that is not text or a "tracker" field that
  // is not a map, OrmaxParseException for a body version other than 1.0 and
  // "Tracker GUIDTracker is missing." for an empty GUID (a missing "tracker"
  // field included).
  static OrmaxTracker fromReader(const OrmaxReader& reader, std::optional<std::string> filePath);

  // A new document: header type "tracker", version 1.0, the tracker's map,
  // empty body.
  static OrmaxTracker fromTracker(const ReadingTracker& tracker);

  const ReadingTracker& tracker() const { return tracker_; }

  // Field "tracker" := the tracker's map; body := empty.
  void updateContent() override;

 private:
  OrmaxTracker(OrmaxReader reader, ReadingTracker tracker) : Ormax(std::move(reader)), tracker_(std::move(tracker)) {}

  ReadingTracker tracker_;
};

}  // namespace lumenar
