#pragma once

// An edition's metadata, read from the "bible" and "books" fields of a bible
// document's front matter. Texts are UTF-8.

#include <optional>
#include <string>
#include <vector>

#include "core/bible_catalog/bible_book.h"
#include "core/ormax/plain_value.h"

namespace lumenar {

// An informational page of an edition.
struct BiblePage {
  // A slug: a lower-case letter, then lower-case letters, digits, "_" or "-".
  std::string id{};
  // Trimmed.
  std::string title{};
  // As written.
  std::string body{};

  bool operator==(const BiblePage&) const = default;
};

struct BibleMeta {
  // Untrimmed; an empty text stays empty.
  std::optional<std::string> id{};
  std::string abbr{};
  std::string name{};
  std::string language{};
  std::string version{};
  std::optional<std::string> title{};
  std::optional<std::string> titleLong{};
  std::optional<std::string> author{};
  std::optional<std::string> publisher{};
  // An http or https address.
  std::optional<std::string> publisherWeb{};
  // The edition's own book table.
  std::vector<BibleBook> books{};
  std::optional<std::string> copyright{};
  std::optional<std::string> copyrightPublication{};
  std::vector<BiblePage> pages{};
  std::optional<std::string> usageConditions{};

  // The name of the edition everywhere (catalog, preferences, search, cache
  // files, notes files): the trimmed id when non-empty, else the abbreviation.
  std::string editionKey() const;

  // `bible` is the "bible" field, `books` the "books" field (either may be
  // empty). Throws FormatException for a bad year, publisher address or page
  // list, OrmaxValueTypeError for a book row of the wrong shape.
  static BibleMeta fromMap(const PlainMap& bible, const PlainMap& books);

  bool operator==(const BibleMeta&) const = default;
};

// Whether the text parses as a URI whose scheme, in lower case, is "http" or
// "https".
bool isHttpUrl(std::string_view text);

// Whether the whole text matches [a-z][a-z0-9_-]*.
bool isPageSlug(std::string_view text);

}  // namespace lumenar
