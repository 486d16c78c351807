/*
 * Turns the parsed "bible" and "books" maps into one BibleMeta record, with BibleMeta::fromMap as
 * the way in. Text fields go through textOf, which keeps blank text, or optString, which turns
 * blank text into an absent value. Books and pages have readers of their own that check each
 * item's shape. A bad value throws, so a caller gets a full record or none.
 */
#include "core/bible_catalog/bible_meta.h"

#include <set>

#include "core/ormax/ormax_errors.h"
#include "core/ormax/ormax_text.h"

namespace lumenar {

namespace {

// The value under the key, or nullptr when absent or null.
const PlainValue* present(const PlainMap& map, std::string_view key) {
  const PlainValue* v = map.find(key);
  return v && !v->isNull() ? v : nullptr;
}

std::optional<std::string> textOf(const PlainMap& map, std::string_view key) {
  const PlainValue* v = present(map, key);
  if (!v) return std::nullopt;
  return plainToText(*v);
}

// A value whose text form is non-blank gives that text form untrimmed.
std::optional<std::string> optString(const PlainMap& map, std::string_view key) {
  auto text = textOf(map, key);
  // The trimmed view serves the test only: " KJV " comes back with its spaces, while a text of
  // spaces alone counts as absent.
  if (!text || trimOrmaxText(*text).empty()) return std::nullopt;
  return text;
}

// Years are checked and dropped: they are no part of the record.
void checkYear(const PlainMap& map, const char* label) {
  const PlainValue* v = present(map, "year");
  if (v && !v->isInt()) throw FormatException(std::string(label) + " must be an integer");
}

std::vector<BibleBook> booksFrom(const PlainMap& books) {
  std::vector<BibleBook> out;
  const PlainValue* list = present(books, "book");
  // No "book" list means an edition without a table of its own, which is not an error.
  if (!list) return out;
  if (!list->isList()) throw OrmaxValueTypeError("books.book must be a List, got " + plainKindName(*list));
  out.reserve(list->asList().size());
  for (const auto& item : list->asList()) {
    if (!item.isMap()) throw OrmaxValueTypeError("books.book items must be maps, got " + plainKindName(item));
    out.push_back(BibleBook::fromBibleMap(item.asMap()));
  }
  return out;
}

std::vector<BiblePage> pagesFrom(const PlainMap& bible) {
  std::vector<BiblePage> out;
  const PlainValue* list = present(bible, "pages");
  if (!list) return out;
  if (!list->isList()) throw FormatException("bible.pages must be a list");
  std::set<std::string> seen;
  std::size_t i = 0;
  for (const auto& item : list->asList()) {
    // The index moves on before any check can throw, so the label counts from 0: the first page is
    // "bible.pages[0]".
    const std::string at = "bible.pages[" + std::to_string(i++) + "]";
    if (!item.isMap()) throw FormatException(at + " must be a map");
    const PlainMap& page = item.asMap();
    // A missing or null field becomes "", so the blank checks below catch missing, null and blank
    // values alike.
    std::string id = textOf(page, "id").value_or("");
    std::string title = textOf(page, "title").value_or("");
    std::string body = textOf(page, "body").value_or("");
    // This comes before the slug test, which also refuses an empty id, so that a missing id gets
    // its own message. The id is not trimmed: " intro" is no slug and throws.
    if (trimOrmaxText(id).empty()) throw FormatException(at + " requires a non-empty id");
    if (!isPageSlug(id)) throw FormatException(at + " id \"" + id + "\" is not a slug");
    if (trimOrmaxText(title).empty()) throw FormatException(at + " requires a non-empty title");
    if (trimOrmaxText(body).empty()) throw FormatException(at + " requires a non-empty body");
    // The set takes a copy of the id, which leaves the original free to be moved into the page on
    // the next line.
    if (!seen.insert(id).second) throw FormatException("bible.pages duplicate id \"" + id + "\"");
    out.push_back(BiblePage{std::move(id), std::string(trimOrmaxText(title)), std::move(body)});
  }
  return out;
}

bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

bool isPageSlug(std::string_view text) {
  // The ranges are plain ASCII: "intro-2" passes, while "2intro", "Intro" and "" do not.
  if (text.empty() || text.front() < 'a' || text.front() > 'z') return false;
  for (char c : text.substr(1)) {
    if (!((c >= 'a' && c <= 'z') || isAsciiDigit(c) || c == '_' || c == '-')) return false;
  }
  return true;
}

bool isHttpUrl(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || !isAsciiAlpha(text[0])) return false;
  std::string scheme;
  for (char c : text.substr(0, colon)) {
    if (!isAsciiAlpha(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.') return false;
    // Lowered by hand, without the locale, so that "HTTPS" compares equal to "https".
    scheme.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  if (scheme != "http" && scheme != "https") return false;
  // The rest may hold any URI character and non-ASCII text, but no space,
  // control character, character that a URI never carries unescaped, or
  // broken percent escape.
  const std::string_view rest = text.substr(colon + 1);
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // Where char is signed, bytes of non-ASCII text are negative and would fall under the 0x20
    // limit; the cast keeps them above it.
    const auto c = static_cast<unsigned char>(rest[i]);
    if (c <= 0x20 || c == 0x7F) return false;
    switch (c) {
      case '"': case '<': case '>': case '\\': case '^': case '`': case '{': case '|': case '}':
        return false;
      case '%':
        // The length test guards both reads after it: "%2F" passes, while a text that ends in "%2"
        // fails. The two digits are then visited again as ordinary characters.
        if (i + 2 >= rest.size() || !isHexDigit(rest[i + 1]) || !isHexDigit(rest[i + 2])) return false;
        break;
      default:
        break;
    }
  }
  return true;
}

std::string BibleMeta::editionKey() const {
  if (id) {
    // An id of white space alone falls through to the abbreviation, which is returned as written.
    const std::string_view key = trimOrmaxText(*id);
    if (!key.empty()) return std::string(key);
  }
  return abbr;
}

BibleMeta BibleMeta::fromMap(const PlainMap& bible, const PlainMap& books) {
  BibleMeta m;
  // Kept even when blank, since editionKey decides later whether the id counts.
  m.id = textOf(bible, "id");
  m.abbr = textOf(bible, "abbr").value_or("");
  m.title = optString(bible, "title");
  m.titleLong = optString(bible, "title_long");
  m.author = optString(bible, "author");
  m.publisher = optString(bible, "publisher");
  m.publisherWeb = optString(bible, "publisher_web");

  // Noted before the fallback below: a year at the top level hides the edition's year, which is
  // then not even checked.
  const bool hasYear = present(bible, "year") != nullptr;
  checkYear(bible, "bible.year");

  // Fallback values: each is read only while its field is still unset, so the top level wins. A
  // blank top-level title counts as unset and lets the one in "def" through. A "def" or "edition"
  // that is not a map is passed over without an error.
  if (const PlainValue* def = present(bible, "def"); def && def->isMap()) {
    const PlainMap& d = def->asMap();
    if (!m.title) m.title = optString(d, "title");
    if (!m.titleLong) m.titleLong = optString(d, "title_long");
    if (!m.author) m.author = optString(d, "author");
    if (const PlainValue* edition = present(d, "edition"); edition && edition->isMap()) {
      const PlainMap& e = edition->asMap();
      if (!m.publisher) m.publisher = optString(e, "publisher");
      if (!m.publisherWeb) m.publisherWeb = optString(e, "publisher_web");
      if (!hasYear) checkYear(e, "bible.def.edition.year");
    }
  }

  // Checked after the fallback, so that one test covers the address from either place.
  if (m.publisherWeb && !isHttpUrl(*m.publisherWeb)) {
    throw FormatException("bible.publisher_web must be an http(s) URL");
  }

  m.name = textOf(bible, "name").value_or("");
  m.language = textOf(bible, "language").value_or("");
  m.version = textOf(bible, "version").value_or("");
  m.books = booksFrom(books);
  m.copyright = textOf(bible, "copyright");
  m.copyrightPublication = optString(bible, "copyright_publication");
  m.pages = pagesFrom(bible);
  m.usageConditions = textOf(bible, "usage_conditions");
  return m;
}

}  // namespace lumenar
