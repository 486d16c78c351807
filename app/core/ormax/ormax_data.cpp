/*
 * Builds, checks and refreshes documents of type "data", which carry one named list of maps in
 * their header. The "data" field says which list it is, and the rows stand in a second field under
 * that very name. Building and refreshing write both fields through the same helpers, in the shape
 * that parsing expects. Parsing goes from the document type down to the single rows and throws at
 * the first mismatch.
 */
#include "core/ormax/ormax_data.h"

#include "core/ormax/ormax_text.h"

namespace lumenar {

namespace {

PlainValue dataHeader(const std::string& listName) {
  return PlainValue(PlainMap{{"type", PlainValue("list")}, {"name", PlainValue(listName)}});
}

PlainValue rowListValue(const DataRows& rows) {
  PlainList list;
  list.reserve(rows.size());
  for (const auto& row : rows) list.emplace_back(PlainMap(row));
  return PlainValue(std::move(list));
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

OrmaxData OrmaxData::fromRows(const std::string& listName, const DataRows& rows) {
  PlainMap fields;
  fields.set("data", dataHeader(listName));
  fields.set(listName, rowListValue(rows));
  OrmaxReader reader = OrmaxReader::fromComponents("data", std::move(fields));
  // Keeps the key for a list without rows; parsing throws when the key is missing, while an empty
  // list is accepted.
  reader.keepFieldWhenEmpty(listName);
  return OrmaxData(std::move(reader));
}

DataListEnvelope parseDataListEnvelope(const OrmaxReader& reader, std::string_view expectedListName) {
  requireOrmaxType(reader, "data");
  requireOrmaxBodyVersion(reader, {"1.0"});

  const PlainValue* data = reader.fields().find("data");
  if (!data || !data->isMap()) {
    throw OrmaxParseException("data document requires header key \"data\" with a map (got " +
                              plainKindName(data ? *data : PlainValue()) + ").");
  }
  // `type` and `name` point into this map, so it has to outlive their last use.
  const PlainMap dataMap = data->asMap();
  const PlainValue* type = dataMap.find("type");
  const std::string typeText = plainToText(type ? *type : PlainValue());
  if (typeText != "list") {
    throw OrmaxParseException("data.type must be \"list\" for this reader (got " + inQuotes(typeText) + ").");
  }
  const PlainValue* name = dataMap.find("name");
  // Trimming serves the blank test alone. The name is compared and looked up untrimmed, so " books
  // " passes here but does not match "books".
  if (!name || name->isNull() || trimOrmaxText(plainToText(*name)).empty()) {
    throw OrmaxParseException("data.name must be a non-empty string.");
  }
  const std::string listName = plainToText(*name);
  if (listName != expectedListName) {
    throw OrmaxParseException("Expected data.name " + inQuotes(expectedListName) + ", got " + inQuotes(listName) +
                              ".");
  }
  const PlainValue* list = reader.fields().find(listName);
  if (!list) throw OrmaxParseException("Missing list key " + inQuotes(listName) + " in header.");
  if (!list->isList()) {
    throw OrmaxParseException("Header[" + inQuotes(listName) + "] must be a list (got " + plainKindName(*list) +
                              ").");
  }

  DataListEnvelope out;
  out.listName = listName;
  out.rows.reserve(list->asList().size());
  for (const auto& item : list->asList()) {
    // One row of another kind rejects the whole document; the rows gathered so far are dropped
    // with `out`.
    if (!item.isMap()) {
      throw OrmaxParseException("Each row under " + inQuotes(listName) + " must be a map (got " +
                                plainKindName(item) + ").");
    }
    out.rows.push_back(item.asMap());
  }
  return out;
}

// Takes the same steps as fromRows on an existing reader, so other header fields stay. Both fields
// are set together because parsing finds the list through the name in "data".
void syncDataListHeader(OrmaxReader& reader, const std::string& listName, const DataRows& rows) {
  reader.fields().set("data", dataHeader(listName));
  reader.fields().set(listName, rowListValue(rows));
  reader.keepFieldWhenEmpty(listName);
  reader.setContent("");
}

DataRows cloneRowList(const DataRows& rows) { return DataRows(rows.begin(), rows.end()); }

}  // namespace lumenar
