#pragma once

// The "data" list envelope of the profile files: one named list of rows.
//
//   ---
//   ormax:
//     type: "data"
//     version: 1.0
//   data:
//     type: "list"
//     name: "copyprofile"
//   copyprofile:
//     - id: "..."
//       name: "..."
//   ---
//
// A row list handed to these functions is never stored itself: each row is
// copied into a new map with the same entries (values are shared, not copied).
// The list entry is written even when it holds no rows ("copyprofile: []"), so
// that an empty list survives a save and a read.

#include <string>
#include <string_view>
#include <vector>

#include "core/ormax/ormax_reader.h"
#include "core/ormax/plain_value.h"

namespace lumenar {

using DataRow = PlainMap;
using DataRows = std::vector<DataRow>;

// The typed document of a freshly built list. The profile stores take its
// reader and wrap it in their own typed documents.
class OrmaxData : public Ormax {
 public:
  using Ormax::Ormax;

  // fromComponents("data") with the fields "data" = {type: "list", name:
  // listName} and listName = copies of the rows, in this order.
  static OrmaxData fromRows(const std::string& listName, const DataRows& rows);

  // The reader is already in shape.
  void updateContent() override {}
};

struct DataListEnvelope {
  std::string listName;
  DataRows rows;
};

// The list name and the rows, after checking the header type, the body version
// ({"1.0"}), the "data" map, its type and name, the list field and every row.
// Throws, for the first failing check: OrmaxValueTypeError "ormax.type must be
// a string (got <kind>)." for a header type that is not text,
// OrmaxTypeException "Expected ORMAX type data" for another type, and
// OrmaxParseException with the check's message for everything else.
DataListEnvelope parseDataListEnvelope(const OrmaxReader& reader, std::string_view expectedListName);

// Brings any reader into the envelope's shape: sets the field "data" and the
// field named by the list (replaced where they stand, else appended), and
// empties the content. Header and other fields stay.
void syncDataListHeader(OrmaxReader& reader, const std::string& listName, const DataRows& rows);

// A new list holding a copy of each row, in order.
DataRows cloneRowList(const DataRows& rows);

}  // namespace lumenar
