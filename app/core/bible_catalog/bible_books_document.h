#pragma once

// A "bible-books" document: a shared book table (uids, names, abbreviations,
// sort order, proportions, verse counts) and the testaments that group its
// books. Only read: modules install these files whole.
//
//   ---
//   ormax:
//     type: bible-books
//     version: 1.0
//   bible-books:
//     language: fr
//     testaments:
//       - id: ot
//         name: Ancien Testament
//   ---
//   books:
//     - uid: 1
//       name: Genèse
//       abbreviations: [Gn]
//       sort_order: 10

#include <filesystem>
#include <vector>

#include "core/bible_catalog/bible_book.h"
#include "core/ormax/ormax_reader.h"

namespace lumenar {

class OrmaxBibleBooks : public Ormax {
 public:
  // Checks the type ("Expected ORMAX type bible-books", OrmaxTypeException)
  // and the version ("unsupported version for this type"), then reads the
  // books of the body and the testaments of the "bible-books" field. A body
  // that is not valid YAML or a book row of the wrong shape throws
  // FormatException "Failed to parse bible-books content: <error>"; a
  // testament or a "language" of the wrong kind throws OrmaxValueTypeError.
  static OrmaxBibleBooks fromReader(OrmaxReader reader);
  // OrmaxReader::fromFile, then fromReader.
  static OrmaxBibleBooks fromFile(const std::filesystem::path& path);

  // In body order; elements of the list that are not maps are skipped.
  const std::vector<BibleBook>& books() const { return books_; }
  // In header order; empty when the header has none.
  const std::vector<BibleTestament>& testaments() const { return testaments_; }

  // Book tables are only read: the reader keeps what was read.
  void updateContent() override {}

 private:
  explicit OrmaxBibleBooks(OrmaxReader reader) : Ormax(std::move(reader)) {}

  std::vector<BibleBook> books_;
  std::vector<BibleTestament> testaments_;
};

}  // namespace lumenar
