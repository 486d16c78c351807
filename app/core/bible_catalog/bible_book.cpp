/*
 * Turns rows of plain key-value data into book and testament records. A factory wraps its map in a
 * StrictRow for the length of the call, pulls fields out by key and returns the filled record by
 * value. The lookups go through one function that treats a null value like a missing key, and a
 * value of the wrong kind ends the read with OrmaxValueTypeError, so no half-filled record reaches
 * the caller. The two book factories differ in key spelling, in which fields they demand and in
 * how name lists are written.
 */
#include "core/bible_catalog/bible_book.h"

#include "core/ormax/ormax_errors.h"
#include "core/ormax/ormax_text.h"

namespace lumenar {

namespace {

// Reads the values of one row with strict kinds; `what` names the row in
// messages ("book row", "testament").
class StrictRow {
 public:
  StrictRow(const PlainMap& map, const char* what) : map_(map), what_(what) {}

  // The value under the key, or nullptr when absent or null.
  const PlainValue* get(const std::string& key) const {
    const PlainValue* v = map_.find(key);
    // Folding null into absent here lets the readers below test a single pointer: a required key
    // set to null fails as missing, an optional one reads as unset.
    return v && !v->isNull() ? v : nullptr;
  }

  std::int64_t requiredInt(const std::string& key) const {
    const PlainValue* v = get(key);
    // With "UID" absent from a book row the message reads: book row requires "UID".
    if (!v) throw OrmaxValueTypeError(std::string(what_) + " requires \"" + key + "\"");
    return asInt(key, *v);
  }

  std::string requiredText(const std::string& key) const {
    const PlainValue* v = get(key);
    if (!v) throw OrmaxValueTypeError(std::string(what_) + " requires \"" + key + "\"");
    return asText(key, *v);
  }

  std::optional<std::string> optText(const std::string& key) const {
    const PlainValue* v = get(key);
    if (!v) return std::nullopt;
    return asText(key, *v);
  }

  std::optional<double> optReal(const std::string& key) const {
    const PlainValue* v = get(key);
    if (!v) return std::nullopt;
    if (!v->isReal()) wrongKind(key, "a double", *v);
    return v->asReal();
  }

  // An absent key gives nullopt, while an empty list gives an empty vector, so callers can tell
  // the two apart. The first element of another kind throws, and no partial list is returned.
  std::optional<std::vector<std::string>> optTextList(const std::string& key) const {
    const PlainValue* v = list(key);
    if (!v) return std::nullopt;
    std::vector<std::string> out;
    out.reserve(v->asList().size());
    for (const auto& item : v->asList()) {
      if (!item.isText()) wrongElement(key, "String", item);
      out.push_back(item.asText());
    }
    return out;
  }

  std::optional<std::vector<std::int64_t>> optIntList(const std::string& key) const {
    const PlainValue* v = list(key);
    if (!v) return std::nullopt;
    std::vector<std::int64_t> out;
    out.reserve(v->asList().size());
    for (const auto& item : v->asList()) {
      if (!item.isInt()) wrongElement(key, "int", item);
      out.push_back(item.asInt());
    }
    return out;
  }

  std::optional<std::vector<double>> optRealList(const std::string& key) const {
    const PlainValue* v = list(key);
    if (!v) return std::nullopt;
    std::vector<double> out;
    out.reserve(v->asList().size());
    for (const auto& item : v->asList()) {
      if (!item.isReal()) wrongElement(key, "double", item);
      out.push_back(item.asReal());
    }
    return out;
  }

 private:
  // Returns nullptr for an absent or null key; a non-null result is certain to be a list, which
  // the three list readers rely on when they call asList.
  const PlainValue* list(const std::string& key) const {
    const PlainValue* v = get(key);
    if (v && !v->isList()) wrongKind(key, "a List", *v);
    return v;
  }

  std::int64_t asInt(const std::string& key, const PlainValue& v) const {
    if (!v.isInt()) wrongKind(key, "an int", v);
    return v.asInt();
  }

  std::string asText(const std::string& key, const PlainValue& v) const {
    if (!v.isText()) wrongKind(key, "a String", v);
    return v.asText();
  }

  // Callers read the value straight after their check with no return between, so this must not
  // come back.
  [[noreturn]] void wrongKind(const std::string& key, const char* expected, const PlainValue& v) const {
    throw OrmaxValueTypeError(std::string(what_) + " \"" + key + "\" must be " + expected + ", got " +
                              plainKindName(v));
  }

  [[noreturn]] void wrongElement(const std::string& key, const char* expected, const PlainValue& item) const {
    throw OrmaxValueTypeError(std::string(what_) + " \"" + key + "\" must be a List of " + expected +
                              ", got an element of kind " + plainKindName(item));
  }

  // Held by reference, so the map must outlive the row reader.
  const PlainMap& map_;
  const char* what_;
};

// A comma list: parts trimmed, empty parts dropped.
std::vector<std::string> splitCommaList(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // The bound is inclusive so that the last part is handled like the others. For "Gn, ,Ge" the
  // parts are "Gn", a blank that is dropped, and "Ge"; the last search finds no comma, the end is
  // set to 7, and start becomes 8, which ends the loop. An empty text passes once and yields no
  // parts.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view part = trimOrmaxText(text.substr(start, comma - start));
    if (!part.empty()) out.emplace_back(part);
    start = comma + 1;
  }
  return out;
}

}  // namespace

std::int64_t BibleBook::chapterCount() const {
  return verseCounts ? static_cast<std::int64_t>(verseCounts->size()) : 0;
}

BibleBook BibleBook::fromBibleMap(const PlainMap& map) {
  const StrictRow row(map, "book row");
  BibleBook b;
  b.uid = row.requiredInt("UID");
  // The trimmed view points into a temporary string, so it is copied within the same expression. A
  // missing name becomes "", unlike in the other book factory, where it throws.
  b.name = std::string(trimOrmaxText(row.optText("Name").value_or("")));
  if (auto abbreviations = row.optText("Abbreviations")) b.abbreviations = splitCommaList(*abbreviations);
  b.sortOrder = row.requiredInt("SortOrder");
  b.indexName = row.optText("IndexName");
  // An empty text leaves otherNames unset, but one holding just commas or blanks sets it to an
  // empty list.
  if (auto others = row.optText("OtherNames"); others && !others->empty()) b.otherNames = splitCommaList(*others);
  b.title = row.optText("Title");
  b.bookProportion = row.optReal("BookProportion");
  b.verseCounts = row.optIntList("VerseCounts");
  b.chapterProportions = row.optRealList("ChapterProportions");
  return b;
}

BibleBook BibleBook::fromBibleBooksMap(const PlainMap& map) {
  const StrictRow row(map, "book row");
  BibleBook b;
  b.uid = row.requiredInt("uid");
  // Kept as written, without the trimming that the comma-list rows get.
  b.name = row.requiredText("name");
  b.abbreviations = row.optTextList("abbreviations").value_or(std::vector<std::string>{});
  b.sortOrder = row.requiredInt("sort_order");
  b.indexName = row.optText("index_name");
  b.otherNames = row.optTextList("other_names");
  b.title = row.optText("title");
  b.bookProportion = row.optReal("book_proportion");
  b.verseCounts = row.optIntList("verse_counts");
  b.chapterProportions = row.optRealList("chapter_proportions");
  b.introVerseChapters = row.optIntList("intro_verse_chapters");
  b.testament = row.optText("testament");
  return b;
}

BibleTestament BibleTestament::fromMap(const PlainMap& map) {
  const StrictRow row(map, "testament");
  BibleTestament t;
  t.id = row.optText("id").value_or("");
  t.name = row.optText("name").value_or("");
  // Called for its kind check alone: a malformed list throws although the result is dropped.
  row.optTextList("aliases");
  return t;
}

}  // namespace lumenar
