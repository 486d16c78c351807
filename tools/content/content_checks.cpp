#include "content/content_checks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <set>
#include <stdexcept>

#include "content/glossary_notes.h"
#include "content/source_text.h"
#include "core/bible_catalog/bible_book.h"
#include "core/bible_catalog/bible_meta.h"
#include "core/bible_catalog/ormax_bible.h"
#include "core/ormax/ormax_reader.h"
#include "core/ormax/ormax_text.h"
#include "core/ormax/utf16.h"
#include "core/ormax/yaml_reader.h"

namespace lumenar {

namespace {

constexpr std::array<std::string_view, 8> kMilestones = {"p", "m", "q", "q1", "q2", "b", "sd1", "sd2"};
constexpr std::array<std::string_view, 4> kStyles = {"add", "em", "wj", "nd"};
constexpr std::array<std::string_view, 5> kNoteKinds = {"f", "fe", "ef", "efe", "x"};
constexpr std::array<std::string_view, 11> kFootnoteCategories = {
    "fr", "fq", "fqa", "fk", "fl", "fw", "fp", "fv", "ft", "fdc", "fm",
};
constexpr std::array<std::string_view, 9> kCrossReferenceCategories = {
    "xo", "xop", "xk", "xq", "xt", "xta", "xot", "xnt", "xdc",
};
constexpr std::array<std::string_view, 6> kHeadingMarkers = {"s1", "s2", "ms", "mt", "mt1", "d"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

// The marker opening at `pos` ("{"): its name and the index after its "}".
std::pair<std::string_view, std::size_t> markerAt(std::string_view text, std::size_t pos) {
  const std::size_t close = text.find('}', pos);
  if (close == std::string_view::npos) fail("unclosed brace");
  return {text.substr(pos + 1, close - pos - 1), close + 1};
}

// Skips one note from just after its opening marker; returns the index after
// its closer.
std::size_t skipNote(std::string_view payload, std::size_t pos, std::string_view kind) {
  const bool cross = kind == "x";
  while (pos < payload.size() && payload[pos] == ' ') ++pos;
  if (pos >= payload.size()) fail("note missing caller");
  if (payload[pos] == '{') fail("text before first note category");
  ++pos;
  while (pos < payload.size() && payload[pos] == ' ') ++pos;
  if (pos >= payload.size() || payload[pos] != '{') fail("text before first note category");
  std::vector<std::string_view> open;
  bool first = true;
  while (true) {
    if (pos >= payload.size()) fail("unclosed {" + std::string(kind) + "}");
    const char c = payload[pos];
    if (c == '\\') {
      if (pos + 1 >= payload.size() || (payload[pos + 1] != '{' && payload[pos + 1] != '}')) fail("bad escape in note");
      pos += 2;
      continue;
    }
    if (c != '{') {
      ++pos;
      continue;
    }
    const auto [name, after] = markerAt(payload, pos);
    pos = after;
    const bool footnoteCategory = contains(kFootnoteCategories, name);
    const bool crossCategory = contains(kCrossReferenceCategories, name);
    if (footnoteCategory || crossCategory) {
      if (footnoteCategory == cross) fail("category {" + std::string(name) + "} not valid inside {" + std::string(kind) + "}");
      first = false;
      continue;
    }
    if (first) fail("expected note category after caller");
    if (name.size() > 1 && name.front() == '/') {
      const std::string_view closed = name.substr(1);
      if (closed == kind) {
        if (!open.empty()) fail("unclosed {" + std::string(open.back()) + "} inside note");
        return pos;
      }
      if (open.empty() || open.back() != closed) fail("mismatched {" + std::string(name) + "} in note");
      open.pop_back();
      continue;
    }
    if (contains(kStyles, name)) {
      open.push_back(name);
      continue;
    }
    fail("unexpected marker {" + std::string(name) + "} inside note");
  }
}

std::optional<std::int64_t> readInt(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// "<book>:<chapter>:<verse>" at the start of a line, and the index after it.
std::optional<std::pair<std::array<std::int64_t, 3>, std::size_t>> referenceAt(std::string_view line) {
  std::array<std::int64_t, 3> parts{};
  std::size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') ++pos;
    const auto value = readInt(line.substr(start, pos - start));
    if (!value) return std::nullopt;
    parts[static_cast<std::size_t>(i)] = *value;
    if (i < 2) {
      if (pos >= line.size() || line[pos] != ':') return std::nullopt;
      ++pos;
    }
  }
  return std::make_pair(parts, pos);
}

std::int64_t verseKey(const std::array<std::int64_t, 3>& ref) { return ref[0] * 1000000 + ref[1] * 1000 + ref[2]; }

EditionSummary checkBodyV2ByRules(const OrmaxReader& reader) {
  requireOrmaxType(reader, "bible");
  const PlainValue* version = reader.header().find("version");
  if (normalizeOrmaxBodyVersion(version ? *version : PlainValue()) != "2.0") fail("not a version-2.0 edition");
  const PlainValue* bible = reader.fields().find("bible");
  const PlainValue* books = reader.fields().find("books");
  const BibleMeta meta = BibleMeta::fromMap(bible && bible->isMap() ? bible->asMap() : PlainMap(),
                                            books && books->isMap() ? books->asMap() : PlainMap());
  if (!meta.id || trimOrmaxText(*meta.id).empty()) fail("bible.id is required for ormax 2.0");

  EditionSummary summary;
  summary.editionKey = meta.editionKey();
  summary.bodyVersion = "2.0";
  const std::string& body = reader.content();
  std::size_t pos = 0;
  while (pos < body.size()) {
    std::size_t end = body.find('\n', pos);
    if (end == std::string::npos) end = body.size();
    const std::string_view line = std::string_view(body).substr(pos, end - pos);
    pos = end + 1;
    if (trimOrmaxText(line).empty()) continue;
    if (line.front() == '{') {
      const auto [marker, after] = markerAt(line, 0);
      if (!contains(kHeadingMarkers, marker)) fail("unknown heading marker {" + std::string(marker) + "}");
      (void)after;
      continue;
    }
    const auto ref = referenceAt(line);
    if (!ref || ref->second >= line.size() || (line[ref->second] != ' ' && line[ref->second] != '\t')) {
      fail("expected verse or heading line, got: " + std::string(line.substr(0, 80)));
    }
    const std::string label = decimal(ref->first[0]) + ":" + decimal(ref->first[1]) + ":" + decimal(ref->first[2]);
    try {
      summary.texts[verseKey(ref->first)] = plainTextOfPayloadV2(line.substr(ref->second + 1));
    } catch (const std::runtime_error& e) {
      fail(label + ": " + e.what());
    }
  }
  summary.verseCount = summary.texts.size();
  return summary;
}

}  // namespace

std::string plainTextOfPayloadV2(std::string_view payload) {
  std::string text;
  std::vector<std::string_view> open;
  std::size_t pos = 0;
  while (pos < payload.size()) {
    const char c = payload[pos];
    if (c == '\\') {
      if (pos + 1 >= payload.size()) fail("trailing backslash");
      if (payload[pos + 1] != '{' && payload[pos + 1] != '}') fail("unsupported escape (only \\{ and \\} allowed)");
      text += payload[pos + 1];
      pos += 2;
      continue;
    }
    if (c != '{') {
      text += c;
      ++pos;
      continue;
    }
    const auto [name, after] = markerAt(payload, pos);
    pos = after;
    if (name.empty()) fail("empty marker");
    if (name.front() == '/') {
      if (open.empty()) fail("{" + std::string(name) + "} with no open marker");
      if (open.back() != name.substr(1)) fail("mismatched closer {" + std::string(name) + "}");
      open.pop_back();
      continue;
    }
    if (contains(kMilestones, name)) continue;
    if (contains(kStyles, name)) {
      open.push_back(name);
      continue;
    }
    if (contains(kNoteKinds, name)) {
      pos = skipNote(payload, pos, name);
      continue;
    }
    fail("unknown marker {" + std::string(name) + "}");
  }
  if (!open.empty()) fail("unclosed {" + std::string(open.back()) + "}");
  return text;
}

EditionSummary checkEdition(const std::filesystem::path& path) {
  OrmaxReader reader = OrmaxReader::fromFile(path);
  const PlainValue* version = reader.header().find("version");
  const std::string bodyVersion = normalizeOrmaxBodyVersion(version ? *version : PlainValue());
  try {
    const OrmaxBible bible = OrmaxBible::fromReader(reader);
    EditionSummary summary;
    summary.editionKey = bible.meta().editionKey();
    summary.bodyVersion = bible.bodyVersion();
    summary.verseCount = bible.allVerses().size();
    for (const Verse& verse : bible.allVerses()) summary.texts[verse.key()] = utf16ToUtf8(verse.text);
    summary.loadedByProgram = true;
    return summary;
  } catch (const OrmaxParseException& e) {
    // Until the version-2.0 body parser lands, the loader refuses such
    // editions outright; check the body against its rules instead.
    if (bodyVersion != "2.0" || e.message() != "ormax 2.0 bible bodies are not supported yet") throw;
  }
  return checkBodyV2ByRules(reader);
}

BookTableSummary checkBookTable(const std::filesystem::path& path, std::string_view language) {
  OrmaxReader reader = OrmaxReader::fromFile(path);
  requireOrmaxType(reader, "bible-books");
  requireOrmaxBodyVersion(reader, {"1.0"});
  const PlainValue* field = reader.fields().find("bible-books");
  if (!field || !field->isMap()) fail("no bible-books field");
  const PlainValue* lang = field->asMap().find("language");
  if (!lang || !lang->isText() || lang->asText() != language) fail("language is not " + std::string(language));

  BookTableSummary summary;
  std::set<std::string> testamentIds;
  if (const PlainValue* testaments = field->asMap().find("testaments"); testaments && testaments->isList()) {
    for (const PlainValue& item : testaments->asList()) {
      if (!item.isMap()) continue;
      testamentIds.insert(BibleTestament::fromMap(item.asMap()).id);
      ++summary.testamentCount;
    }
  }
  const PlainValue body = yamlToPlain(readYaml(reader.content()));
  if (!body.isMap()) fail("the body is not a map");
  const PlainValue* books = body.asMap().find("books");
  if (!books || !books->isList()) fail("the body has no books list");
  std::set<std::int64_t> uids;
  for (const PlainValue& item : books->asList()) {
    if (!item.isMap()) fail("a book row is not a map");
    const BibleBook book = BibleBook::fromBibleBooksMap(item.asMap());
    if (book.name.empty() || book.abbreviations.empty()) fail("book " + decimal(book.uid) + " lacks a name or abbreviation");
    if (!book.testament || !testamentIds.contains(*book.testament)) fail("book " + decimal(book.uid) + " names no testament");
    uids.insert(book.uid);
    ++summary.bookCount;
  }
  if (uids.size() != 66 || *uids.begin() != 1 || *uids.rbegin() != 66) fail("the table does not hold uids 1 to 66 once each");
  return summary;
}

NotesSummary checkNotes(const std::filesystem::path& path, const EditionSummary& edition) {
  OrmaxReader reader = OrmaxReader::fromFile(path);
  requireOrmaxType(reader, "bible-notes");
  requireOrmaxBodyVersion(reader, {"1.0"});
  const PlainValue* field = reader.fields().find("bible-notes");
  const PlainValue* target = field && field->isMap() ? field->asMap().find("bible.abbr") : nullptr;
  if (!target || !target->isText()) fail("no bible.abbr");

  NotesSummary summary;
  summary.target = target->asText();
  if (summary.target != edition.editionKey) fail("the notes name " + summary.target + ", not " + edition.editionKey);
  const std::string& body = reader.content();
  std::size_t pos = 0;
  while (pos < body.size()) {
    std::size_t end = body.find('\n', pos);
    if (end == std::string::npos) end = body.size();
    const std::string_view line = std::string_view(body).substr(pos, end - pos);
    pos = end + 1;
    if (trimOrmaxText(line).empty()) continue;
    const auto ref = referenceAt(line);
    if (!ref) fail("a notes line without a reference: " + std::string(line.substr(0, 80)));
    const auto verse = edition.texts.find(verseKey(ref->first));
    const std::string label = decimal(ref->first[0]) + ":" + decimal(ref->first[1]) + ":" + decimal(ref->first[2]);
    if (verse == edition.texts.end()) fail("a note for " + label + ", which the edition does not have");
    const std::u16string text = utf8ToUtf16(verse->second);
    std::size_t at = ref->second;
    while ((at = line.find("{&", at)) != std::string_view::npos) {
      const std::size_t space = line.find(' ', at);
      const std::size_t close = line.find('}', at);
      if (space == std::string_view::npos || close == std::string_view::npos || close < space) fail(label + ": a malformed note");
      const std::u16string anchor = utf8ToUtf16(line.substr(at + 2, space - at - 2));
      if (!anchorPosition(anchor, text)) fail(label + ": the anchor " + utf16ToUtf8(anchor) + " is not in the verse");
      if (trimOrmaxText(line.substr(space, close - space)).empty()) fail(label + ": an empty note");
      ++summary.noteCount;
      at = close + 1;
    }
  }
  return summary;
}

}  // namespace lumenar
