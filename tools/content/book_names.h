#pragma once

// The 66 books of the Protestant canon as the sources name them, and the book
// names and abbreviations that the shipped book tables carry in English,
// French and Portuguese.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace lumenar {

inline constexpr int kCanonBookCount = 66;
// Uids 1 to 39 are the Old Testament, 40 to 66 the New.
inline constexpr int kLastOldTestamentUid = 39;

// The uid of a USFM book code ("GEN", "1SA", "REV"), or nothing for a book
// outside the 66 (front matter, glossary, deuterocanonical books).
std::optional<int> uidForUsfmCode(std::string_view code);

// The uid of a book as a SWORD import names it ("Genesis", "I Samuel",
// "Revelation of John"), or nothing.
std::optional<int> uidForSwordName(std::string_view name);

// One row of a shipped book table.
struct BookNameRow {
  int uid = 0;
  std::string_view name;
  std::vector<std::string_view> abbreviations;
  std::optional<std::string_view> indexName{};
  std::vector<std::string_view> otherNames{};
};

// A shipped book table: its language, its display name, the names of the two
// testaments and the 66 rows in uid order.
struct BookNameTable {
  std::string_view language;
  std::string_view name;
  std::string_view oldTestament;
  std::string_view newTestament;
  std::vector<BookNameRow> rows;
};

// The English table holds the built-in table's names and abbreviations and
// those English readers commonly write; the French and Portuguese tables the
// names and abbreviations of their readers. No two books of the three tables
// share a form, but "Jn": John in English and French, Jonah in Portuguese.
const BookNameTable& englishBookNames();
const BookNameTable& frenchBookNames();
const BookNameTable& portugueseBookNames();

}  // namespace lumenar
