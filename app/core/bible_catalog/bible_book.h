#pragma once

// One row of a book table and one testament of a "bible-books" header. Texts
// are UTF-8: book names are matched and displayed, never sliced by offset.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ormax/plain_value.h"

namespace lumenar {

struct BibleBook {
  std::int64_t uid = 0;
  std::string name{};
  std::vector<std::string> abbreviations{};
  std::int64_t sortOrder = 0;
  std::optional<std::string> indexName{};
  std::optional<std::vector<std::string>> otherNames{};
  std::optional<std::string> title{};
  // Share of the whole Bible, percent.
  std::optional<double> bookProportion{};
  // Verses per chapter, chapter 1 first.
  std::optional<std::vector<std::int64_t>> verseCounts{};
  // Share of the book per chapter, percent.
  std::optional<std::vector<double>> chapterProportions{};
  std::optional<std::vector<std::int64_t>> introVerseChapters{};
  // Id of the book's testament.
  std::optional<std::string> testament{};
  // Set only in effective book lists: how many leading abbreviations come
  // from the book's priority layer. Every row read from a document has 0.
  std::int64_t ownAbbreviationCount = 0;

  // The number of entries of verseCounts, 0 without them.
  std::int64_t chapterCount() const;

  // A row of a bible document's "books.book" list ("UID", "Name",
  // "Abbreviations" as a comma list, ...). Values are strict: an integer where
  // a real is required, a missing required key or an element of the wrong kind
  // throws OrmaxValueTypeError.
  static BibleBook fromBibleMap(const PlainMap& row);
  // A row of a "bible-books" body ("uid", "name", "abbreviations" as a list,
  // ...), with the same strictness.
  static BibleBook fromBibleBooksMap(const PlainMap& row);

  bool operator==(const BibleBook&) const = default;
};

struct BibleTestament {
  std::string id{};
  std::string name{};

  // "id" and "name" optional texts ("" when absent); "aliases", when present
  // and not null, must be a list of texts and is not kept. Throws
  // OrmaxValueTypeError otherwise.
  static BibleTestament fromMap(const PlainMap& map);

  bool operator==(const BibleTestament&) const = default;
};

}  // namespace lumenar
